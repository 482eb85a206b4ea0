/*
 * Creates windows on demand and keeps them for reuse. OpenWindowBase looks the name up, has
 * CreateWindow build a missing window from its template, and then calls OnOpen; CloseWindow only
 * reaches windows the map already holds. The text from WindowNameText serves both as template name
 * and as registered enum name, so renaming a template means changing it there too.
 */
#include "framework/WindowManager.h"

#include <string>

#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Template.h"
#include "framework/AssetBundleManager.h"
#include "framework/StartupObject.h"
#include "framework/UIRoot.h"

namespace tessaly {

Ref<WindowManager> WindowManager::m_Instance;

std::string_view WindowNameText(WindowName name) {
    switch (name) {
        case WindowName::Window_Game:
            return "Window_Game";
        case WindowName::Window_Setting:
            return "Window_Setting";
        case WindowName::Window_Result:
            return "Window_Result";
        case WindowName::Window_CW:
            return "Window_CW";
        case WindowName::Window_Bag:
            return "Window_Bag";
        case WindowName::Window_Hint:
            return "Window_Hint";
        case WindowName::Window_Pause:
            return "Window_Pause";
        case WindowName::Window_Top:
            return "Window_Top";
        case WindowName::SystemButton:
            return "SystemButton";
    }
    return {};
}

void RegisterWindowEnums() {
    std::vector<std::pair<std::string, int>> names;
    // Covers the WindowName values 1 to 9. A new member needs this bound and WindowNameText
    // extended, or templates cannot refer to it by name.
    for (int i = 1; i <= 9; ++i)
        names.emplace_back(std::string(WindowNameText(static_cast<WindowName>(i))), i);
    RegisterEnum<WindowName>(std::move(names));
    RegisterEnum<Depth>({{"Down", 0}, {"Mid", 1}, {"Top", 2}});
}

WindowManager* WindowManager::Instance() {
    return ManagerInstance(m_Instance);
}

// An entry whose Ref gives null counts as never opened, so the next open builds the window again
// and replaces the entry.
WindowBase* WindowManager::GetWindowBase(WindowName name) const {
    auto it = m_WindowDic.find(name);
    return it != m_WindowDic.end() ? it->second.Get() : nullptr;
}

// A failure returns before the map is touched, so the next open tries again.
WindowBase* WindowManager::CreateWindow(WindowName name) {
    std::string templateName(WindowNameText(name));
    AssetBundleManager* packs = AssetBundleManager::Instance();
    auto asset = packs->LoadAsset<TemplateAsset>(AssetBundleNames::prefabs, templateName);
    if (!asset) {
        Log::Error("WindowManager: no template \"" + templateName + "\" in the pack prefabs");
        return nullptr;
    }
    GameObject* object = Templates::Instantiate(asset->document, templateName);
    if (!object) return nullptr;
    auto* window = object->GetComponent<WindowBase>();
    if (!window) {
        Log::Error("WindowManager: the template \"" + templateName + "\" holds no window");
        GameObject::Destroy(object);
        return nullptr;
    }
    UIRoot* root = UIRoot::Instance();
    // The depth is the panel index, Mid giving 1. A missing root or panel is logged, but the
    // window is still registered and returned.
    size_t depth = static_cast<size_t>(window->m_Depth);
    if (root && depth < root->m_WindowPanels.size() && root->m_WindowPanels[depth])
        object->SetParent(root->m_WindowPanels[depth]->GetGameObject(), false);
    else
        Log::Error("WindowManager: no window panel " + std::to_string(depth) + " for " +
                   templateName);
    // The map entry and the name are set before Init, so code run from Init can already find this
    // window by name.
    m_WindowDic[name] = window;
    window->m_WindowName = name;
    window->Init();
    return window;
}

WindowBase* WindowManager::OpenWindowBase(WindowName name) {
    WindowBase* window = GetWindowBase(name);
    if (!window) window = CreateWindow(name);
    if (!window) return nullptr;
    window->OnOpen();
    return window;
}

void WindowManager::CloseWindow(WindowName name) {
    if (WindowBase* window = GetWindowBase(name)) window->OnClose();
}

}  // namespace tessaly
