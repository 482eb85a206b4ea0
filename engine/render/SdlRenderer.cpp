// SDL_Renderer backends: one on a window, one into a surface of its own.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace tessaly {
namespace {

// A part of a picture as the software renderer draws it somewhere: stretched to a size,
// mirrored and tinted.
struct VariantKey {
    int x = 0, y = 0, w = 0, h = 0;  // texels
    int width = 0, height = 0;       // pixels
    int flip = SDL_FLIP_NONE;
    uint32_t tint = 0;  // r, g, b, a bytes
    bool operator==(const VariantKey&) const = default;
};

// SDL's software renderer blends a picture at its own size without tint quickly, and
// stretches or tints it while blending three to four times slower. A picture drawn the same
// stretched and tinted way two frames running is made once that way into a texture of its
// own, which later frames blit plainly; one not drawn for a few frames is let go.
struct Variant {
    VariantKey key;
    SDL_Texture* texture = nullptr;
    uint64_t lastFrame = 0;
};

// A picture's texture, cached on the Sprite. SDL frees a renderer's textures with it, so a
// texture outliving its renderer is left alone.
struct CachedTexture {
    SDL_Renderer* owner = nullptr;
    std::weak_ptr<bool> alive;
    SDL_Texture* texture = nullptr;
    std::vector<Variant> variants;
    std::vector<Variant> asked;  // keys drawn without a variant, and when (no texture)

    // Lets go of the variants not drawn since frame `since`.
    void DropVariantsBefore(uint64_t since) {
        std::erase_if(variants, [&](Variant& v) {
            if (v.lastFrame >= since) return false;
            if (!alive.expired()) SDL_DestroyTexture(v.texture);
            return true;
        });
        std::erase_if(asked, [&](const Variant& v) { return v.lastFrame + 1 < since; });
    }
    ~CachedTexture() {
        if (alive.expired()) return;
        for (Variant& v : variants) SDL_DestroyTexture(v.texture);
        if (texture) SDL_DestroyTexture(texture);
    }
};

// Frames a variant is kept without being drawn (a picture blinking, or shown every other frame).
constexpr uint64_t kVariantFrames = 3;

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A pixel edge of a rectangle. Every edge goes to the nearest whole pixel the same way, so two
// rectangles that share an edge (the pieces of a nine-slice) meet without a gap or an overlap.
// A pixel is inside when its centre is, a centre on the left or top edge too, as SDL fills
// triangles.
float PixelEdge(float v) {
    return std::ceil(v - 0.5f);
}

// Cuts the span a0..a1 to lo..hi and the texel span t0..t1 drawn over it with it.
void CutSpan(float& a0, float& a1, float& t0, float& t1, float lo, float hi) {
    const float from = a0, texelFrom = t0;
    const float perPixel = (t1 - t0) / (a1 - a0);
    if (a0 < lo) {
        a0 = lo;
        t0 = texelFrom + perPixel * (lo - from);
    }
    if (a1 > hi) {
        a1 = hi;
        t1 = texelFrom + perPixel * (hi - from);
    }
}

// The whole texels from t0 to t1 (either way round) as a start and a length of at least one,
// inside 0..size; whether they run backwards.
bool TexelSpan(float t0, float t1, int size, int& start, int& length) {
    const bool backwards = t1 < t0;
    if (backwards) std::swap(t0, t1);
    start = std::clamp(static_cast<int>(std::lround(t0)), 0, size - 1);
    const int end = std::clamp(static_cast<int>(std::lround(t1)), start + 1, size);
    length = end - start;
    return backwards;
}

// What frames and textures hold: SDL's software blitters are fastest between like formats, and
// this is the one its window targets use.
constexpr uint32_t kFrameFormat = SDL_PIXELFORMAT_ARGB8888;

// SDL's software triangle filler maps textures in 32-bit integers: twice a triangle's area in
// half pixels, times the largest texel coordinate of its corners, must fit in an int or the
// filler reads outside the texture. A full-screen 750 x 1334 picture on a 600 x 1067 screen is
// already past it. Textured triangles near that bound are cut into smaller ones; the few
// percent kept free cover SDL rounding the corners to its half-pixel grid.
constexpr double kSoftwareTextureLimit = 0.97 * 2147483648.0;
// Past this many cuts per edge a triangle is far larger than any screen; it is left out.
constexpr int kMaxCuts = 64;

// How many equal parts each edge of the triangles needs for the software filler (1: none);
// 0 when some triangle is too large to draw, -1 when an index is out of range.
int CutsForSoftware(const SDL_Vertex* v, int vertexCount, const int* indices, int indexCount,
                    int textureWidth, int textureHeight) {
    int cuts = 1;
    for (int t = 0; t + 2 < indexCount; t += 3) {
        const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount ||
            i2 >= vertexCount)
            return -1;
        const SDL_Vertex* c[3] = {&v[i0], &v[i1], &v[i2]};
        double ax = c[1]->position.x - c[0]->position.x, ay = c[1]->position.y - c[0]->position.y;
        double bx = c[2]->position.x - c[0]->position.x, by = c[2]->position.y - c[0]->position.y;
        double doubledArea = std::fabs(ax * by - ay * bx) * 4.0;  // in half pixels
        double texel = 1;
        for (const SDL_Vertex* k : c)
            texel = std::max({texel, std::fabs(double{k->tex_coord.x}) * textureWidth + 1,
                              std::fabs(double{k->tex_coord.y}) * textureHeight + 1});
        double load = doubledArea * texel;
        if (!std::isfinite(load)) return 0;
        if (load < kSoftwareTextureLimit) continue;
        // Cutting each edge in n parts divides every area by n * n.
        double need = std::ceil(std::sqrt(load / kSoftwareTextureLimit));
        if (need > kMaxCuts) return 0;
        cuts = std::max(cuts, static_cast<int>(need));
    }
    return cuts;
}

