/*
 * Checks the SpeechSettings payloads by round trip and by tables of input, expected read result
 * and expected output. Both tests reach the classes by name, so they depend on the registry rows
 * as well as on the field bindings.
 */
#include "yelm/spec/SpeechSettings/SpeechSettingsPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::SpeechSettings {
namespace {

using testing::expectCases;

TEST(SpeechSettingsPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(NAMESPACE, {
                                       {"OperatedQuery", 'E', R"({"query":"turn it down"})"},
                                       {"SetLanguage", 'I', R"({"asr":"en-US","tts":"zh-CN"})"},
                                       {"UnsupportedLanguage", 'I', R"({"lang":"fr-FR"})"},
                                   });
}

TEST(SpeechSettingsPayloadsTest, Fields) {
    // A null counts as absent: it is fine for the optional tts, which is then left out, but fails
    // the required query. A tts of the wrong type leaves the holder set and is written as an empty
    // string. Without asr the read stops at once, so the valid tts is not kept.
    expectCases(NAMESPACE,
                {
                    {"SetLanguage", R"({"asr":"en-US"})", true, R"({"asr":"en-US"})"},
                    {"SetLanguage", R"({"asr":"en-US","tts":null})", true, R"({"asr":"en-US"})"},
                    {"SetLanguage", R"({"asr":"en-US","tts":1})", false, R"({"asr":"en-US","tts":""})"},
                    {"SetLanguage", R"({"tts":"zh-CN"})", false, R"({"asr":""})"},
                    {"UnsupportedLanguage", "{}", false, R"({"lang":""})"},
                    {"UnsupportedLanguage", R"({"lang":["fr"]})", false, R"({"lang":""})"},
                    {"OperatedQuery", R"({"query":""})", true, R"({"query":""})"},
                    {"OperatedQuery", R"({"query":null})", false, R"({"query":""})"},
                });
}

}  // namespace
}  // namespace yelm::SpeechSettings
