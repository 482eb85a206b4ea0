// The picture codec against SDL_image, which decoded the game's pictures before it: the same
// pixels for every kind of PNG and for JPEGs, and clear refusals.

#include "engine/assets/PictureCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tessaly {
namespace {

// A picture with every alpha level and colours that differ per pixel.
std::vector<uint8_t> Pattern(int w, int h) {
    // The cast comes first so that the product is computed in size_t rather than int.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // The ramps reach both ends: with w = 37, column 0 gives 0 and column 36 gives 255.
            // Both w and h must be at least 2, or these divisions are by zero.
            p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
            // Wraps at 256, which makes sharp steps in blue: x = 36, y = 1 gives 252 + 13 = 265,
            // stored as 9.
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) & 0xFF);
            // A diagonal ramp from 0 in the top left corner to 255 in the bottom right, where x +
            // y equals w + h - 2.
            p[3] = static_cast<uint8_t>((x + y) * 255 / (w + h - 2));
        }
    return rgba;
}

// The pattern written as a PNG of the given libpng format (grey, palette, 16-bit ...).
std::string WritePng(const std::vector<uint8_t>& rgba, int w, int h, png_uint_32 format) {
    // Zeroed because libpng wants its opaque pointer null at the start; the version must be filled
    // in before any call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = format;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> colormap;
    if (format & PNG_FORMAT_FLAG_COLORMAP) {
        // Sixteen entries, each pixel the entry of its column.
        image.colormap_entries = 16;
        const bool alpha = format & PNG_FORMAT_FLAG_ALPHA;
        for (int i = 0; i < 16; ++i) {
            // Three bytes per entry, or four with alpha, must agree with the format's flags, since
            // libpng reads the map by them. The values stay within a byte: i = 15 gives 240 and
            // 255 - 240 = 15, and its alpha is 15 * 17 = 255.
            colormap.insert(colormap.end(), {static_cast<uint8_t>(i * 16), 200,
                                             static_cast<uint8_t>(255 - i * 16)});
            if (alpha) colormap.push_back(static_cast<uint8_t>(i * 17));
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels.push_back(static_cast<uint8_t>(x % 16));
    } else if (format == PNG_FORMAT_LINEAR_RGB_ALPHA) {
        std::vector<uint16_t> wide(rgba.size());
        // Multiplying by 257 repeats the byte in both halves of the 16-bit sample: 255 becomes
        // 65535 and 0x80 becomes 0x8080.
        for (size_t i = 0; i < rgba.size(); ++i) wide[i] = static_cast<uint16_t>(rgba[i] * 257);
        // The buffer is in bytes, two per sample. The copy keeps the machine's byte order, which
        // libpng expects for 16-bit samples in memory.
        pixels.resize(wide.size() * 2);
        std::memcpy(pixels.data(), wide.data(), pixels.size());
    } else {
        // Fewer channels: take them from the front of each pixel.
        const int channels = PNG_IMAGE_SAMPLE_CHANNELS(format);
        // Grey takes only the red ramp. Grey with alpha takes red as the grey and green as the
        // alpha.
        for (size_t i = 0; i < rgba.size(); i += 4)
            for (int c = 0; c < channels; ++c) pixels.push_back(rgba[i + c]);
    }
    const void* map = colormap.empty() ? nullptr : colormap.data();
    png_alloc_size_t size = 0;
    // With a null buffer this call only reports how much memory is needed; the second call writes.
    // The string is then cut to the size that call reports.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, map));
    std::string out(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, map));
    out.resize(size);
    png_image_free(&image);
    return out;
}

// What SDL_image made of the bytes, as RGBA.
std::vector<uint8_t> ThroughSdlImage(const std::string& bytes, int& w, int& h) {
    // The 1 hands the stream to SDL_image, which closes it even when loading fails. The stream
    // reads the string's own memory, so bytes must stay alive during the call.
    SDL_Surface* loaded =
        IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    // A fatal assertion cannot be used in a function that returns a value, hence the explicit
    // return after it.
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (!loaded) return {};
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, as in DecodedPicture.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    w = rgba->w;
    h = rgba->h;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    // Copied row by row because a surface's pitch may be larger than w * 4.
    for (int y = 0; y < h; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(w) * 4);
    SDL_FreeSurface(rgba);
    return out;
}

const uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// 16 * 1048576 = 16777216 pixels, far above the pictures used here, so only the case with its own
// limit meets it.
constexpr int64_t kLimit = int64_t{16} << 20;