// Every triangle cut into cuts * cuts smaller ones on a grid of its own corners' weights. An
// edge shared by two triangles gets the same points from both (the weights of the third corner
// are zero and sums of two products do not depend on their order), so no seams open.
void CutTriangles(const SDL_Vertex* v, const int* indices, int indexCount, int cuts,
                  std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices) {
    outVertices.clear();
    outIndices.clear();
    const float n = static_cast<float>(cuts);
    auto mix = [n](float a, float b, float c, int wa, int wb, int wc) {
        return (static_cast<float>(wa) * a + static_cast<float>(wb) * b +
                static_cast<float>(wc) * c) /
               n;
    };
    auto mixByte = [&](uint8_t a, uint8_t b, uint8_t c, int wa, int wb, int wc) {
        return static_cast<uint8_t>(std::lround(mix(a, b, c, wa, wb, wc)));
    };
    for (int t = 0; t + 2 < indexCount; t += 3) {
        const SDL_Vertex& A = v[indices[t]];
        const SDL_Vertex& B = v[indices[t + 1]];
        const SDL_Vertex& C = v[indices[t + 2]];
        const int base = static_cast<int>(outVertices.size());
        // Row j runs from A towards C, column i from A towards B.
        for (int j = 0; j <= cuts; ++j)
            for (int i = 0; i + j <= cuts; ++i) {
                const int wa = cuts - i - j, wb = i, wc = j;
                SDL_Vertex s;
                s.position = {mix(A.position.x, B.position.x, C.position.x, wa, wb, wc),
                              mix(A.position.y, B.position.y, C.position.y, wa, wb, wc)};
                s.color = {mixByte(A.color.r, B.color.r, C.color.r, wa, wb, wc),
                           mixByte(A.color.g, B.color.g, C.color.g, wa, wb, wc),
                           mixByte(A.color.b, B.color.b, C.color.b, wa, wb, wc),
                           mixByte(A.color.a, B.color.a, C.color.a, wa, wb, wc)};
                s.tex_coord = {mix(A.tex_coord.x, B.tex_coord.x, C.tex_coord.x, wa, wb, wc),
                               mix(A.tex_coord.y, B.tex_coord.y, C.tex_coord.y, wa, wb, wc)};
                outVertices.push_back(s);
            }
        auto at = [&](int i, int j) { return base + j * (cuts + 1) - j * (j - 1) / 2 + i; };
        for (int j = 0; j < cuts; ++j)
            for (int i = 0; i + j < cuts; ++i) {
                outIndices.insert(outIndices.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
                if (i + j + 1 < cuts)
                    outIndices.insert(outIndices.end(),
                                      {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
            }
    }
}

class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool useTarget)
        : m_Renderer(renderer), m_Surface(surface), m_UseTarget(useTarget) {
        SDL_RendererInfo info{};
        m_Software = m_Surface || (SDL_GetRendererInfo(m_Renderer, &info) == 0 &&
                                   (info.flags & SDL_RENDERER_SOFTWARE) != 0);
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
        EnsureTarget();
    }
    ~SdlRenderer() override {
        m_Alive.reset();  // cached textures of pictures stop owning their SDL textures
        if (m_Layer) SDL_DestroyTexture(m_Layer);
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
        m_ClipOn = r != nullptr;
        if (!r) {
            SDL_RenderSetClipRect(m_Renderer, nullptr);
            return;
        }
        float h = static_cast<float>(Height());
        int x0 = static_cast<int>(std::floor(r->xMin()));
        int x1 = static_cast<int>(std::ceil(r->xMax()));
        int y0 = static_cast<int>(std::floor(h - r->yMax()));
        int y1 = static_cast<int>(std::ceil(h - r->yMin()));
        m_Clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        SDL_RenderSetClipRect(m_Renderer, &m_Clip);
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
        const SDL_Vertex* drawVertices = m_Vertices.data();
        const int* drawIndices = indices;
        int drawVertexCount = vertexCount, drawIndexCount = indexCount;
        if (texture && m_Software) {
            int cuts = CutsForSoftware(m_Vertices.data(), vertexCount, indices, indexCount,
                                       picture->Width(), picture->Height());
            if (cuts == 0) {
                if (!m_OversizeReported) {
                    m_OversizeReported = true;
                    Log::Error("A picture drawn too large for the software renderer is left out",
                               picture->Name());
                }
                return;
            }
            if (cuts > 1) {
                CutTriangles(m_Vertices.data(), indices, indexCount, cuts, m_CutVertices,
                             m_CutIndices);
                drawVertices = m_CutVertices.data();
                drawIndices = m_CutIndices.data();
                drawVertexCount = static_cast<int>(m_CutVertices.size());
                drawIndexCount = static_cast<int>(m_CutIndices.size());
            }
            // cuts < 0: a bad index, which SDL reports below
        }
        if (SDL_RenderGeometry(m_Renderer, texture, drawVertices, drawVertexCount, drawIndices,
                               drawIndexCount) != 0 &&
            !m_GeometryErrorReported) {
            m_GeometryErrorReported = true;
            Log::Error(std::string("Cannot draw triangles: ") + SDL_GetError());
        }
    }

    void DrawRect(const Sprite* picture, const UiRect& r) override {
        const float height = static_cast<float>(Height());
        float x0 = PixelEdge(r.screen.xMin()), x1 = PixelEdge(r.screen.xMax());
        float y0 = PixelEdge(height - r.screen.yMax()), y1 = PixelEdge(height - r.screen.yMin());
        if (!(x1 > x0 && y1 > y0)) return;
        const uint8_t red = ToByte(r.color.r), green = ToByte(r.color.g), blue = ToByte(r.color.b);
        const uint8_t alpha = ToByte(r.color.a);
        if (alpha == 0) return;
        if (!picture) {
            SDL_SetRenderDrawColor(m_Renderer, red, green, blue, alpha);
            const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderFillRectF(m_Renderer, &dst);
            return;
        }
        SDL_Texture* texture = TextureFor(*picture);
        if (!texture) return;  // a picture that cannot be shown is not a white box
        // The texels under the left, right, top and bottom edges; a mirror has them backwards.
        float u0 = r.uvTopLeft.x * static_cast<float>(picture->Width());
        float u1 = r.uvBottomRight.x * static_cast<float>(picture->Width());
        float v0 = r.uvTopLeft.y * static_cast<float>(picture->Height());
        float v1 = r.uvBottomRight.y * static_cast<float>(picture->Height());
        if (m_Software) {
            // SDL's software renderer stretches a rectangle hanging off its target through a
            // temporary surface as large as the whole rectangle: only the part on it is drawn.
            CutSpan(x0, x1, u0, u1, 0, static_cast<float>(Width()));
            CutSpan(y0, y1, v0, v1, 0, height);
            if (!(x1 > x0 && y1 > y0)) return;
        }
        SDL_Rect src;
        int flip = SDL_FLIP_NONE;
        if (TexelSpan(u0, u1, picture->Width(), src.x, src.w)) flip |= SDL_FLIP_HORIZONTAL;
        if (TexelSpan(v0, v1, picture->Height(), src.y, src.h)) flip |= SDL_FLIP_VERTICAL;
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        // An opaque picture drawn whole is a copy, not a blend.
        const bool opaque = alpha == 255 && picture->IsOpaque();
        const uint32_t tint = static_cast<uint32_t>(red) << 24 |
                              static_cast<uint32_t>(green) << 16 |
                              static_cast<uint32_t>(blue) << 8 | alpha;
        const VariantKey key{
            src.x, src.y, src.w, src.h, static_cast<int>(dst.w), static_cast<int>(dst.h),
            flip,  tint};
        const bool plain = key.w == key.width && key.h == key.height && flip == SDL_FLIP_NONE &&
                           tint == 0xFFFFFFFFu;
        if (m_Software && !plain) {
            if (SDL_Texture* made = VariantFor(*picture, texture, key, opaque)) {
                SDL_RenderCopyF(m_Renderer, made, nullptr, &dst);
                return;
            }
        }
        SDL_SetTextureColorMod(texture, red, green, blue);
        SDL_SetTextureAlphaMod(texture, alpha);
        if (opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(m_Renderer, texture, &src, &dst);
        else
            SDL_RenderCopyExF(m_Renderer, texture, &src, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        // Triangles take their colour from their corners alone, and blend.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        if (opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }

    bool BeginLayer(const Rect& box) override {
        if (m_LayerOpen) return false;
        auto [w, h] = OutputSize();
        const float height = static_cast<float>(h);
        const int x0 = std::clamp(static_cast<int>(std::floor(box.xMin())), 0, w);
        const int x1 = std::clamp(static_cast<int>(std::ceil(box.xMax())), 0, w);
        const int y0 = std::clamp(static_cast<int>(std::floor(height - box.yMax())), 0, h);
        const int y1 = std::clamp(static_cast<int>(std::ceil(height - box.yMin())), 0, h);
        if (x1 <= x0 || y1 <= y0) return false;  // nothing of it on the screen
        // SDL's software blitter lays a picture with alpha of its own over the frame at an alpha
        // slowly, and one without quickly: there the layer starts as a copy of what is under it,
        // so the pieces are drawn over it whole and the layer has no alpha to keep.
        const uint32_t format =
            m_Software ? static_cast<uint32_t>(SDL_PIXELFORMAT_RGB888) : kFrameFormat;
        int lw = 0, lh = 0;
        uint32_t lf = 0;
        if (m_Layer) SDL_QueryTexture(m_Layer, &lf, nullptr, &lw, &lh);
        if (!m_Layer || lw != w || lh != h || lf != format) {
            if (m_Layer) SDL_DestroyTexture(m_Layer);
            m_Layer = SDL_CreateTexture(m_Renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
            if (!m_Layer) return false;
            SDL_SetTextureBlendMode(m_Layer, SDL_BLENDMODE_BLEND);
        }
        const SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
        if (m_Software) {
            m_LayerPixels.resize(static_cast<size_t>(area.w) * area.h * 4);
            if (SDL_RenderReadPixels(m_Renderer, &area, format, m_LayerPixels.data(), area.w * 4) !=
                    0 ||
                SDL_UpdateTexture(m_Layer, &area, m_LayerPixels.data(), area.w * 4) != 0)
                return false;
        }
        m_LayerParent = SDL_GetRenderTarget(m_Renderer);
        if (SDL_SetRenderTarget(m_Renderer, m_Layer) != 0) return false;
        m_LayerOpen = true;
        m_LayerBox = area;
        if (!m_Software) {
            // Only the box is cleared and later laid over the frame: a small figure costs its size.
            SDL_RenderSetClipRect(m_Renderer, nullptr);
            SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 0);
            SDL_RenderFillRect(m_Renderer, &m_LayerBox);
            SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
        }
        SDL_RenderSetClipRect(m_Renderer, m_ClipOn ? &m_Clip : nullptr);
        return true;
    }

    void EndLayer(float alpha) override {
        if (!m_LayerOpen) return;
        m_LayerOpen = false;
        SDL_SetRenderTarget(m_Renderer, m_LayerParent);
        SDL_RenderSetClipRect(m_Renderer, nullptr);  // what the layer holds was cut already
        SDL_SetTextureAlphaMod(m_Layer, ToByte(alpha));
        SDL_RenderCopy(m_Renderer, m_Layer, &m_LayerBox, &m_LayerBox);
        SDL_RenderSetClipRect(m_Renderer, m_ClipOn ? &m_Clip : nullptr);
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
        EndFrame();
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
            m_Target = w > 0 && h > 0 ? SDL_CreateTexture(m_Renderer, kFrameFormat,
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

    // The variant of the picture's texture made for key: the one made before, or one made now
    // when the last frame drew the picture the same way too; nullptr to draw it directly.
    SDL_Texture* VariantFor(const Sprite& picture, SDL_Texture* source, const VariantKey& key,
                            bool opaque) {
        auto* cached = static_cast<CachedTexture*>(picture.RendererData());
        for (Variant& v : cached->variants)
            if (v.key == key) {
                v.lastFrame = m_Frame;
                return v.texture;
            }
        auto asked = std::find_if(cached->asked.begin(), cached->asked.end(),
                                  [&](const Variant& v) { return v.key == key; });
        if (asked == cached->asked.end()) {
            cached->asked.push_back({key, nullptr, m_Frame});
            Track(picture);
            return nullptr;
        }
        if (asked->lastFrame == m_Frame) return nullptr;  // twice in one frame is not stable
        cached->asked.erase(asked);
        SDL_Texture* made = MakeVariant(source, key, opaque);
        if (!made) return nullptr;
        cached->variants.push_back({key, made, m_Frame});
        return made;
    }

    // The key's part of source stretched, mirrored and tinted into a texture of its own.
    SDL_Texture* MakeVariant(SDL_Texture* source, const VariantKey& key, bool opaque) {
        SDL_Texture* made = SDL_CreateTexture(m_Renderer, kFrameFormat, SDL_TEXTUREACCESS_TARGET,
                                              key.width, key.height);
        if (!made) return nullptr;
        SDL_Texture* target = SDL_GetRenderTarget(m_Renderer);
        if (SDL_SetRenderTarget(m_Renderer, made) != 0) {
            SDL_DestroyTexture(made);
            return nullptr;
        }
        // Copied, not blended, so the variant holds the tinted pixels, their alpha included.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, key.tint >> 24, (key.tint >> 16) & 0xFF,
                               (key.tint >> 8) & 0xFF);
        SDL_SetTextureAlphaMod(source, key.tint & 0xFF);
        const SDL_Rect src{key.x, key.y, key.w, key.h};
        SDL_RenderCopyEx(m_Renderer, source, &src, nullptr, 0, nullptr,
                         static_cast<SDL_RendererFlip>(key.flip));
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(m_Renderer, target);
        SDL_RenderSetClipRect(m_Renderer, m_ClipOn ? &m_Clip : nullptr);
        SDL_SetTextureBlendMode(made, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        return made;
    }

    // Remembers a picture that has variants or was asked for one, to let them go in time.
    void Track(const Sprite& picture) {
        auto* cached = static_cast<CachedTexture*>(picture.RendererData());
        if (cached->variants.empty() && cached->asked.size() == 1)
            m_Tracked.push_back(
                std::static_pointer_cast<CachedTexture>(picture.SharedRendererData()));
    }

    void EndFrame() {
        ++m_Frame;
        const uint64_t since = m_Frame > kVariantFrames ? m_Frame - kVariantFrames : 0;
        std::erase_if(m_Tracked, [&](const std::weak_ptr<CachedTexture>& weak) {
            auto cached = weak.lock();
            if (!cached) return true;
            cached->DropVariantsBefore(since);
            return cached->variants.empty() && cached->asked.empty();
        });
    }

    SDL_Texture* TextureFor(const Sprite& picture) {
        auto* cached = static_cast<CachedTexture*>(picture.RendererData());
        if (cached && cached->owner == m_Renderer && !cached->alive.expired())
            return cached->texture;
        if (picture.Width() <= 0 || picture.Height() <= 0) return nullptr;
        // In the frame's own format: SDL's software blits between like formats are its fast ones.
        SDL_Texture* t = SDL_CreateTexture(m_Renderer, kFrameFormat, SDL_TEXTUREACCESS_STATIC,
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
        const int pitch = picture.Width() * 4;
        m_Converted.resize(picture.Pixels().size());
        SDL_ConvertPixels(picture.Width(), picture.Height(), SDL_PIXELFORMAT_RGBA32,
                          picture.Pixels().data(), pitch, kFrameFormat, m_Converted.data(), pitch);
        SDL_UpdateTexture(t, nullptr, m_Converted.data(), pitch);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // SDL's software filler samples triangles at the nearest texel, and its rectangle
        // blits stretch with blending only that way without a temporary surface per draw.
        SDL_SetTextureScaleMode(t, m_Software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        return t;
    }

    SDL_Renderer* m_Renderer;
    SDL_Surface* m_Surface;  // owned; null for a window
    bool m_UseTarget;
    SDL_Texture* m_Target = nullptr;
    SDL_Texture* m_Layer = nullptr;        // the open layer's picture, kept for the next one
    SDL_Texture* m_LayerParent = nullptr;  // what the layer is laid over (null: the surface)
    SDL_Rect m_LayerBox{};
    bool m_LayerOpen = false;
    std::vector<uint8_t> m_LayerPixels;  // what a software layer starts from
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    bool m_Software = false;           // SDL's own filler, with its integer limits
    std::vector<uint8_t> m_Converted;  // a picture's pixels on their way to a texture
    uint64_t m_Frame = 0;              // frames presented
    std::vector<std::weak_ptr<CachedTexture>> m_Tracked;  // pictures with variants
    SDL_Rect m_Clip{};
    bool m_ClipOn = false;
    std::vector<SDL_Vertex> m_Vertices;
    std::vector<SDL_Vertex> m_CutVertices;
    std::vector<int> m_CutIndices;
    bool m_GeometryErrorReported = false;
    bool m_OversizeReported = false;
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
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFrameFormat);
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
