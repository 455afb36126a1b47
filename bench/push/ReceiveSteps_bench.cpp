// The steps a General.Push pays between the long connection's read and the fan-out, one by one: the
// transport decryption of a plain-ws frame (base64url, then AES), the build of the instruction, and the
// styled text the clients get, on push_bench's frames at its two sizes.
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/push/PushFrames.h"
#include "yelm/base/TextUtils.h"
#include "yelm/net/CodecUtils.h"
#include "yelm/net/SecurityUtils.h"
#include "yelm/spec/General/GeneralPayloads.h"
#include "yelm/spec/MessageBuilder.h"

namespace {

// Shared by MakeFrame and BM_AesDecrypt, which must use the same key and starting vector for the
// decryption to give back the plain text.
const uint8_t kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const uint8_t kIv[16] = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

// One message at three stages, so each benchmark can start from the input of its own step.
struct Frame {
    std::string plain;
    std::vector<uint8_t> cipher;
    std::string wire;  // what the cloud sends in plain-ws mode
};

// Runs the receive steps backwards, outside the timed loops: fill in the template, encrypt, then
// encode. With sequence number 1, each five-character placeholder shrinks to one digit, so plain
// is a little shorter than the template.
Frame MakeFrame(int size) {
    Frame f;
    f.plain = push_bench::WithSeq(push_bench::PushTemplate(size), 1);
    uint8_t iv[16];
    std::copy(kIv, kIv + 16, iv);
    yelm::SecurityUtils::aesEncrypt(kKey, iv, reinterpret_cast<const uint8_t*>(f.plain.data()),
                                    static_cast<int>(f.plain.size()), f.cipher);
    yelm::CodecUtils::base64UrlEncode(f.cipher.data(), static_cast<int>(f.cipher.size()), f.wire);
    return f;
}

void BM_Base64UrlDecode(benchmark::State& state) {
    const Frame f = MakeFrame(static_cast<int>(state.range(0)));
    std::vector<uint8_t> out;
    for (auto _ : state) {
        yelm::CodecUtils::base64UrlDecode(f.wire.data(), static_cast<int>(f.wire.size()), out);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the encoded characters read, not the bytes decoded. Base64 spends 4 characters on 3
    // bytes, so this rate and the one of BM_AesDecrypt have different bases.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.wire.size()));
}

void BM_AesDecrypt(benchmark::State& state) {
    const Frame f = MakeFrame(static_cast<int>(state.range(0)));
    std::vector<uint8_t> out;
    for (auto _ : state) {
        // Copied anew in each pass, so every decryption starts from the vector used to encrypt,
        // whatever the call leaves in iv. The 16-byte copy is part of the measured time.
        uint8_t iv[16];
        std::copy(kIv, kIv + 16, iv);
        yelm::SecurityUtils::aesDecrypt(kKey, iv, f.cipher.data(), static_cast<int>(f.cipher.size()), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.cipher.size()));
}

void BM_BuildInstruction(benchmark::State& state) {
    const Frame f = MakeFrame(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Declared inside the loop, so each pass builds into an empty pointer and the release of
        // the previous result is timed too.
        std::shared_ptr<yelm::Instruction> instruction;
        benchmark::DoNotOptimize(yelm::buildInstructionFromString(f.plain, instruction));
    }
}

void BM_StyledText(benchmark::State& state) {
    const Frame f = MakeFrame(static_cast<int>(state.range(0)));
    std::shared_ptr<yelm::Instruction> instruction;
    yelm::buildInstructionFromString(f.plain, instruction);
    // The build and the cast happen once, leaving only the text rendering in the loop. push is a
    // raw pointer into the payload, so instruction has to stay alive until the loop ends.
    const auto* push = dynamic_cast<const yelm::General::Push*>(instruction->getPayload().get());
    for (auto _ : state) {
        std::string text = yelm::TextUtils::json2styledText(push->instructions);
        benchmark::DoNotOptimize(text.data());
    }
}

// The acknowledgement's shape: a small event rendered compact.
void BM_CompactText(benchmark::State& state) {
    Json::Value ack;
    ack["header"]["namespace"] = "System";
    ack["header"]["name"] = "Ack";
    ack["header"]["id"] = "0123456789abcdef0123456789abcdef";
    ack["header"]["dialog_id"] = "dlg-1";
    ack["payload"]["id"] = "push-1";
    ack["payload"]["type"] = 1;
    std::string text;
    for (auto _ : state) {
        yelm::TextUtils::json2text(ack, text);
        benchmark::DoNotOptimize(text.data());
    }
}

}  // namespace

BENCHMARK(BM_CompactText);
// Arg supplies the state.range(0) that MakeFrame gets as the template size; BM_CompactText reads
// no range and is registered without one.
BENCHMARK(BM_Base64UrlDecode)->Arg(1024)->Arg(8192);
BENCHMARK(BM_AesDecrypt)->Arg(1024)->Arg(8192);
BENCHMARK(BM_BuildInstruction)->Arg(1024)->Arg(8192);
BENCHMARK(BM_StyledText)->Arg(1024)->Arg(8192);
