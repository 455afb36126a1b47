// vad-eval MODEL CORPUS [SPLIT]: measures the detector with MODEL on the clips of one split of a corpus made
// by corpus.py (default "heldout") and prints the results as Markdown tables.
//
// Ends and starts come from the real Vad fed 3200-byte chunks, as the engine feeds it. Frame decisions are
// the real decoder's best state on each frame (a speech state or not), on the features Vad computes. The
// reference is WebRTC's voice detection on 10 ms frames of the same clips.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <webrtc/modules/audio_processing/include/audio_processing.h>
#include <webrtc/modules/interface/module_common_types.h>

#include "tools/vad-train/ClipFeatures.h"
#include "yelm/audio/Vad.h"
#include "yelm/audio/VadAlloc.h"
#include "yelm/audio/VadDecoder.h"

namespace yelm {

// Reads the wrapper's state after each chunk: whether speech has started.
struct VadTestPeer {
    static bool started(const Vad& v) { return v.mVadStart || v.mVadEnd; }
};

namespace vadtrain {
namespace {

constexpr int32_t kHop = 160;
constexpr int32_t kWin = 400;
constexpr double kRate = 16000.0;
constexpr double kLateSeconds = 1.5;  // an end later than this after the labelled end counts as late

struct Clip {
    std::string name;
    std::string voice;
    std::string noise;
    double snr = -1.0;  // < 0: noise only
    std::vector<bool> labels;
};

struct ClipResult {
    bool started = false;
    double endAt = -1.0;  // seconds into the clip at the end of the chunk that returned true; < 0: none
    double labelledEnd = 0.0;
    // Frame counts: decoder and reference.
    int64_t tp = 0, fp = 0, fn = 0, tn = 0;
    int64_t rtp = 0, rfp = 0, rfn = 0, rtn = 0;
    // Start gates on the decoder's frames: the acoustic and energy gates held on some frame, and on some
    // frame all three (with the pitch gate) did.
    bool gatesWithoutPitch = false;
    bool allGates = false;
};

std::vector<Clip> readManifest(const std::string& path, const std::string& split) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<Clip> clips;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string field;
        while (std::getline(ss, field, '\t')) {
            f.push_back(field);
        }
        if (f.size() < 6 || f[1] != split) {
            continue;
        }
        Clip c;
        c.name = f[0];
        c.voice = f[2];
        c.noise = f[3];
        c.snr = f[4] == "-" ? -1.0 : std::stod(f[4]);
        c.labels.assign(static_cast<size_t>(std::stoi(f[5])), false);
        std::stringstream segs(f.size() > 6 ? f[6] : "");
        std::string seg;
        while (std::getline(segs, seg, ';')) {
            const size_t dash = seg.find('-');
            const int first = std::stoi(seg.substr(0, dash));
            const int last = std::stoi(seg.substr(dash + 1));
            for (int i = first; i <= last && i < static_cast<int>(c.labels.size()); ++i) {
                c.labels[static_cast<size_t>(i)] = true;
            }
        }
        clips.push_back(std::move(c));
    }
    return clips;
}

void runVad(const std::vector<uint8_t>& pcm, const std::vector<uint8_t>& model, ClipResult* r) {
    Vad vad(model.data(), static_cast<int32_t>(model.size()));
    vad.init(600, 200, 4.0f);
    for (size_t off = 0; off + kChunkBytes <= pcm.size(); off += kChunkBytes) {
        const bool end = vad.isSpeak(pcm.data() + off, kChunkBytes);
        r->started = r->started || VadTestPeer::started(vad);
        if (end && r->endAt < 0) {
            r->endAt = static_cast<double>(off + kChunkBytes) / (2.0 * kRate);
        }
    }
    vad.release();
}

void runFrames(const std::vector<uint8_t>& pcm, const std::vector<uint8_t>& model, const Clip& clip,
               ClipResult* r) {
    const ClipFeatures f = clipFeatures(pcm, model);
    VadDecoder* d = vadDecoderCreate();
    VadDecoderConfig config{};
    config.model = model.data();
    config.modelSize = static_cast<int32_t>(model.size());
    config.beam = 1000.0f;
    config.minSpeechSeconds = 0.2f;
    config.trailingSilenceSeconds = 0.6f;
    config.energyThreshold = 4.0f;
    if (!d || vadDecoderInit(d, &config) != 0) {
        throw std::runtime_error("the model does not load");
    }
    int32_t run = 0;
    float energy[kVadShortWindowFrames] = {};
    float energySum = 0.0f;
    const int32_t n = std::min<int32_t>(f.frameCount, static_cast<int32_t>(clip.labels.size()));
    for (int32_t k = 0; k < n; ++k) {
        const float* frame = f.frames.data() + static_cast<size_t>(k) * kDim;
        d->frameIndex = k;
        if (vadDecodeFrame(d, frame) != 0) {
            throw std::runtime_error("decoder error on " + clip.name);
        }
        const bool speech = !vadModelIsSilenceState(&d->model, d->bestState);
        const bool label = clip.labels[static_cast<size_t>(k)];
        (speech ? (label ? r->tp : r->fp) : (label ? r->fn : r->tn)) += 1;

        energySum += frame[0] - energy[k % kVadShortWindowFrames];
        energy[k % kVadShortWindowFrames] = frame[0];
        run = speech ? run + 1 : 0;
        double sum = 0.0;
        int voiced = 0;
        for (int32_t j = std::max(0, k - kVadShortWindowFrames + 1); j <= k; ++j) {
            if (f.pitch[static_cast<size_t>(j)] != 0.0f) {
                sum += f.pitch[static_cast<size_t>(j)];
                ++voiced;
            }
        }
        const double average = voiced > 5 ? sum / voiced : -1.0;
        if (run > kVadShortWindowFrames && energySum > 80.0f) {
            r->gatesWithoutPitch = true;
            r->allGates = r->allGates || (80.0 < average && average < 350.0);
        }
    }
    vadDecoderFree(d);
    vadFree(d);
}

void runReference(const std::vector<uint8_t>& pcm, const Clip& clip, ClipResult* r) {
    std::unique_ptr<webrtc::AudioProcessing> apm(webrtc::AudioProcessing::Create());
    apm->voice_detection()->Enable(true);
    webrtc::AudioFrame frame;
    const size_t samples = pcm.size() / 2;
    for (size_t i = 0; (i + 1) * kHop <= samples; ++i) {
        frame.sample_rate_hz_ = 16000;
        frame.num_channels_ = 1;
        frame.samples_per_channel_ = kHop;
        std::memcpy(frame.data_, pcm.data() + i * kHop * 2, kHop * 2);
        if (apm->ProcessStream(&frame) != 0) {
            throw std::runtime_error("reference detector failed on " + clip.name);
        }
        // A 10 ms frame centres 40 samples before the detector's frame one number below it.
        if (i < 1 || i - 1 >= clip.labels.size()) {
            continue;
        }
        const bool speech = apm->voice_detection()->stream_has_voice();
        const bool label = clip.labels[i - 1];
        (speech ? (label ? r->rtp : r->rfp) : (label ? r->rfn : r->rtn)) += 1;
    }
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return NAN;
    }
    std::sort(v.begin(), v.end());
    const double pos = p * static_cast<double>(v.size() - 1);
    const size_t lo = static_cast<size_t>(pos);
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

struct Summary {
    int speech = 0, correct = 0, premature = 0, missed = 0, late = 0, noiseOnly = 0, falseStarts = 0;
    int64_t tp = 0, fp = 0, fn = 0, tn = 0, rtp = 0, rfp = 0, rfn = 0, rtn = 0;
    std::vector<double> latency;

