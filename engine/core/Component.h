#pragma once
// A behaviour attached to a GameObject.
//
// Lifecycle, in order: Awake (once, when its object is first active), OnEnable (each time it
// becomes active and enabled), Start (once, before its first Update), Update (each frame while
// active and enabled), OnDisable, OnDestroy (once, in the end-of-frame sweep that deletes it).

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace tessaly {

class GameObject;
class RectTransform;
class Routine;
class World;
using RoutineId = uint64_t;

class Component : public Object {
public:
    using Super = void;
    static const char* StaticTypeName() { return "Component"; }
    virtual const TypeInfo* GetType() const { return TypeOf<Component>(); }

    Component() = default;
    ~Component() override;

    GameObject* GetGameObject() const { return m_GameObject; }
    RectTransform& Transform() const;
    const std::string& Name() const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this component: it runs at once up to its first wait and
    // stops, never to resume, when this component is destroyed or its object is deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Deferred to the end of the frame.
    static void Destroy(Component* component);
    bool IsMarkedForDestroy() const { return m_MarkedForDestroy; }

    template <class T>
    T* GetComponent() const;

    // Bits saying what this component is to the systems that walk the object tree, so a walk
    // tries no cast on the components that are none of its kinds. Each system defines the bits
    // of its own types (the UI's: engine/ui/UiRoles.h). Fixed for a type; 0 for most.
    virtual uint32_t SystemRoles() const { return 0; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Whether the world should call Update on this component at all (Start runs either way).
    virtual bool WantsUpdate() const { return true; }

    // Sets a field that can move, resize or lay out what its object shows, counting a change
    // on the object (GameObject::MarkChanged).
    template <class T>
    void ChangeField(T& field, std::type_identity_t<T> value);

private:
    friend class GameObject;
    friend class World;

    void DeliverActivation();    // Awake and OnEnable as the current state asks
    void DeliverDeactivation();  // OnDisable when OnEnable was delivered

    GameObject* m_GameObject = nullptr;  // the owner; always outlives this component
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnableDelivered = false;
    bool m_MarkedForDestroy = false;
    bool m_DestroyDelivered = false;
    bool m_WantsUpdate = true;
    size_t m_WorldSlot = SIZE_MAX;
};

}  // namespace tessaly

// GetComponent's body needs the whole GameObject; bring it along wherever a component is used.
#include "engine/core/GameObject.h"
