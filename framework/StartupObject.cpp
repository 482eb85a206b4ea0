/*
 * Looks for "GameManager" under the current world's scene root and creates it when none is found.
 */
#include "framework/StartupObject.h"

#include "engine/core/World.h"

namespace tessaly {

GameObject& StartupObject() {
    World* world = World::Current();
    if (GameObject* found = world->SceneRoot().FindChild("GameManager")) return *found;
    return *GameObject::Create("GameManager");
}

}  // namespace tessaly