    void add(const Clip& c, const ClipResult& r) {
        tp += r.tp, fp += r.fp, fn += r.fn, tn += r.tn;
        rtp += r.rtp, rfp += r.rfp, rfn += r.rfn, rtn += r.rtn;
        if (c.snr < 0) {
            ++noiseOnly;
            falseStarts += r.started ? 1 : 0;
            return;
        }
        ++speech;
        if (r.endAt < 0) {
            ++missed;
        } else if (r.endAt < r.labelledEnd) {
            ++premature;
        } else if (r.endAt - r.labelledEnd > kLateSeconds) {
            ++late;
        } else {
            ++correct;
            latency.push_back(r.endAt - r.labelledEnd);
        }
    }
};

double ratio(double a, double b) {
    return b > 0 ? a / b : NAN;
}

void printHeader() {
    std::printf(
        "| noise | speech clips | correct end | premature | missed | late | noise-only clips | false starts "
        "| latency median s | latency p90 s | TPR | FPR | accuracy | ref TPR | ref FPR | ref accuracy |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
}

void printRow(const std::string& name, const Summary& s) {
    const double n = static_cast<double>(s.speech);
    std::printf(
        "| %s | %d | %.1f%% | %.1f%% | %.1f%% | %.1f%% | %d | %d | %.2f | %.2f | %.3f | %.3f | %.3f | %.3f | "
        "%.3f | %.3f |\n",
        name.c_str(), s.speech, 100 * ratio(s.correct, n), 100 * ratio(s.premature, n),
        100 * ratio(s.missed, n), 100 * ratio(s.late, n), s.noiseOnly, s.falseStarts,
        percentile(s.latency, 0.5), percentile(s.latency, 0.9), ratio(s.tp, s.tp + s.fn),
        ratio(s.fp, s.fp + s.tn), ratio(s.tp + s.tn, s.tp + s.tn + s.fp + s.fn), ratio(s.rtp, s.rtp + s.rfn),
        ratio(s.rfp, s.rfp + s.rtn), ratio(s.rtp + s.rtn, s.rtp + s.rtn + s.rfp + s.rfn));
}

}  // namespace
}  // namespace vadtrain
}  // namespace yelm

