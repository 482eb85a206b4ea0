#pragma once
// Hooks the UI into a World's frame: the Input stage lays out and delivers the frame's pointer
// events (before any per-frame update); the Draw stage lays out, draws every root Canvas in
// order to the renderer and presents. With no renderer set nothing is drawn. Laying out
// touches only the root canvases under which a change was counted since their last layout
// (GameObject::MarkChanged), so a frame in which nothing changed lays out nothing.

namespace tessaly {

class Renderer;
class World;

class UiSystem {
public:
    // Idempotent per World; the hooks die with the World.
    static void Install(World& world);
    // Not owned; nullptr stops drawing. The caller keeps it alive while it is set.
    static void SetRenderer(Renderer* renderer);
    static Renderer* GetRenderer();

    // Fits the root canvases to the screen and rebuilds the layouts of those changed since.
    static void UpdateLayout();
    // Draws one frame of every root canvas to renderer (clear included), without presenting.
    static void DrawFrame(Renderer& renderer);

    // Headless runs draw a frame only when something reads it (a screenshot): the Draw stage
    // then lays out but leaves drawing to EnsureFrameDrawn. Off (every frame drawn) by default.
    static void SetDrawOnDemand(bool on);
    // Draws and presents the current frame when this frame's Draw stage left it undrawn;
    // whoever reads the renderer's pixels calls this first.
    static void EnsureFrameDrawn();
    // True once the current frame has been drawn and presented (until the next frame's draw).
    static bool FrameDrawn();

    // For tests: a canvas with no change counted is laid out anyway (one pass in four), and an
    // error is logged when that moves anything (a change that some setter failed to count).
    static void SetLayoutCheck(bool on);
};

// Registers every UI component type and enum for templates.
void RegisterUiTypes();

}  // namespace tessaly
