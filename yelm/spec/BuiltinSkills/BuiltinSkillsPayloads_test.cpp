/*
 * Checks the two contexts through their registry rows, through the dotted wire name, and through
 * reads that succeed or fail. A case gives the input, the result of the read and the text written
 * afterwards, so a failed read also pins what the object is left holding. Keys in the expected
 * texts are in alphabetical order because jsoncpp keeps object members sorted, whatever order
 * fields() uses.
 */
#include "yelm/spec/BuiltinSkills/BuiltinSkillsPayloads.h"

#include <gtest/gtest.h>

#include <memory>

#include "yelm/spec/PayloadRegistry.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::BuiltinSkills {
namespace {

TEST(BuiltinSkillsPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(NAMESPACE,
                        {
                            {"PreferredSkills", 'C', R"({"name":["music","news"],"tag":"morning"})"},
                            {"PreferredSkills", 'C', R"({"name":[]})"},
                            {"Translation.Settings", 'C',
                             R"({"boosting":true,"from_lang":"zh","keep_punctuation":false,"to_lang":"en"})"},
                        });
}

TEST(BuiltinSkillsPayloadsTest, TranslationSettingsTravelsUnderADottedName) {
    EXPECT_EQ("Translation.Settings", TranslationSettings::NAME);
    EXPECT_EQ("BuiltinSkills.Translation.Settings", TranslationSettings::FULL_NAME);
    std::shared_ptr<Payload> payload;
    ASSERT_TRUE(createPayload(NAMESPACE, "Translation.Settings", payload));
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<TranslationSettings>(payload));
    // Emptied so that the last check proves that none of the three failed lookups set it;
    // otherwise the object from the first lookup would still be there.
    payload.reset();
    EXPECT_FALSE(createPayload(NAMESPACE, "TranslationSettings", payload));
    EXPECT_FALSE(createPayload(NAMESPACE, "Translation", payload));
    EXPECT_FALSE(createPayload("BuiltinSkills.Translation", "Settings", payload));
    EXPECT_EQ(nullptr, payload);
}

TEST(BuiltinSkillsPayloadsTest, Fields) {
    // Reading follows fields() and stops at the first failure: with "boosting":1 both languages
    // are kept, but the true given for keep_punctuation is not taken over.
    testing::expectCases(
        NAMESPACE, {
                       {"PreferredSkills", R"({"name":["a"],"tag":null})", true, R"({"name":["a"]})"},
                       {"PreferredSkills", R"({"name":["a",2]})", false, R"({"name":[]})"},
                       {"PreferredSkills", R"({"tag":"t"})", false, R"({"name":[]})"},
                       {"Translation.Settings", R"({"from_lang":"zh","to_lang":"en","boosting":true})", false,
                        R"({"boosting":true,"from_lang":"zh","keep_punctuation":false,"to_lang":"en"})"},
                       {"Translation.Settings",
                        R"({"from_lang":"zh","to_lang":"en","boosting":1,"keep_punctuation":true})", false,
                        R"({"boosting":false,"from_lang":"zh","keep_punctuation":false,"to_lang":"en"})"},
                   });
}

}  // namespace
}  // namespace yelm::BuiltinSkills