int main(int argc, char** argv) {
    using namespace yelm::vadtrain;
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: vad-eval MODEL CORPUS [SPLIT]\n");
        return 2;
    }
    try {
        const std::vector<uint8_t> model = readFile(argv[1]);
        const std::string corpus = argv[2];
        const std::vector<Clip> clips =
            readManifest(corpus + "/manifest.tsv", argc > 3 ? argv[3] : "heldout");
        Summary all;
        std::map<std::string, Summary> byNoise;
        // Pitch gate: speech clips per noise and 5 dB band whose acoustic and energy gates held on some
        // frame, and how many of those never had the pitch gate open with them.
        std::map<std::string, std::map<int, std::pair<int, int>>> pitchGate;
        for (const Clip& c : clips) {
            const std::vector<uint8_t> pcm = readFile(corpus + "/clips/" + c.name + ".raw");
            ClipResult r;
            for (size_t i = c.labels.size(); i-- > 0;) {
                if (c.labels[i]) {
                    r.labelledEnd = static_cast<double>(i * kHop + kWin) / kRate;
                    break;
                }
            }
            runVad(pcm, model, &r);
            runFrames(pcm, model, c, &r);
            runReference(pcm, c, &r);
            if (std::getenv("VAD_EVAL_VERBOSE")) {
                std::fprintf(stderr, "%s %s %s snr=%.1f start=%d end=%.2f labelled=%.2f gates=%d/%d\n",
                             c.name.c_str(), c.voice.c_str(), c.noise.c_str(), c.snr, r.started ? 1 : 0,
                             r.endAt, r.labelledEnd, r.gatesWithoutPitch ? 1 : 0, r.allGates ? 1 : 0);
            }
            all.add(c, r);
            byNoise[c.noise].add(c, r);
            if (c.snr >= 0 && r.gatesWithoutPitch) {
                auto& cell = pitchGate[c.noise][std::min(25, static_cast<int>(c.snr / 5) * 5)];
                ++cell.first;
                cell.second += r.allGates ? 0 : 1;
            }
        }
        std::printf("%zu clips, split %s\n\n", clips.size(), argc > 3 ? argv[3] : "heldout");
        printHeader();
        for (const auto& kv : byNoise) {
            printRow(kv.first, kv.second);
        }
        printRow("all", all);
        std::printf(
            "\nPitch gate: blocked / clips whose other start gates held, by noise and SNR band (dB)\n\n");
        std::printf("| noise | 5-10 | 10-15 | 15-20 | 20-25 | 25-30 |\n|---|---|---|---|---|---|\n");
        for (const auto& kv : pitchGate) {
            std::printf("| %s |", kv.first.c_str());
            for (int band = 5; band <= 25; band += 5) {
                const auto it = kv.second.find(band);
                if (it == kv.second.end()) {
                    std::printf(" - |");
                } else {
                    std::printf(" %d/%d |", it->second.second, it->second.first);
                }
            }
            std::printf("\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vad-eval: %s\n", e.what());
        return 1;
    }
    return 0;
}
