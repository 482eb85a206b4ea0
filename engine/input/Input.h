#pragma once
// Polling of the primary pointer, in screen pixels with the origin at the bottom-left, y up.
//
// The player feeds the pointer once per frame before World::Step; pressed and released in
// this frame come from the change against the previous feed. Feeds made between two frames
// are all kept, in order, for the event system, so a quick tap inside one frame still counts.

#include <vector>

#include "engine/core/Math.h"

namespace tessaly {

struct PointerSample {
    Vector2 position;
    bool pressed = false;
};

class Input {
public:
    static void FeedPointer(Vector2 screenPos, bool pressed);

    // Button 0 is the primary pointer; no other button exists here.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static Vector2 MousePosition();

    // --- for the event system and the frame loop ---
    // The samples fed since the last call, oldest first.
    static std::vector<PointerSample> TakeSamples();
    // Clears the pressed/released-this-frame flags (the end of every frame).
    static void EndFrame();
    // Back to a released pointer at the origin with nothing pending (tests).
    static void Reset();
};

}  // namespace tessaly