TEST(PictureCodec, EveryKindOfPngDecodesAsSdlImageDecodedIt) {
    const int w = 37, h = 23;  // odd sizes: rows without padding
    const std::vector<uint8_t> pattern = Pattern(w, h);
    struct Kind {
        const char* name;
        png_uint_32 format;
    };
    const Kind kinds[] = {
        {"RGBA", PNG_FORMAT_RGBA},
        {"RGB", PNG_FORMAT_RGB},
        {"grey", PNG_FORMAT_GRAY},
        {"grey and alpha", PNG_FORMAT_GA},
        {"16-bit", PNG_FORMAT_LINEAR_RGB_ALPHA},
        {"palette with alpha", PNG_FORMAT_RGBA_COLORMAP},
        {"palette", PNG_FORMAT_RGB_COLORMAP},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string file = WritePng(pattern, w, h, kind.format);
        int sw = 0, sh = 0;
        const std::vector<uint8_t> expected = ThroughSdlImage(file, sw, sh);
        DecodedPicture picture;
        std::string error;
        ASSERT_TRUE(DecodePng(Bytes(file), file.size(), kLimit, picture, error)) << error;
        EXPECT_EQ(picture.width, sw);
        EXPECT_EQ(picture.height, sh);
        // Compared inside EXPECT_TRUE so that a mismatch does not print both buffers of 37 * 23 *
        // 4 = 3404 bytes.
        EXPECT_TRUE(picture.rgba == expected);
    }
}

TEST(PictureCodec, EncodedPicturesComeBackTheSame) {
    const int w = 64, h = 48;
    const std::vector<uint8_t> pattern = Pattern(w, h);
    std::string png, jpeg, error;
    ASSERT_TRUE(EncodePng(pattern.data(), w, h, png, error)) << error;
    DecodedPicture picture;
    ASSERT_TRUE(DecodePng(Bytes(png), png.size(), kLimit, picture, error)) << error;
    EXPECT_TRUE(picture.rgba == pattern);  // lossless, alpha kept

    // A JPEG of smooth colours (the pattern's sharp blue steps are what JPEG blurs).
    std::vector<uint8_t> smooth = pattern;
    // Replaces the stepped blue with the smooth diagonal ramp of the alpha channel. The alpha left
    // in smooth is not compared below.
    for (size_t i = 0; i < smooth.size(); i += 4) smooth[i + 2] = smooth[i + 3];
    ASSERT_TRUE(EncodeJpeg(smooth.data(), w, h, 90, jpeg, error)) << error;
    ASSERT_TRUE(DecodeJpeg(Bytes(jpeg), jpeg.size(), kLimit, picture, error)) << error;
    int sw = 0, sh = 0;
    EXPECT_TRUE(picture.rgba == ThroughSdlImage(jpeg, sw, sh));  // the decoders agree exactly
    // Must hold before the loop, which indexes both buffers with the same i.
    ASSERT_EQ(picture.rgba.size(), smooth.size());
    int worst = 0;
    for (size_t i = 0; i < smooth.size(); ++i) {
        if (i % 4 == 3) {
            EXPECT_EQ(picture.rgba[i], 255) << "a JPEG is opaque";
            continue;
        }
        // The bytes are promoted to int before the subtraction, so a negative difference is not
        // wrapped. The largest error of any colour byte is kept.
        worst = std::max(worst, std::abs(picture.rgba[i] - smooth[i]));
    }
    EXPECT_LT(worst, 16);
}

TEST(PictureCodec, BrokenOrOversizedBytesAreRefusedWithAReason) {
    const int w = 40, h = 30;
    const std::vector<uint8_t> pattern = Pattern(w, h);
    std::string png, error;
    ASSERT_TRUE(EncodePng(pattern.data(), w, h, png, error));
    std::string flipped = png;
    // XOR with a nonzero value is certain to change the byte, whatever it was.
    flipped[png.size() / 2] ^= 0x5A;  // inside the picture data: its checksum fails
    struct Case {
        const char* name;
        std::string bytes;
        int64_t limit;
    };
    // The limit counts pixels, not bytes: the last case is an intact PNG of 40 * 30 = 1200 pixels
    // with 1199 allowed, one too few.
    const Case cases[] = {
        {"cut short", png.substr(0, png.size() / 2), kLimit},
        {"damaged", flipped, kLimit},
        {"not a PNG", "definitely not a picture", kLimit},
        {"empty", "", kLimit},
        {"too many pixels", png, int64_t{w} * h - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedPicture picture;
        error.clear();
        EXPECT_FALSE(DecodePng(Bytes(c.bytes), c.bytes.size(), c.limit, picture, error));
        EXPECT_FALSE(error.empty());
        // A refusal leaves no partly decoded pixels behind, even when the data breaks off halfway.
        EXPECT_TRUE(picture.rgba.empty());
    }
    DecodedPicture picture;
    error.clear();
    // These bytes are a valid PNG, so what is refused is the kind of picture, not damage.
    EXPECT_FALSE(DecodeJpeg(Bytes(png), png.size(), kLimit, picture, error));
    EXPECT_FALSE(error.empty());
    // No pixels and a width of zero are refused too. png is the output argument in these two
    // calls, so they come after its last use as input.
    EXPECT_FALSE(EncodePng(nullptr, w, h, png, error));
    EXPECT_FALSE(EncodeJpeg(pattern.data(), 0, h, 90, png, error));
}

}  // namespace
}  // namespace tessaly
