/*
 * Turns the pointer samples queued in Input into enter, exit, down, up, click, drag and drop calls
 * on objects. ProcessSample does a hit test for each sample, compares its pressed state with the
 * one before and runs PressBegan, Released or Dragging, while EnterAndExit keeps the hovered
 * object up to date. They share m_Pointer, the one record handed to the handlers, so the order in
 * which its fields are set and cleared decides what a handler sees.
 */
#include "engine/input/EventSystem.h"

#include "engine/core/World.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"

namespace tessaly {

EventSystem* EventSystem::Current() {
    World* w = World::Current();
    return w ? ui_detail::EventSystemOf(*w) : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    World* w = World::Current();
    if (!w) return {};
    // Hits are measured against laid-out rects, so the layout is brought up to date first;
    // ProcessSample uses the variant without this pass.
    UiSystem::UpdateLayout();
    return RaycastAllNoLayout(*w, screenPoint);
}

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) {
    out = RaycastAll(e.position);
}

std::vector<RaycastResult> EventSystem::RaycastAllNoLayout(World& world, Vector2 screenPoint) {
    std::vector<RaycastResult> out;
    ui_detail::CollectRaycastHits(world, screenPoint, out);
    return out;
}

bool EventSystem::IsPointerOverGameObject() const {
    return static_cast<bool>(m_Pointer.pointerCurrentRaycast.gameObject);
}

void EventSystem::ProcessFrame(World& world) {
    for (const PointerSample& s : Input::TakeSamples()) ProcessSample(world, s);
}

void EventSystem::ProcessSample(World& world, const PointerSample& sample) {
    PointerEventData& e = m_Pointer;
    e.button = 0;
    // The first sample has nothing before it, so its delta is zero instead of a jump from the
    // origin.
    e.delta = m_HasPosition ? sample.position - e.position : Vector2{0, 0};
    e.position = sample.position;
    m_HasPosition = true;
    e.used = false;

    std::vector<RaycastResult> hits = RaycastAllNoLayout(world, sample.position);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* current = e.pointerCurrentRaycast.gameObject.Get();

    // Edges are taken against the previous sample, not the previous frame, so a press and release
    // queued in one frame give both calls.
    bool began = sample.pressed && !m_Pressed;
    bool ended = !sample.pressed && m_Pressed;
    m_Pressed = sample.pressed;
    if (began) PressBegan(current);
    if (ended) Released(current);
    // On a release this comes after up, click and drop, whose handlers therefore still see the old
    // pointerEnter.
    EnterAndExit(current);
    if (sample.pressed && !began) Dragging();
}

void EventSystem::PressBegan(GameObject* current) {
    PointerEventData& e = m_Pointer;
    e.eligibleForClick = true;
    e.delta = {0, 0};
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    // Hover moves first, so an object that is reached and pressed in one sample gets its enter
    // before its down.
    EnterAndExit(current);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        current, e, &IPointerDownHandler::OnPointerDown);
    // With no down handler on the way up, the nearest click handler takes the press, so an object
    // that handles only clicks can still be clicked.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    double now = World::Current() ? World::Current()->RealTime() : 0;
    // Presses on the same object less than 0.3 real seconds apart add up: at 1.0, 1.2 and 1.4 the
    // counts are 1, 2 and 3, since clickTime moves with each press.
    if (pressed && m_LastPress == pressed && now - e.clickTime < 0.3)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;
    m_LastPress = pressed;

    e.pointerPress = pressed;
    e.rawPointerPress = current;
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    // Runs before any movement is judged, so the handler can still clear useDragThreshold for this
    // press.
    if (GameObject* drag = e.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, e, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Released(GameObject* current) {
    PointerEventData& e = m_Pointer;
    if (GameObject* press = e.pointerPress.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, e, &IPointerUpHandler::OnPointerUp);

    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    // Read again, since the up handler may have changed it.
    GameObject* press = e.pointerPress.Get();
    // The click handler found at the release must be the very object that took the press. If a
    // child took the down, a parent that handles clicks gets none.
    if (press && press == clickHandler && e.eligibleForClick && !e.dragging) {
        ExecuteEvents::Execute<IPointerClickHandler>(press, e,
                                                     &IPointerClickHandler::OnPointerClick);
    } else if (e.dragging) {
        // Whatever became of the drag's source, the drop lands where the pointer is.
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, e, &IDropHandler::OnDrop);
    }
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    // The drag fields are cleared only after OnEndDrag, so its handler still sees the drag it
    // ends.
    if (e.dragging)
        if (GameObject* drag = e.pointerDrag.Get())
            ExecuteEvents::Execute<IEndDragHandler>(drag, e, &IEndDragHandler::OnEndDrag);
    e.dragging = false;
    e.pointerDrag = nullptr;
}

void EventSystem::Dragging() {
    PointerEventData& e = m_Pointer;
    if (!e.IsPointerMoving()) return;
    GameObject* drag = e.pointerDrag.Get();
    // A drag cannot start without a target, but one already begun goes on when its source is gone,
    // so the release can still drop.
    if (!drag && !e.dragging) return;
    if (!e.dragging) {
        Vector2 d = e.position - e.pressPosition;
        // Squares are compared to spare the root: with a threshold of 10, a move of (6, 8) gives
        // 100 against 100 and counts as far.
        bool far =
            !e.useDragThreshold || d.x * d.x + d.y * d.y >= m_DragThreshold * m_DragThreshold;
        if (!far) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, e, &IBeginDragHandler::OnBeginDrag);
        e.dragging = true;
        e.eligibleForClick = false;  // a press that became a drag is no tap
    }
    // When the press and the drag belong to different objects, the pressed one gets its up now;
    // clearing pointerPress keeps Released from sending a second.
    if (GameObject* press = e.pointerPress.Get(); press && press != e.pointerDrag.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, e, &IPointerUpHandler::OnPointerUp);
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    if (GameObject* d = e.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(d, e, &IDragHandler::OnDrag);
}

void EventSystem::EnterAndExit(GameObject* current) {
    PointerEventData& e = m_Pointer;
    GameObject* old = e.pointerEnter.Get();
    if (old == current) return;
    // Exits up to the first ancestor both share; enters from there down to the new object.
    GameObject* common = nullptr;
    // Going from A/B to A/C finds A as the common ancestor, so only B exits and only C enters.
    // Without a common ancestor both whole chains are walked.
    for (GameObject* a = old; a && !common; a = a->Parent())
        for (GameObject* b = current; b; b = b->Parent())
            if (a == b) {
                common = a;
                break;
            }
    for (GameObject* a = old; a && a != common; a = a->Parent())
        ExecuteEvents::Execute<IPointerExitHandler>(a, e, &IPointerExitHandler::OnPointerExit);
    // Set between the two passes: exit handlers see the old object here, enter handlers the new
    // one.
    e.pointerEnter = current;
    std::vector<GameObject*> chain;
    for (GameObject* b = current; b && b != common; b = b->Parent()) chain.push_back(b);
    // The chain was gathered from the bottom up, so it is walked backwards to let parents enter
    // before their children.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        ExecuteEvents::Execute<IPointerEnterHandler>(*it, e, &IPointerEnterHandler::OnPointerEnter);
}

}  // namespace tessaly
