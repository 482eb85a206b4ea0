#pragma once
// Small builders for UI tests: a world with the UI installed and objects placed on a canvas.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace tessaly::testing {

class UiWorld {
public:
    // A screen of width x height pixels; the canvas has no scaler (one unit to a pixel)
    // unless referenceResolution is given, then it matches width.
    explicit UiWorld(int width = 750, int height = 1334, Vector2 referenceResolution = {0, 0}) {
        RegisterUiTypes();
        Screen::Set(width, height, 326);
        Input::Reset();
        UiSystem::Install(world);
        canvasObject = GameObject::Create("Canvas");
        if (referenceResolution.x > 0) {
            auto* scaler = canvasObject->AddComponent<CanvasScaler>();
            scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
            scaler->SetReferenceResolution(referenceResolution);
            scaler->SetMatchWidthOrHeight(0);
        }
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->FitToScreen();
    }
    ~UiWorld() { Input::Reset(); }

    // An object of the given size, its centre at pos from its parent's centre.
    GameObject* Make(const std::string& name, GameObject* parent, Vector2 size,
                     Vector2 pos = {0, 0}) {
        GameObject* go = GameObject::Create(name, parent ? parent : canvasObject);
        go->Transform().SetSizeDelta(size);
        go->Transform().SetAnchoredPosition(pos);
        return go;
    }
    Image* MakeImage(const std::string& name, GameObject* parent, Vector2 size,
                     Vector2 pos = {0, 0}) {
        return Make(name, parent, size, pos)->AddComponent<Image>();
    }

    // Screen point of a canvas point measured from the canvas centre (no scaler).
    Vector2 Screen(Vector2 fromCentre) const {
        return {static_cast<float>(Screen::Width()) / 2 + fromCentre.x,
                static_cast<float>(Screen::Height()) / 2 + fromCentre.y};
    }

    void Frame() { world.Step(1.0 / 60); }
    void Feed(Vector2 screen, bool pressed) {
        Input::FeedPointer(screen, pressed);
        Frame();
    }

    World world;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace tessaly::testing
