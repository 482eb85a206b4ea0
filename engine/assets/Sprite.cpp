/*
 * Turns picture files or raw pixels into Sprites and refuses bad ones with a logged error and
 * nullptr. FromImageBytes first has CheckImageBytes walk the file's chunks or segments for the
 * declared size, then decodes, compares the decoded size with the declared one and hands the
 * pixels to FromPixels. The walk decodes no pixel data, so an oversized picture is turned away
 * before the decoder allocates for it. IsOpaque is worked out later and remembered.
 */
#include "engine/assets/Sprite.h"

#include <cstring>

#include "engine/assets/PictureCodec.h"
#include "engine/core/Log.h"

namespace tessaly {
namespace {

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}
uint16_t BigEndian16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// Sides are tested first, so the product stays at or below 2^28. The pixel limit is 16777216:
// 4096x4096 just fits, 4097x4096 does not, though both sides are allowed.
bool CheckSize(int64_t width, int64_t height, std::string& error) {
    if (width < 1 || height < 1 || width > Sprite::kMaxSide || height > Sprite::kMaxSide ||
        width * height > Sprite::kMaxPixels) {
        error = "the picture claims " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels";
        return false;
    }
    return true;
}

// Expects the 8-byte signature to be matched already. at stays within size, so size - at cannot
// wrap.
bool CheckPng(const uint8_t* data, size_t size, int& width, int& height, std::string& error) {
    size_t at = 8;
    bool header = false, pixels = false;
    while (true) {
        if (size - at < 12) {
            error = "a PNG chunk runs past the end";
            return false;
        }
        const uint32_t length = BigEndian32(data + at);
        const uint8_t* type = data + at + 4;
        // A chunk takes 12 bytes besides its body: length, type and checksum, four each. Comparing
        // with what remains avoids a sum that could overflow.
        if (length > size - at - 12) {
            error = "a PNG chunk runs past the end";
            return false;
        }
        const uint8_t* body = type + 4;
        if (!header) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) {
                error = "the PNG does not start with its header";
                return false;
            }
            const uint32_t w = BigEndian32(body), h = BigEndian32(body + 4);
            if (!CheckSize(w, h, error)) return false;
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            header = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            pixels = true;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            if (!pixels) error = "the PNG has no pixel data";
            return pixels;
        }
        at += 12 + length;
    }
}

bool CheckJpeg(const uint8_t* data, size_t size, int& width, int& height, std::string& error) {
    size_t at = 2;
    while (true) {
        while (at < size && data[at] == 0xFF) ++at;  // fill bytes before a marker
        // The byte before must be 0xFF, so a segment followed by something other than a marker
        // stops the walk here.
        if (at >= size || data[at - 1] != 0xFF) {
            error = "the JPEG ends before its frame header";
            return false;
        }
        const uint8_t marker = data[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        // End of image or start of scan: the frame header must come before either.
        if (marker == 0xD9 || marker == 0xDA || size - at < 2) {
            error = "the JPEG ends before its frame header";
            return false;
        }
        const uint16_t length = BigEndian16(data + at);
        // The length counts its own two bytes, so less than 2 is malformed, and 0 would leave the
        // walk standing still.
        if (length < 2 || length > size - at) {
            error = "a JPEG segment runs past the end";
            return false;
        }
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // conditioning).
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Eight bytes: length 2, precision 1, height 2, width 2, component count 1. Height is
            // stored before width, at offset 3.
            if (length < 8) {
                error = "the JPEG frame header is short";
                return false;
            }
            const int h = BigEndian16(data + at + 3), w = BigEndian16(data + at + 5);
            if (!CheckSize(w, h, error)) return false;
            width = w;
            height = h;
            return true;
        }
        at += length;
    }
}

}  // namespace

bool Sprite::CheckImageBytes(const uint8_t* data, size_t size, int& width, int& height,
                             std::string& error) {
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0)
        return CheckPng(data, size, width, height, error);
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return CheckJpeg(data, size, width, height, error);
    error = "not a PNG or JPEG picture";
    return false;
}

std::shared_ptr<Sprite> Sprite::FromPixels(const std::string& name, int width, int height,
                                           std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("A picture needs width * height * 4 bytes", name);
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->SetName(name);
    s->m_Width = width;
    s->m_Height = height;
    s->m_Pixels = std::move(rgba);
    return s;
}

std::shared_ptr<Sprite> Sprite::FromImageBytes(const std::string& name, const void* data,
                                               size_t size) {
    int declaredWidth = 0, declaredHeight = 0;
    std::string why;
    if (!CheckImageBytes(static_cast<const uint8_t*>(data), size, declaredWidth, declaredHeight,
                         why)) {
        Log::Error("Cannot decode the picture: " + why, name);
        return nullptr;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    DecodedPicture picture;
    // CheckImageBytes has matched the signature, so the first byte is enough to tell the two
    // formats apart.
    const bool decoded = bytes[0] == 0x89 ? DecodePng(bytes, size, kMaxPixels, picture, why)
                                          : DecodeJpeg(bytes, size, kMaxPixels, picture, why);
    if (!decoded) {
        Log::Error("Cannot decode the picture: " + why, name);
        return nullptr;
    }
    if (picture.width != declaredWidth || picture.height != declaredHeight) {
        Log::Error("Cannot decode the picture: its size is not the one its header declares", name);
        return nullptr;
    }
    return FromPixels(name, picture.width, picture.height, std::move(picture.rgba));
}

// The pixels are set once, in FromPixels, so the answer can be kept. Alpha is each fourth byte
// from index 3; the scan stops at the first below 255, and a Sprite with no pixels is not opaque.
bool Sprite::IsOpaque() const {
    if (m_Opaque < 0) {
        bool opaque = !m_Pixels.empty();
        for (size_t i = 3; opaque && i < m_Pixels.size(); i += 4) opaque = m_Pixels[i] == 255;
        m_Opaque = opaque ? 1 : 0;
    }
    return m_Opaque == 1;
}

}  // namespace tessaly
