#pragma once
// Internals shared by the UI pass and the event system; not for game code.

#include <vector>

#include "engine/input/EventInterfaces.h"

namespace tessaly {

class EventSystem;
class World;

namespace ui_detail {
// The hits under a screen point, topmost first, on the layout as it stands.
void CollectRaycastHits(World& world, Vector2 screenPoint, std::vector<RaycastResult>& out);
// The event system UiSystem::Install made for world; nullptr when not installed.
EventSystem* EventSystemOf(World& world);
}  // namespace ui_detail

}  // namespace tessaly
