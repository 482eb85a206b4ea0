#pragma once
// Alpha and input switches for a whole subtree. Groups multiply down the tree until one
// ignores its parents' groups; a composited one fades its subtree as one picture.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRoles.h"

namespace tessaly {

class GameObject;

class CanvasGroup : public Component {
    TESSALY_COMPONENT(CanvasGroup, Component)

public:
    static void Describe(TypeBuilder<CanvasGroup>& t);
    uint32_t SystemRoles() const override { return ui_roles::kCanvasGroup; }

    float Alpha() const { return m_Alpha; }
    void SetAlpha(float a) { ChangeField(m_Alpha, math::Clamp01(a)); }
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool on) { m_Interactable = on; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_BlocksRaycasts = on; }
    bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { ChangeField(m_IgnoreParentGroups, on); }

    // A composited group fades its subtree as one picture: drawn whole, then laid over what is
    // under it at the group's alpha, so its pieces (a figure's face under its eyes) do not show
    // through each other.
    bool Composited() const { return m_Composited; }
    void SetComposited(bool on) { ChangeField(m_Composited, on); }

    // What the enabled groups on object and above it make of it.
    static float AlphaAt(const GameObject* object);
    static bool InteractableAt(const GameObject* object);
    static bool BlocksRaycastsAt(const GameObject* object);

protected:
    bool WantsUpdate() const override { return false; }

    float m_Alpha = 1;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
    bool m_Composited = false;
};

}  // namespace tessaly
