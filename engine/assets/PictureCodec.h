#pragma once
// PNG and JPEG to and from row-major RGBA (the top row first), straight through libpng and
// libjpeg: one buffer, no intermediate surfaces or conversions.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tessaly {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Any PNG: palettes, grey, 16-bit channels (cut to 8), transparency chunks (to alpha); no
// gamma correction. False and the reason when it does not decode or exceeds maxPixels.
bool DecodePng(const uint8_t* data, size_t size, int64_t maxPixels, DecodedPicture& out,
               std::string& error);
// A JPEG in colour or grey, every pixel opaque. False and the reason as above.
bool DecodeJpeg(const uint8_t* data, size_t size, int64_t maxPixels, DecodedPicture& out,
                std::string& error);

// The file's bytes of width x height RGBA pixels: a PNG keeping alpha, or a JPEG of that
// quality (1-100) dropping it. False and the reason when encoding fails.
bool EncodePng(const uint8_t* rgba, int width, int height, std::string& out, std::string& error);
bool EncodeJpeg(const uint8_t* rgba, int width, int height, int quality, std::string& out,
                std::string& error);

}  // namespace tessaly
