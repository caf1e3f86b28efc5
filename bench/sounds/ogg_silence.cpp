// Writes an Ogg Vorbis file of silence (a few kilobytes that decode to as many seconds as asked):
// the sounds of bench/hostile_data.py's hostile data folders. With CLAIM, its last page claims
// CLAIM seconds in all instead: a file that lies about its length.
//
//     ogg_silence OUT SECONDS HERTZ CHANNELS [CLAIM]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/OggSilence.h"

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: ogg_silence OUT SECONDS HERTZ CHANNELS [CLAIM]\n");
        return 2;
    }
    const double seconds = std::atof(argv[2]);
    const int hertz = std::atoi(argv[3]), channels = std::atoi(argv[4]);
    if (seconds <= 0 || seconds > 3600 || hertz < 8000 || hertz > 192000 || channels < 1 || channels > 8) {
        std::fprintf(stderr, "ogg_silence: up to an hour, 8 to 192 kHz, 1 to 8 channels\n");
        return 2;
    }
    std::string bytes = testsupport::OggSilence(seconds, hertz, channels);
    if (argc == 6 && !bytes.empty())
        bytes = testsupport::OggClaimingFrames(bytes, static_cast<int64_t>(std::atof(argv[5]) * hertz));
    std::FILE* f = std::fopen(argv[1], "wb");
    if (bytes.empty() || !f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "ogg_silence: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
