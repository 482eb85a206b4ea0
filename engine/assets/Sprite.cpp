#include "engine/assets/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"

namespace tessaly {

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

std::shared_ptr<Sprite> Sprite::FromImageBytes(const std::string& name, const void* data, size_t size) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        Log::Error(std::string("Cannot decode the picture: ") + IMG_GetError(), name);
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error(std::string("Cannot convert the picture: ") + SDL_GetError(), name);
        return nullptr;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    int w = rgba->w, h = rgba->h;
    SDL_FreeSurface(rgba);
    return FromPixels(name, w, h, std::move(pixels));
}

}  // namespace tessaly
