#pragma once
// Window names and window layers, shared by the window base and the window manager.

#include <string_view>

namespace tessaly {

// The member's name is the window's template name in the pack prefabs and the name of the
// window class on that template.
enum class WindowName {
    Window_Game = 1,
    Window_Setting = 2,
    Window_Result = 3,
    Window_CW = 4,
    Window_Bag = 5,
    Window_Hint = 6,
    Window_Pause = 7,
    Window_Top = 8,
    SystemButton = 9,
};
// "Window_Game", ...; "" for a value outside the enumeration.
std::string_view WindowNameText(WindowName name);

// Index into the UI root's window panels; later panels draw over earlier ones.
enum class Depth { Down = 0, Mid = 1, Top = 2 };

// Registers both enumerations for templates.
void RegisterWindowEnums();

}  // namespace tessaly
