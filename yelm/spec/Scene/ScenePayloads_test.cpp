#include "yelm/spec/Scene/ScenePayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Scene {
namespace {

TEST(ScenePayloadsTest, Enter) {
    testing::expectRows(NAMESPACE, {
                                       {"Enter", 'I', R"({"mic_duration":7,"type":"TRANSLATION"})"},
                                       {"Enter", 'I', R"({"type":"MULTI_DOMAIN"})"},
                                   });
    testing::expectCases(NAMESPACE, {
                                        // The scene-type table has no UNKNOWN: any other text reads as VIDEO.
                                        {"Enter", R"({"type":"KARAOKE"})", true, R"({"type":"VIDEO"})"},
                                        {"Enter", R"({"type":"music"})", true, R"({"type":"VIDEO"})"},
                                        {"Enter", "{}", false, R"({"type":"VIDEO"})"},
                                        {"Enter", R"({"type":1})", false, R"({"type":"VIDEO"})"},
                                        {"Enter", R"({"type":"ZUBO","mic_duration":"1"})", false,
                                         R"({"mic_duration":0,"type":"ZUBO"})"},
                                    });
    EXPECT_EQ("Scene.Enter", Enter::FULL_NAME);
}

}  // namespace
}  // namespace yelm::Scene
