#pragma once
// What the UI pass draws with: textured triangles in screen pixels, a clip rectangle, and
// read-back for screenshots. Screen space here has its origin at the bottom-left and y up;
// the backends flip to their own rows.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Window;

namespace tessaly {

class Sprite;

struct UiVertex {
    Vector2 position;  // screen pixels, y up
    Color color;
    Vector2 uv;  // picture fractions, (0, 0) the top-left pixel
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // The size of what this renderer draws to, in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void Clear(Color color) = 0;
    // Later drawing is cut to this rectangle (screen pixels, y up); nullptr lifts the cut.
    virtual void SetClip(const Rect* screenRect) = 0;
    // Triangles by index; a null picture fills with the vertex colours alone.
    virtual void DrawTriangles(const Sprite* picture, const UiVertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    // The pixels drawn so far this frame, RGBA, the top row first.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // Shows the frame (the window) or ends it (offscreen).
    virtual void Present() = 0;

    // The colour the UI pass clears each frame to.
    Color ClearColor() const { return m_ClearColor; }
    void SetClearColor(Color c) { m_ClearColor = c; }

private:
    Color m_ClearColor = Color::Black();
};

// SDL's renderer on a window: accelerated when it can be, else software. nullptr (and a logged
// error) when neither can be made.
std::unique_ptr<Renderer> CreateWindowRenderer(SDL_Window* window);
// SDL's software renderer into a surface of its own; needs no display.
std::unique_ptr<Renderer> CreateOffscreenRenderer(int width, int height);

}  // namespace tessaly
