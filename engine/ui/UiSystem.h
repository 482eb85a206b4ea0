#pragma once
// Hooks the UI into a World's frame: the Input stage lays out and delivers the frame's pointer
// events (before any per-frame update); the Draw stage lays out, draws every root Canvas in
// order to the renderer and presents. With no renderer set nothing is drawn.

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

    // Fits the root canvases to the screen and rebuilds every layout under them.
    static void UpdateLayout();
    // Draws one frame of every root canvas to renderer (clear included), without presenting.
    static void DrawFrame(Renderer& renderer);
};

// Registers every UI component type and enum for templates.
void RegisterUiTypes();

}  // namespace tessaly
