/*
 * Drives the assembler through its public calls with text, binary and oversize messages. Each test
 * uses one assembler for several messages in a row, so it checks the joined content and also that
 * nothing leaks from one message into the next.
 */
#include "yelm/net/WsFrameAssembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yelm {
namespace {

TEST(WsFrameAssemblerTest, PiecesOfATextMessageArriveAsOneMessage) {
    WsFrameAssembler assembler;
    const std::string parts[] = {R"({"header":)", R"({"name":"Push"},)", R"("payload":{}})"};
    assembler.readPartial(parts[0].data(), parts[0].size(), false);
    assembler.readPartial(parts[1].data(), parts[1].size(), false);
    // The first two pieces hold 10 and 16 bytes, so 26 are counted before the final 13 arrive.
    EXPECT_EQ(assembler.fragmentLength(), parts[0].size() + parts[1].size());
    auto message = assembler.readFinal(parts[2].data(), parts[2].size(), false);
    // Stops the test here on null, before the lines below dereference the message.
    ASSERT_TRUE(message);
    ASSERT_EQ(message->type, WsDataType::TEXT);
    EXPECT_EQ(*message->text, parts[0] + parts[1] + parts[2]);
    EXPECT_EQ(assembler.fragmentLength(), 0u);
    EXPECT_EQ(assembler.fragmentCount(), 0u);

    // The next message starts from nothing.
    auto single = assembler.readFinal("{}", 2, false);
    ASSERT_TRUE(single);
    EXPECT_EQ(*single->text, "{}");
}

TEST(WsFrameAssemblerTest, BinaryPiecesKeepEveryByte) {
    WsFrameAssembler assembler;
    // Zero bytes and 0xff show that the length, not a terminator or a character value, decides
    // what is copied.
    const std::vector<uint8_t> a = {0, 1, 2, 0xff};
    const std::vector<uint8_t> b = {0, 0, 7};
    assembler.readPartial(a.data(), a.size(), true);
    auto message = assembler.readFinal(b.data(), b.size(), true);
    ASSERT_TRUE(message);
    ASSERT_EQ(message->type, WsDataType::BINARY);
    EXPECT_EQ(*message->binary, (std::vector<uint8_t>{0, 1, 2, 0xff, 0, 0, 7}));
    // A final piece without bytes (the last frame of a message can be empty).
    assembler.readPartial(a.data(), a.size(), true);
    // A null pointer is fine with length 0: the range to insert is empty, and the result is just
    // the held piece.
    message = assembler.readFinal(nullptr, 0, true);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message->binary, a);
}

TEST(WsFrameAssemblerTest, AnOversizeMessageIsDroppedWholeAndTheNextOneIsKept) {
    WsFrameAssembler assembler;
    std::vector<uint8_t> chunk(1024 * 1024, 'x');
    const int chunks = WsFrameAssembler::kMaxMessageBytes / chunk.size();
    // The limit holds 16 chunks of 1 MiB, so this sends 18. The first 16 fill it exactly, the 17th
    // causes the drop and the 18th is ignored.
    for (int i = 0; i < chunks + 2; ++i) {
        assembler.readPartial(chunk.data(), chunk.size(), false);
        ASSERT_LE(assembler.fragmentLength(), WsFrameAssembler::kMaxMessageBytes);
    }
    // One byte would fit in the emptied assembler; null comes from the flag the 17th chunk left
    // set.
    EXPECT_FALSE(assembler.readFinal("}", 1, false));
    EXPECT_EQ(assembler.fragmentLength(), 0u);
    auto next = assembler.readFinal("{}", 2, false);
    ASSERT_TRUE(next);
    EXPECT_EQ(*next->text, "{}");
    // A message of exactly the limit passes.
    for (int i = 0; i < chunks - 1; ++i) {
        assembler.readPartial(chunk.data(), chunk.size(), true);
    }
    // 15 chunks are held and this is the 16th, so the length equals the remaining room and the
    // strict comparison lets it through.
    auto full = assembler.readFinal(chunk.data(), chunk.size(), true);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->binary->size(), WsFrameAssembler::kMaxMessageBytes);
}

}  // namespace
}  // namespace yelm
