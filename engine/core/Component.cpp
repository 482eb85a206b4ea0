/*
 * Turns the enabled and active state into lifecycle callbacks, and passes routines and destruction
 * on to the owning object's world. SetEnabled here and the activity changes in GameObject both go
 * through the two Deliver methods, whose flags keep Awake to one call and pair each OnDisable with
 * an earlier OnEnable. While the world suspends activation, SetEnabled records the flag and
 * delivers nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"

namespace tessaly {

Component::~Component() = default;

RectTransform& Component::Transform() const { return m_GameObject->Transform(); }

const std::string& Component::Name() const { return m_GameObject->Name(); }

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && m_GameObject && m_GameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    if (m_GameObject) m_GameObject->MarkChanged();
    if (!m_GameObject || m_GameObject->GetWorld().ActivationSuspended()) return;
    if (enabled)
        DeliverActivation();
    else
        DeliverDeactivation();
}

void Component::DeliverActivation() {
    if (m_DestroyDelivered || !m_GameObject->ActiveInHierarchy()) return;
    if (!m_Awoken) {
        // Set before the call, so an Awake that disables and re-enables this component does not
        // enter Awake again.
        m_Awoken = true;
        Awake();
    }
    // Awake may have turned this or its object off.
    if (m_Enabled && !m_EnableDelivered && m_GameObject->ActiveInHierarchy()) {
        m_EnableDelivered = true;
        OnEnable();
    }
}

void Component::DeliverDeactivation() {
    // A component whose OnEnable never ran has nothing to undo, so it gets no OnDisable.
    if (m_EnableDelivered) {
        m_EnableDelivered = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    return m_GameObject->GetWorld().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) { m_GameObject->GetWorld().Routines().Stop(id); }

void Component::StopAllRoutines() { m_GameObject->GetWorld().Routines().StopAllOf(this); }

void Component::Destroy(Component* component) {
    if (!component || component->m_MarkedForDestroy) return;
    if (dynamic_cast<RectTransform*>(component)) return;  // goes only with its object
    component->m_MarkedForDestroy = true;
    component->m_GameObject->MarkChanged();
    component->m_GameObject->GetWorld().MarkForDestroy(component);
}

}  // namespace tessaly
