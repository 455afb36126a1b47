// The built-in model on synthesised speech: short clips made by tools/vad-train/corpus.py --fixtures
// (voices and noise the model never saw in training), fed to Vad the way the engine feeds it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "yelm/audio/Vad.h"

namespace yelm {
namespace {

constexpr size_t kChunk = 3200;
constexpr double kBytesPerSecond = 32000.0;

struct Fixture {
    std::string name;
    std::vector<uint8_t> pcm;
    double speechEnd;  // seconds: the end of the last labelled speech frame
};

std::vector<Fixture> fixtures() {
    std::vector<Fixture> out;
    std::ifstream list(ORVANE_VAD_TESTDATA "/fixtures.txt");
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        Fixture f;
        long first = 0;
        long end = 0;
        std::istringstream(line) >> f.name >> first >> end;
        std::ifstream in(ORVANE_VAD_TESTDATA "/" + f.name + ".raw", std::ios::binary);
        f.pcm.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        f.speechEnd = static_cast<double>(end) / 16000.0;
        out.push_back(std::move(f));
    }
    return out;
}

// Seconds into the audio at the end of each chunk for which isSpeak was true.
std::vector<double> ends(Vad& vad, const std::vector<uint8_t>& pcm) {
    std::vector<double> out;
    for (size_t off = 0; off + kChunk <= pcm.size(); off += kChunk) {
        if (vad.isSpeak(pcm.data() + off, static_cast<int>(kChunk))) {
            out.push_back(static_cast<double>(off + kChunk) / kBytesPerSecond);
        }
    }
    return out;
}

TEST(VadFixtureTest, OneEndShortlyAfterTheSpeechOnEveryClip) {
    const std::vector<Fixture> clips = fixtures();
    ASSERT_GE(clips.size(), 3u);
    Vad vad;
    for (const Fixture& f : clips) {
        ASSERT_GT(f.pcm.size(), static_cast<size_t>((f.speechEnd + 2.0) * kBytesPerSecond)) << f.name;
        ASSERT_TRUE(vad.init(600, 200, 4.0f)) << f.name;
        const std::vector<double> got = ends(vad, f.pcm);
        ASSERT_EQ(got.size(), 1u) << f.name;
        EXPECT_GE(got[0] - f.speechEnd, 0.6) << f.name;
        EXPECT_LE(got[0] - f.speechEnd, 1.5) << f.name;
    }
}

TEST(VadFixtureTest, SecondInitDetectsAgain) {
    const std::vector<Fixture> clips = fixtures();
    ASSERT_FALSE(clips.empty());
    Vad vad;
    ASSERT_TRUE(vad.init(600, 200, 4.0f));
    const std::vector<double> first = ends(vad, clips[0].pcm);
    ASSERT_EQ(first.size(), 1u);
    // Without a new init the ended recognition stays silent; after one it finds the same end again.
    EXPECT_TRUE(ends(vad, clips[0].pcm).empty());
    ASSERT_TRUE(vad.init(600, 200, 4.0f));
    EXPECT_EQ(ends(vad, clips[0].pcm), first);
}

TEST(VadFixtureTest, DigitalSilenceNeverEnds) {
    Vad vad;
    ASSERT_TRUE(vad.init(600, 200, 4.0f));
    const std::vector<uint8_t> zeros(static_cast<size_t>(10 * kBytesPerSecond), 0);
    EXPECT_TRUE(ends(vad, zeros).empty());
}

}  // namespace
}  // namespace yelm
