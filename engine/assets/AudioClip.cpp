/*
 * Keeps a clip's encoded bytes as they came and reads just enough of a RIFF header to tell its
 * length. FromBytes measures the bytes before moving them into the clip; data that is not WAVE,
 * such as OGG, is kept with length 0.
 */
#include "engine/assets/AudioClip.h"

#include <cstring>

namespace tessaly {
namespace {

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The length of a RIFF WAVE file from its fmt and data chunks; 0 when they are not there.
float WavLength(const std::vector<uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return 0;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        uint32_t size = Le32(b.data() + at + 4);
        const uint8_t* body = b.data() + at + 8;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= b.size())
            byteRate = Le32(body + 8);
        // Bytes over bytes per second: 88200 at a rate of 176400 gives 0.5. The fmt chunk has to
        // come earlier, else the rate is still 0. A data chunk claiming more than the file holds
        // counts just what is there.
        if (std::memcmp(b.data() + at, "data", 4) == 0) {
            size_t available = b.size() - (at + 8);
            size_t bytes = size < available ? size : available;
            return byteRate ? static_cast<float>(bytes) / static_cast<float>(byteRate) : 0.0f;
        }
        if (size > b.size()) break;
        // Chunks are padded to an even length: a 5-byte body moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return 0;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromBytes(const std::string& name, std::vector<uint8_t> bytes) {
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(name);
    clip->m_Length = WavLength(bytes);
    clip->m_Bytes = std::move(bytes);
    return clip;
}

}  // namespace tessaly
