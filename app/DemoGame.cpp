/*
 * Builds a small scene in code: a dark background, a coloured panel and a title inside it, under
 * one canvas. After that the only moving part is DemoPanel, which looks at the mouse in Update
 * and, on a press inside the panel's rectangle, gives the Image on the same object the other panel
 * colour.
 */
#include "app/DemoGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tessaly {
namespace {

constexpr Color kPanelColours[] = {Color::Bytes(46, 110, 160), Color::Bytes(200, 90, 60)};

// Polls the pointer rather than using the UI events, so it shows the raw pointer road.
class DemoPanel final : public Component {
    TESSALY_COMPONENT(DemoPanel, Component)

protected:
    void Update() override {
        if (!Input::GetMouseButtonDown(0)) return;
        Vector3 screen(Input::MousePosition());
        // Without a main camera, the screen position serves as the world position unchanged.
        Vector3 world = Camera::Main() ? Camera::Main()->ScreenToWorldPoint(screen) : screen;
        Vector2 local = Transform().InverseTransformPoint(world.XY());
        Rect r = Transform().GetRect();
        if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax())
            return;
        // Swaps 0 and 1, so the index stays within the two-entry colour table.
        m_Colour = 1 - m_Colour;
        if (auto* image = GetComponent<Image>()) image->SetColor(kPanelColours[m_Colour]);
    }

private:
    int m_Colour = 0;
};

}  // namespace

void DemoGameEntry(World&) {
    GameObject* root = GameObject::Create("Demo");
    root->AddComponent<Canvas>();

    GameObject* background = GameObject::Create("Background", root);
    // Anchors at the parent's opposite corners with a zero size delta keep this rectangle equal to
    // the parent's.
    background->Transform().SetAnchors({0, 0}, {1, 1});
    background->Transform().SetSizeDelta({0, 0});
    background->AddComponent<Image>()->SetColor(Color::Bytes(24, 24, 32));

    GameObject* panel = GameObject::Create("Panel", root);
    panel->Transform().SetSizeDelta({300, 200});
    // Has to be entry 0, where m_Colour starts, or the first press would show no change.
    panel->AddComponent<Image>()->SetColor(kPanelColours[0]);
    panel->AddComponent<DemoPanel>();

    GameObject* title = GameObject::Create("Title", panel);
    title->Transform().SetAnchors({0, 0}, {1, 1});
    title->Transform().SetSizeDelta({0, 0});
    Text* text = title->AddComponent<Text>();
    text->SetText("Tessaly");
    text->SetFontSize(64);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color::White());
}

}  // namespace tessaly
