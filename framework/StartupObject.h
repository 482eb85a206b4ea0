#pragma once
// The start-up object: the one top-level object "GameManager" that carries the managers.
// Managers that are components add themselves to it on first use and live as long as it does.

#include "engine/core/GameObject.h"

namespace tessaly {

// The start-up object of the current world, made on first use.
GameObject& StartupObject();

// The single instance of a manager component: the one the handle names, else the one already
// on the start-up object, else a new one added there.
template <class T>
T* ManagerInstance(Ref<T>& slot) {
    if (T* t = slot.Get()) return t;
    GameObject& host = StartupObject();
    T* t = host.GetComponent<T>();
    if (!t) t = host.AddComponent<T>();
    slot = t;
    return t;
}

}  // namespace tessaly
