/*
 * Turns pointer presses into a tint on the target graphic, and clicks into calls. The down and up
 * handlers set m_Pressed, and ApplyTint picks a colour from that flag and from IsInteractable.
 * Button::Press checks the button's state, then runs the template bindings and the runtime
 * listeners.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace tessaly {

void ColorBlock::Describe(TypeBuilder<ColorBlock>& t) {
    t.Field("m_NormalColor", &ColorBlock::normalColor)
        .Field("m_HighlightedColor", &ColorBlock::highlightedColor)
        .Field("m_PressedColor", &ColorBlock::pressedColor)
        .Field("m_SelectedColor", &ColorBlock::selectedColor)
        .Field("m_DisabledColor", &ColorBlock::disabledColor)
        .Field("m_ColorMultiplier", &ColorBlock::colorMultiplier)
        .Field("m_FadeDuration", &ColorBlock::fadeDuration);
}

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.Field("m_Interactable", &Selectable::m_Interactable)
        .Field("m_Transition", &Selectable::m_Transition)
        .Field("m_Colors", &Selectable::m_Colors)
        .Field("m_TargetGraphic", &Selectable::m_TargetGraphic);
}

bool Selectable::IsInteractable() const {
    // Asked afresh on each call, with no cached result, so a change to a canvas group above counts
    // from the next call on.
    return m_Interactable && Enabled() && CanvasGroup::InteractableAt(GetGameObject());
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = m_TargetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    m_Pressed = true;
    ApplyTint();
}

// Unlike a press, a release is not held back by IsInteractable, so a control switched off while
// held still leaves the pressed state.
void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != 0) return;
    m_Pressed = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    m_Pressed = false;
    // The tint multiplies the graphic's own colour, so white gives that colour back unchanged.
    if (m_Transition == Transition::ColorTint)
        if (Graphic* g = TargetGraphic()) g->SetTintColor(Color::White());
}

void Selectable::ApplyTint() {
    if (m_Transition != Transition::ColorTint) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    // Disabled is tested first and wins over pressed.
    Color c = !IsInteractable() ? m_Colors.disabledColor
              : m_Pressed       ? m_Colors.pressedColor
                                : m_Colors.normalColor;
    float k = m_Colors.colorMultiplier;
    // The multiplier scales alpha too. With a multiplier of 2, a channel of 0.4 becomes 0.8, and
    // one of 0.7 is cut from 1.4 to 1.
    g->SetTintColor({math::Clamp01(c.r * k), math::Clamp01(c.g * k), math::Clamp01(c.b * k),
                     math::Clamp01(c.a * k)});
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("m_OnClick", &Button::m_OnClick).Method("Press", &Button::Press);
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    std::vector<PersistentCall> calls = m_OnClick;  // a binding may change the list
    // The state was checked once above, so a binding that disables the button does not stop the
    // calls after it.
    for (const PersistentCall& call : calls) call.Invoke();
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Press();
}

}  // namespace tessaly
