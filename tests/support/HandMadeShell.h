#pragma once
// A UI root and windows made in code rather than from their templates, for widget and screen
// tests that set only the fields they look at.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/UIRoot.h"
#include "framework/WindowManager.h"

namespace tessaly::testing {

struct HandMadeRoot {
    UIRoot* uiRoot = nullptr;
    GameObject* panel = nullptr;  // a full-screen panel for the windows
};

// A 750x1334 canvas with the UI root, a window panel and a clear loading mask that catches no
// input. The caller sets any further fields and then calls the root's Init.
inline HandMadeRoot MakeHandMadeRoot() {
    GameObject* root = GameObject::Create("UIRoot");
    root->AddComponent<Canvas>();
    root->Transform().SetSizeDelta({750, 1334});
    HandMadeRoot made;
    made.uiRoot = root->AddComponent<UIRoot>();
    made.panel = GameObject::Create("Panel", root);
    made.panel->Transform().SetAnchors({0, 0}, {1, 1});
    made.panel->Transform().SetSizeDelta({0, 0});
    GameObject* mask = GameObject::Create("LoadingBG", root);
    mask->Transform().SetAnchors({0, 0}, {1, 1});
    mask->Transform().SetSizeDelta({0, 0});
    auto* maskImage = mask->AddComponent<Image>();
    maskImage->SetColor(Color::Clear());
    maskImage->SetRaycastTarget(false);
    made.uiRoot->m_LoadingBG = maskImage;
    return made;
}

// A full-screen window of class T under parent, known to the window manager by name.
template <class T>
T* AddHandMadeWindow(WindowName name, GameObject* parent) {
    GameObject* go = GameObject::Create("Window" + std::to_string(static_cast<int>(name)), parent);
    go->Transform().SetAnchors({0, 0}, {1, 1});
    go->Transform().SetSizeDelta({0, 0});
    T* window = go->AddComponent<T>();
    window->m_WindowName = name;
    WindowManager::Instance()->m_WindowDic[name] = window;
    return window;
}

}  // namespace tessaly::testing
