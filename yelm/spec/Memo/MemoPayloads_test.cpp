/*
 * Checks the Memo payloads through tables of JSON texts run against the namespace's registered
 * names. The first test covers texts that survive reading and writing, the second what a payload
 * holds after odd or refused input.
 */
#include "yelm/spec/Memo/MemoPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Memo {
namespace {

TEST(MemoPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(NAMESPACE,
                        {
                            {"CreateResponse", 'I', R"({"memo_id":"m-1","result":true})"},
                            {"Delete", 'E', R"({"memo_id":"m-2"})"},
                            {"DeleteResponse", 'I', R"({"memo_id":"m-2","result":false})"},
                            {"GetMore", 'E', R"({"cursor":"c","size":7})"},
                            {"GetMore", 'E', R"({"cursor":""})"},
                            {"MultipleTurnFinished", 'E', R"({"content":"buy milk","memo_id":"m-3"})"},
                            {"MultipleTurnStarted", 'e', "{}"},
                            {"StartMultipleTurn", 'i', "{}"},
                        });
}

// Each row gives the input, whether reading succeeds and the text the payload renders afterwards,
// so a failed read is also checked for the fields it had already set, such as result true when
// memo_id is missing.
TEST(MemoPayloadsTest, Fields) {
    testing::expectCases(
        NAMESPACE, {
                       {"GetMore", R"({"cursor":"c","size":2.5})", false, R"({"cursor":"c","size":0})"},
                       {"GetMore", R"({"cursor":"c","size":null})", true, R"({"cursor":"c"})"},
                       {"GetMore", R"({"size":3})", false, R"({"cursor":""})"},
                       {"CreateResponse", R"({"result":"true","memo_id":"m"})", false,
                        R"({"memo_id":"","result":false})"},
                       {"DeleteResponse", R"({"result":true})", false, R"({"memo_id":"","result":true})"},
                       {"MultipleTurnFinished", R"({"content":"x","memo_id":1})", false,
                        R"({"content":"x","memo_id":""})"},
                       {"Delete", "{}", false, R"({"memo_id":""})"},
                   });
    EXPECT_EQ("Memo.DeleteResponse", DeleteResponse::FULL_NAME);
}

}  // namespace
}  // namespace yelm::Memo
