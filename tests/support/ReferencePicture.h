#pragma once
// A drawn frame held against a committed reference picture, with a tolerance for text edges
// that move by a pixel between font builds. With TESSALY_UPDATE_REFERENCE=1 the frame is
// written as the new reference instead (look at it before committing it). A frame that does
// not match is written beside the build as "<name>.actual.png" for a look.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaly::testing {

inline bool WritePng(const std::vector<uint8_t>& rgba, int w, int h,
                     const std::filesystem::path& file) {
    std::vector<uint8_t> copy = rgba;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Whether at most maxShare of the pixels differ from the reference by more than 24 in a
// colour channel.
inline ::testing::AssertionResult MatchesReference(const std::vector<uint8_t>& rgba, int w, int h,
                                                   const std::filesystem::path& reference,
                                                   double maxShare = 0.005) {
    const char* update = std::getenv("TESSALY_UPDATE_REFERENCE");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(reference.parent_path());
        if (!WritePng(rgba, w, h, reference))
            return ::testing::AssertionFailure() << "cannot write " << reference;
        return ::testing::AssertionSuccess() << "wrote " << reference;
    }
    if (!std::filesystem::exists(reference))
        return ::testing::AssertionFailure()
               << "the reference picture " << reference
               << " is missing: run once with TESSALY_UPDATE_REFERENCE=1, look at it, commit it";
    SDL_Surface* loaded = IMG_Load(reference.c_str());
    if (!loaded) return ::testing::AssertionFailure() << IMG_GetError();
    SDL_Surface* ref = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!ref) return ::testing::AssertionFailure() << SDL_GetError();
    if (ref->w != w || ref->h != h) {
        SDL_FreeSurface(ref);
        return ::testing::AssertionFailure()
               << "the reference is " << ref->w << "x" << ref->h << ", the frame " << w << "x" << h;
    }
    size_t differing = 0;
    SDL_LockSurface(ref);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(ref->pixels) + y * ref->pitch;
        for (int x = 0; x < w; ++x) {
            const uint8_t* a = row + x * 4;
            const uint8_t* b = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
            for (int c = 0; c < 3; ++c)
                if (std::abs(a[c] - b[c]) > 24) {
                    ++differing;
                    break;
                }
        }
    }
    SDL_UnlockSurface(ref);
    SDL_FreeSurface(ref);
    const double share = static_cast<double>(differing) / (static_cast<double>(w) * h);
    if (share <= maxShare) return ::testing::AssertionSuccess();
    std::filesystem::path actual =
        std::filesystem::current_path() / (reference.stem().string() + ".actual.png");
    WritePng(rgba, w, h, actual);
    return ::testing::AssertionFailure()
           << differing << " pixels (" << share * 100 << " %) differ from " << reference
           << "; the frame is in " << actual;
}

}  // namespace tessaly::testing
