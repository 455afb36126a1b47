/*
 * Builds a small voice-activity model in memory and packs it into the byte block from which the
 * tests construct a detector. syntheticModel fills a ModelDescription table by table, serialize
 * writes it out as a run of 4-byte values, and syntheticModelBlock keeps the packed standard model
 * for the whole run. The tables index one another: states point to pdfs and into successors,
 * pdfEnds into components, components to Gaussians, so a change to one has to be carried through
 * the others.
 */
#include "yelm/audio/VadTestModel.h"

#include <cmath>
#include <cstring>

namespace yelm {
namespace vadtest {
namespace {

constexpr int32_t kPdfCount = 18;
constexpr float kSilenceMean = 0.0f;
constexpr float kSpeechMean = 30.0f;
constexpr float kResetMean = 10.0f;
constexpr float kEnergyVariance = 64.0f;
constexpr float kOtherVariance = 100.0f;

// The argument's type picks the overload and with it the encoding. A size_t would convert equally
// well to int32_t or float and not compile, hence the casts in serialize.
void put(std::vector<uint8_t>& out, int32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}

void put(std::vector<uint8_t>& out, float v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}

float pdfMean(int32_t pdf) {
    if (pdf <= 2) {
        return kSilenceMean;
    }
    return pdf <= 11 ? kSpeechMean : kResetMean;
}

}  // namespace

ModelDescription syntheticModel() {
    ModelDescription m;
    m.silenceStates = {1, 2, 3};
    for (int32_t s = 13; s <= 22; ++s) {
        m.resetStates.push_back(s);
    }
    const std::vector<std::vector<int32_t>> next = {
        {1},
        {2},
        {3},
        {1, 4, 7, 10},  // 0 entry, 1-3 silence
        {5},
        {6},
        {13},  // chain 4-6
        {8},
        {9},
        {13},  // chain 7-9
        {11},
        {12},
        {13},  // chain 10-12
        {14, 4, 7, 10},
        {15},
        {16},
        {17},
        {18, 4, 7, 10},  // 13-17
        {19},
        {20},
        {21},
        {22},
        {1, 4, 7, 10},  // 18-22
    };
    int32_t end = 0;
    for (int32_t s = 0; s < static_cast<int32_t>(next.size()); ++s) {
        // States 1-12 get pdfs 0-11, and states 13-22 share the six pdfs 12-17: state 18 gets 17,
        // state 19 starts over at 12. The limits 2 and 11 in pdfMean follow this numbering.
        const int32_t pdf = s == 0 ? -1 : (s <= 12 ? s - 1 : 12 + (s - 13) % 6);
        // end is cumulative, so a state's successors start where the previous state's stop: after
        // the ends 1, 2, 3, state 3 with its four successors owns entries 3 to 6 and stores 7.
        end += static_cast<int32_t>(next[s].size());
        m.states.emplace_back(pdf, end);
        m.successors.insert(m.successors.end(), next[s].begin(), next[s].end());
    }

    // 195 components: 11 for each of the first 15 pdfs, 10 for the last 3; one Gaussian each.
    int32_t component = 0;
    for (int32_t p = 0; p < kPdfCount; ++p) {
        const int32_t count = p < 15 ? 11 : 10;
        for (int32_t j = 0; j < count; ++j) {
            m.components.emplace_back(component, std::log(1.0f / static_cast<float>(count)));
            // Spreads the means evenly around the pdf's centre in steps of 0.5: 11 components
            // reach from -2.5 to +2.5, 10 from -2.25 to +2.25.
            const float mean =
                pdfMean(p) + (static_cast<float>(j) - 0.5f * static_cast<float>(count - 1)) * 0.5f;
            const double gconst = -0.5 * std::log(2.0 * M_PI * kEnergyVariance) -
                                  0.5 * (m.dim - 1) * std::log(2.0 * M_PI * kOtherVariance);
            m.gaussians.push_back(static_cast<float>(gconst));
            m.gaussians.push_back(mean);
            for (int32_t d = 1; d < m.dim; ++d) {
                m.gaussians.push_back(0.0f);
            }
            m.gaussians.push_back(-1.0f / (2.0f * kEnergyVariance));
            for (int32_t d = 1; d < m.dim; ++d) {
                m.gaussians.push_back(-1.0f / (2.0f * kOtherVariance));
            }
            ++component;
        }
        m.pdfEnds.push_back(component);
    }
    m.gaussianCount = component;

    m.globalStats.assign(2 * (m.cmvnDim + 1), 0.0f);
    // Sum, count and sum of squares as of 600 observations: 31200 / 600 gives the mean 52, and
    // 1623000 / 600 - 52 * 52 a variance of 1.
    m.globalStats[0] = kGlobalEnergyMean * 600.0f;
    m.globalStats[m.cmvnDim] = 600.0f;
    m.globalStats[m.cmvnDim + 1] = (kGlobalEnergyMean * kGlobalEnergyMean + 1.0f) * 600.0f;
    return m;
}

// Table lengths come from the vectors, but dim, gaussianCount, cmvnDim and transformRows from
// their own fields, so an edited description must keep those in step. The standard model gives
// 15,948 values, 195 * 79 of them for the Gaussians.
std::vector<uint8_t> serialize(const ModelDescription& m) {
    std::vector<uint8_t> out;
    put(out, m.version);
    put(out, static_cast<int32_t>(m.silenceStates.size()));
    put(out, static_cast<int32_t>(m.resetStates.size()));
    for (int32_t s : m.silenceStates) {
        put(out, s);
    }
    for (int32_t s : m.resetStates) {
        put(out, s);
    }
    put(out, static_cast<int32_t>(m.states.size()));
    put(out, static_cast<int32_t>(m.successors.size()));
    for (const auto& s : m.states) {
        put(out, s.first);
        put(out, s.second);
    }
    for (int32_t s : m.successors) {
        put(out, s);
    }
    put(out, int32_t{6});
    put(out, int32_t{1});
    put(out, m.dim);
    put(out, static_cast<int32_t>(m.pdfEnds.size()));
    put(out, m.gaussianCount);
    put(out, static_cast<int32_t>(m.components.size()));
    for (int32_t e : m.pdfEnds) {
        put(out, e);
    }
    for (const auto& c : m.components) {
        put(out, c.first);
        put(out, c.second);
    }
    for (float g : m.gaussians) {
        put(out, g);
    }
    put(out, m.cmvnDim);
    for (float g : m.globalStats) {
        put(out, g);
    }
    put(out, m.transformRows);
    for (float t : m.transform) {
        put(out, t);
    }
    return out;
}

const std::vector<uint8_t>& syntheticModelBlock() {
    static const std::vector<uint8_t> block = serialize(syntheticModel());
    return block;
}

}  // namespace vadtest
}  // namespace yelm
