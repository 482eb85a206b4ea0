// SDL_Renderer backends: one on a window, one into a surface of its own.

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "engine/assets/Sprite.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace tessaly {
namespace {

// A picture's texture, cached on the Sprite. SDL frees a renderer's textures with it, so a
// texture outliving its renderer is left alone.
struct CachedTexture {
    SDL_Renderer* owner = nullptr;
    std::weak_ptr<bool> alive;
    SDL_Texture* texture = nullptr;
    ~CachedTexture() {
        if (texture && !alive.expired()) SDL_DestroyTexture(texture);
    }
};

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool useTarget)
        : m_Renderer(renderer), m_Surface(surface), m_UseTarget(useTarget) {
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
        EnsureTarget();
    }
    ~SdlRenderer() override {
        m_Alive.reset();  // cached textures of pictures stop owning their SDL textures
        if (m_Target) SDL_DestroyTexture(m_Target);
        SDL_DestroyRenderer(m_Renderer);
        if (m_Surface) SDL_FreeSurface(m_Surface);
    }

    int Width() const override { return OutputSize().first; }
    int Height() const override { return OutputSize().second; }

    void Clear(Color c) override {
        EnsureTarget();
        SDL_SetRenderDrawColor(m_Renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        SDL_RenderClear(m_Renderer);
    }

    void SetClip(const Rect* r) override {
        if (!r) {
            SDL_RenderSetClipRect(m_Renderer, nullptr);
            return;
        }
        float h = static_cast<float>(Height());
        int x0 = static_cast<int>(std::floor(r->xMin()));
        int x1 = static_cast<int>(std::ceil(r->xMax()));
        int y0 = static_cast<int>(std::floor(h - r->yMax()));
        int y1 = static_cast<int>(std::ceil(h - r->yMin()));
        SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        SDL_RenderSetClipRect(m_Renderer, &rect);
    }

    void DrawTriangles(const Sprite* picture, const UiVertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override {
        if (vertexCount <= 0 || indexCount <= 0) return;
        SDL_Texture* texture = picture ? TextureFor(*picture) : nullptr;
        if (picture && !texture) return;  // a picture that cannot be shown is not a white box
        float h = static_cast<float>(Height());
        m_Vertices.resize(static_cast<size_t>(vertexCount));
        for (int i = 0; i < vertexCount; ++i) {
            const UiVertex& v = vertices[i];
            SDL_Vertex& s = m_Vertices[static_cast<size_t>(i)];
            s.position = {v.position.x, h - v.position.y};
            s.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
            s.tex_coord = {v.uv.x, v.uv.y};
        }
        if (SDL_RenderGeometry(m_Renderer, texture, m_Vertices.data(), vertexCount, indices,
                               indexCount) != 0 &&
            !m_GeometryErrorReported) {
            m_GeometryErrorReported = true;
            Log::Error(std::string("Cannot draw triangles: ") + SDL_GetError());
        }
    }

    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override {
        auto [w, h] = OutputSize();
        width = w;
        height = h;
        rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        if (SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) !=
            0) {
            Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
            return false;
        }
        return true;
    }

    void Present() override {
        if (m_Surface) return;  // offscreen: the surface holds the frame
        if (m_Target) {
            // The frame stays in the target, so a capture after presenting still reads it.
            SDL_SetRenderTarget(m_Renderer, nullptr);
            SDL_RenderSetClipRect(m_Renderer, nullptr);
            SDL_RenderCopy(m_Renderer, m_Target, nullptr, nullptr);
            SDL_RenderPresent(m_Renderer);
            SDL_SetRenderTarget(m_Renderer, m_Target);
        } else {
            SDL_RenderPresent(m_Renderer);
        }
    }

private:
    std::pair<int, int> OutputSize() const {
        if (m_Surface) return {m_Surface->w, m_Surface->h};
        int w = 0, h = 0;
        if (m_Target) {
            SDL_QueryTexture(m_Target, nullptr, nullptr, &w, &h);
            return {w, h};
        }
        SDL_GetRendererOutputSize(m_Renderer, &w, &h);
        return {w, h};
    }

    void EnsureTarget() {
        if (!m_UseTarget) return;
        SDL_Texture* current = SDL_GetRenderTarget(m_Renderer);
        SDL_SetRenderTarget(m_Renderer, nullptr);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_Renderer, &w, &h);
        int tw = 0, th = 0;
        if (m_Target) SDL_QueryTexture(m_Target, nullptr, nullptr, &tw, &th);
        if (!m_Target || tw != w || th != h) {
            if (m_Target) SDL_DestroyTexture(m_Target);
            m_Target = w > 0 && h > 0 ? SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888,
                                                          SDL_TEXTUREACCESS_TARGET, w, h)
                                      : nullptr;
            if (!m_Target) {
                m_UseTarget = false;  // draw straight to the window from now on
                return;
            }
            current = m_Target;
        }
        SDL_SetRenderTarget(m_Renderer, current ? current : m_Target);
    }

    SDL_Texture* TextureFor(const Sprite& picture) {
        auto* cached = static_cast<CachedTexture*>(picture.RendererData());
        if (cached && cached->owner == m_Renderer && !cached->alive.expired())
            return cached->texture;
        if (picture.Width() <= 0 || picture.Height() <= 0) return nullptr;
        SDL_Texture* t =
            SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              picture.Width(), picture.Height());
        auto entry = std::make_shared<CachedTexture>();
        entry->owner = m_Renderer;
        entry->alive = m_Alive;
        entry->texture = t;
        picture.SetRendererData(entry);  // a failure is kept too, so it is reported once
        if (!t) {
            Log::Error(std::string("Cannot make a texture: ") + SDL_GetError(), picture.Name());
            return nullptr;
        }
        SDL_UpdateTexture(t, nullptr, picture.Pixels().data(), picture.Width() * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }

    SDL_Renderer* m_Renderer;
    SDL_Surface* m_Surface;  // owned; null for a window
    bool m_UseTarget;
    SDL_Texture* m_Target = nullptr;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    std::vector<SDL_Vertex> m_Vertices;
    bool m_GeometryErrorReported = false;
};

}  // namespace

std::unique_ptr<Renderer> CreateWindowRenderer(SDL_Window* window) {
    if (!window) return nullptr;
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        Log::Error(std::string("Cannot make a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    bool targets = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    return std::make_unique<SdlRenderer>(r, nullptr, targets);
}

std::unique_ptr<Renderer> CreateOffscreenRenderer(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("An offscreen renderer needs a positive size");
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("Cannot make an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::Error(std::string("Cannot make the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(r, s, false);
}

}  // namespace tessaly
