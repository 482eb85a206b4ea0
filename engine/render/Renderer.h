#pragma once
// What the UI pass draws with: axis-aligned rectangles and textured triangles in screen pixels,
// a clip rectangle, layers that fade as one picture, and read-back for screenshots. Screen space
// here has its origin at the bottom-left and y up; the backends flip to their own rows.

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

// A rectangle along the screen's axes in one colour, showing a picture stretched over it (or
// the colour alone). The picture fractions are those at its top-left and bottom-right corners,
// so a mirrored picture has them the other way round.
struct UiRect {
    Rect screen;  // screen pixels, y up
    Vector2 uvTopLeft{0, 0};
    Vector2 uvBottomRight{1, 1};
    Color color;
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
    // One rectangle; a null picture fills it with its colour. This one sends it as the two
    // triangles a quad of the UI mesh is made of; backends draw it as a rectangle.
    virtual void DrawRect(const Sprite* picture, const UiRect& rect);
    // A layer: what is drawn until EndLayer goes to a clear picture of its own, which EndLayer
    // then lays over what was there at alpha, so overlapping pieces fade as one picture. Only
    // the pixels inside box (screen pixels, y up) are kept. False when this renderer has no
    // layers (or one is open already): the caller then draws with the alpha itself.
    virtual bool BeginLayer(const Rect& box);
    virtual void EndLayer(float alpha);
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

// Passes everything on to another renderer; an overlay or a counter overrides what it adds to.
class ForwardingRenderer : public Renderer {
public:
    explicit ForwardingRenderer(Renderer& inner) : m_Inner(inner) {
        SetClearColor(inner.ClearColor());
    }
    explicit ForwardingRenderer(std::unique_ptr<Renderer> inner)
        : m_Owned(std::move(inner)), m_Inner(*m_Owned) {
        SetClearColor(m_Inner.ClearColor());
    }

    int Width() const override { return m_Inner.Width(); }
    int Height() const override { return m_Inner.Height(); }
    void Clear(Color color) override { m_Inner.Clear(color); }
    void SetClip(const Rect* screenRect) override { m_Inner.SetClip(screenRect); }
    void DrawTriangles(const Sprite* picture, const UiVertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override {
        m_Inner.DrawTriangles(picture, vertices, vertexCount, indices, indexCount);
    }
    void DrawRect(const Sprite* picture, const UiRect& rect) override {
        m_Inner.DrawRect(picture, rect);
    }
    bool BeginLayer(const Rect& box) override { return m_Inner.BeginLayer(box); }
    void EndLayer(float alpha) override { m_Inner.EndLayer(alpha); }
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override {
        return m_Inner.ReadPixels(rgba, width, height);
    }
    void Present() override { m_Inner.Present(); }

protected:
    Renderer& Inner() { return m_Inner; }

private:
    std::unique_ptr<Renderer> m_Owned;  // null when the inner renderer is someone else's
    Renderer& m_Inner;
};

// SDL's renderer on a window: accelerated when it can be, else software. nullptr (and a logged
// error) when neither can be made.
std::unique_ptr<Renderer> CreateWindowRenderer(SDL_Window* window);
// SDL's software renderer into a surface of its own; needs no display.
std::unique_ptr<Renderer> CreateOffscreenRenderer(int width, int height);

}  // namespace tessaly
