#pragma once
// A picture: decoded RGBA pixels with an optional nine-slice border and a pivot.
// The renderer makes and caches its texture; the pixels stay for hit tests and screenshots.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace tessaly {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite final : public Asset {
public:
    static constexpr std::string_view kKind = "picture";
    std::string_view Kind() const override { return kKind; }

    // The most pixels a decoded picture may have, and the longest side.
    static constexpr int64_t kMaxPixels = int64_t{16} << 20;
    static constexpr int kMaxSide = 16384;

    // Decodes a PNG or JPEG; nullptr and a logged error when it cannot. The bytes' structure
    // and declared size are checked before the decoder sees them.
    static std::shared_ptr<Sprite> FromImageBytes(const std::string& name, const void* data,
                                                  size_t size);
    // Whether the bytes are a whole PNG (every chunk inside the bytes, IHDR first, IEND last)
    // or a JPEG whose frame header lies inside them, within the size limits; the declared size
    // in width and height, else false and the reason.
    static bool CheckImageBytes(const uint8_t* data, size_t size, int& width, int& height,
                                std::string& error);
    static std::shared_ptr<Sprite> FromPixels(const std::string& name, int width, int height,
                                              std::vector<uint8_t> rgba);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    Vector2 Size() const { return {static_cast<float>(m_Width), static_cast<float>(m_Height)}; }
    // Row-major RGBA, the top row first.
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }

    SpriteBorder Border() const { return m_Border; }
    void SetBorder(SpriteBorder b) { m_Border = b; }
    // Fractions of the picture: (0.5, 0.5) is the centre.
    Vector2 Pivot() const { return m_Pivot; }
    void SetPivot(Vector2 p) { m_Pivot = p; }

    // Whether every pixel is fully opaque, so nothing under the picture can show through it.
    // Worked out on first use.
    bool IsOpaque() const;

    // The renderer's cached texture of this picture, owned by the renderer.
    void* RendererData() const { return m_RendererData.get(); }
    const std::shared_ptr<void>& SharedRendererData() const { return m_RendererData; }
    void SetRendererData(std::shared_ptr<void> data) const { m_RendererData = std::move(data); }

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Pixels;
    SpriteBorder m_Border;
    Vector2 m_Pivot{0.5f, 0.5f};
    mutable std::shared_ptr<void> m_RendererData;
    mutable int m_Opaque = -1;  // -1 until worked out
};

}  // namespace tessaly
