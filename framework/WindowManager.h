#pragma once
// Windows by name: each is made once, on its first OpenWindow, from the template named like its
// WindowName member, placed in the UI root's panel of its depth, and lives until the process
// ends. Closing only hides it.

#include <map>

#include "engine/core/Component.h"
#include "framework/WindowBase.h"
#include "framework/WindowName.h"

namespace tessaly {

class WindowManager : public Component {
    TESSALY_COMPONENT(WindowManager, Component)

public:
    // The manager, added to the start-up object on first use.
    static WindowManager* Instance();

    // Start-up calls it once; there is nothing to prepare.
    void Init() {}

    // Makes the window on first use (Init once), then OnOpen on every call. nullptr when its
    // template is missing or has no window of that class.
    template <class T>
    T* OpenWindow(WindowName name) {
        return dynamic_cast<T*>(OpenWindowBase(name));
    }
    // The window, closed or not; nullptr when it was never opened.
    template <class T>
    T* GetWindow(WindowName name) const {
        return dynamic_cast<T*>(GetWindowBase(name));
    }
    // OnClose of the window when it was ever opened.
    void CloseWindow(WindowName name);

    WindowBase* OpenWindowBase(WindowName name);
    WindowBase* GetWindowBase(WindowName name) const;

    std::map<WindowName, Ref<WindowBase>> m_WindowDic;

protected:
    bool WantsUpdate() const override { return false; }

private:
    WindowBase* CreateWindow(WindowName name);
    static Ref<WindowManager> m_Instance;
};

}  // namespace tessaly
