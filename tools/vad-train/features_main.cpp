// vad-features MODEL LIST OUT: the detector's features of every clip named in LIST (one raw 16 kHz mono
// 16-bit little-endian file per line), computed by the detector's own code with MODEL's normalisation
// statistics. OUT holds per clip: int32 frames, int32 cepstrum frames, frames x 39 floats, frames pitch
// values, cepstrum frames x 13 raw cepstra (all little-endian).
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "tools/vad-train/ClipFeatures.h"

namespace {

template <typename T>
void put(std::ofstream& out, const std::vector<T>& v) {
    out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * sizeof(T)));
}

}  // namespace

int main(int argc, char** argv) {
    using namespace yelm::vadtrain;
    if (argc != 4) {
        std::fprintf(stderr, "usage: vad-features MODEL LIST OUT\n");
        return 2;
    }
    try {
        const std::vector<uint8_t> model = readFile(argv[1]);
        std::ifstream list(argv[2]);
        std::ofstream out(argv[3], std::ios::binary);
        std::string path;
        while (std::getline(list, path)) {
            if (path.empty()) {
                continue;
            }
            const ClipFeatures f = clipFeatures(readFile(path), model);
            const int32_t counts[2] = {f.frameCount, static_cast<int32_t>(f.cepstra.size() / 13)};
            out.write(reinterpret_cast<const char*>(counts), sizeof counts);
            put(out, f.frames);
            put(out, f.pitch);
            put(out, f.cepstra);
        }
        if (!out) {
            std::fprintf(stderr, "vad-features: cannot write %s\n", argv[3]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vad-features: %s\n", e.what());
        return 1;
    }
    return 0;
}
