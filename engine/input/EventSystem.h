#pragma once
// Hit tests and the delivery of pointer events.
//
// A hit test lists every raycast target under a screen point, topmost first (drawing order
// reversed): graphics with their raycast flag on, enabled, on active objects, inside every
// rect mask above them, with no canvas group above them that stops blocking raycasts.
//
// Each pointer sample of a frame is delivered in the frame's Input stage: down on a press,
// then up and click (or, after a drag, drop) and end-drag on a release; begin-drag once the
// pointer moved the drag threshold from the press, drag while it moves. A click needs the
// release over the object that took the press and never follows a drag. The drop goes to the
// topmost object under the pointer at release (bubbling up to a handler), wherever the drag
// began and whether or not its source is still shown.

#include <vector>

#include "engine/input/EventInterfaces.h"
#include "engine/input/Input.h"

namespace tessaly {

class World;

class EventSystem {
public:
    static constexpr float kDefaultDragThreshold = 10;

    // The event system of the current world (made by UiSystem::Install); nullptr without one.
    static EventSystem* Current();

    // Lays out, then lists the hits under screenPoint, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    static void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out);
    // The hits without a layout pass first (the pass of this frame has run).
    static std::vector<RaycastResult> RaycastAllNoLayout(World& world, Vector2 screenPoint);

    // Whether the pointer is over any raycast target.
    bool IsPointerOverGameObject() const;

    float PixelDragThreshold() const { return m_DragThreshold; }
    void SetPixelDragThreshold(float px) { m_DragThreshold = px < 0 ? 0 : px; }

    // The state of the primary pointer's events.
    const PointerEventData& Pointer() const { return m_Pointer; }

    // Delivers every sample fed to Input since the last frame (the Input stage).
    void ProcessFrame(World& world);
    void ProcessSample(World& world, const PointerSample& sample);

private:
    void PressBegan(GameObject* current);
    void Released(GameObject* current);
    void Dragging();
    void EnterAndExit(GameObject* current);

    PointerEventData m_Pointer;
    bool m_Pressed = false;
    bool m_HasPosition = false;
    float m_DragThreshold = kDefaultDragThreshold;
    Ref<GameObject> m_LastPress;
};

}  // namespace tessaly
