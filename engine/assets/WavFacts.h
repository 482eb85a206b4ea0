#pragma once
// What the tools read of a sound clip: the length and loudest sample of a 16-bit PCM WAV.

#include <cstdint>
#include <span>

namespace tessaly {

struct ClipFacts {
    bool valid = false;  // a RIFF WAVE of 16-bit PCM with its fmt chunk before its data
    double seconds = 0;
    double peakDb = -200;  // dBFS of the largest sample
};
// Invalid for anything else, a chunk running past the end included.
ClipFacts MeasureWav(std::span<const uint8_t> bytes);

}  // namespace tessaly
