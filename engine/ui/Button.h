#pragma once
// Controls the pointer can press. A Selectable is interactable when its own flag and every
// canvas group above it allow; a ColorTint transition tints its target graphic by state.
// A Button runs its template bindings (m_OnClick) and then its runtime listeners (onClick)
// on a click; RemoveAllListeners touches only the runtime ones.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace tessaly {

// SpriteSwap and Animation are accepted in templates and act as None.
enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::Bytes(245, 245, 245);
    Color pressedColor = Color::Bytes(200, 200, 200);
    Color selectedColor = Color::Bytes(245, 245, 245);
    Color disabledColor = Color::Bytes(200, 200, 200, 128);
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    static void Describe(TypeBuilder<ColorBlock>& t);
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
    TESSALY_COMPONENT(Selectable, Component)

public:
    static void Describe(TypeBuilder<Selectable>& t);

    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool on) { m_Interactable = on; }
    // The own flag, enabled, and the canvas groups above.
    bool IsInteractable() const;
    bool IsPressed() const { return m_Pressed; }

    Transition GetTransition() const { return m_Transition; }
    void SetTransition(Transition t) { m_Transition = t; }
    ColorBlock& Colors() { return m_Colors; }
    void SetColors(const ColorBlock& c) { m_Colors = c; }
    // The tinted graphic: the set one, else the first graphic on this object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g) { m_TargetGraphic = g; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    void Update() override { ApplyTint(); }
    void ApplyTint();

    bool m_Interactable = true;
    Transition m_Transition = Transition::None;
    ColorBlock m_Colors;
    Ref<Graphic> m_TargetGraphic;
    bool m_Pressed = false;
};

class Button : public Selectable, public IPointerClickHandler {
    TESSALY_COMPONENT(Button, Selectable)

public:
    static void Describe(TypeBuilder<Button>& t);

    UiEvent<> onClick;                      // runtime listeners
    std::vector<PersistentCall> m_OnClick;  // the template's bindings

    // A click as the pointer makes it: nothing unless active, enabled and interactable.
    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace tessaly
