/*
 * Keeps one pointer's state in a static that all calls share. FeedPointer records each sample as
 * flags and position for polling, and also in a queue that TakeSamples hands over; EndFrame clears
 * the flags but leaves the queue.
 */
#include "engine/input/Input.h"

namespace tessaly {
namespace {
struct PointerState {
    Vector2 position;
    bool pressed = false;
    bool down = false;  // pressed in this frame
    bool up = false;    // released in this frame
    std::vector<PointerSample> pending;
};
PointerState& State() {
    static PointerState state;
    return state;
}
}  // namespace

void Input::FeedPointer(Vector2 screenPos, bool pressed) {
    PointerState& s = State();
    // Both flags can be set in one frame, when a press and its release are fed before EndFrame.
    if (pressed && !s.pressed) s.down = true;
    if (!pressed && s.pressed) s.up = true;
    s.pressed = pressed;
    s.position = screenPos;
    s.pending.push_back({screenPos, pressed});
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().down;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().up;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && State().pressed;
}
Vector2 Input::MousePosition() {
    return State().position;
}

std::vector<PointerSample> Input::TakeSamples() {
    std::vector<PointerSample> out;
    // The swap empties the queue, so no sample is handed out twice.
    out.swap(State().pending);
    return out;
}

void Input::EndFrame() {
    State().down = false;
    State().up = false;
}

void Input::Reset() {
    State() = PointerState{};
}

}  // namespace tessaly
