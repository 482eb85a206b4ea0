#pragma once
// The UI's bits of Component::SystemRoles, and the casts they allow: the UI passes walk every
// object of a canvas each time they run, and most components on them are none of these kinds.

#include <cstdint>
#include <type_traits>

#include "engine/core/Component.h"

namespace tessaly {

class CanvasGroup;
class Graphic;
class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;
class RectMask2D;

namespace ui_roles {
inline constexpr uint32_t kGraphic = 1u << 0;
inline constexpr uint32_t kCanvasGroup = 1u << 1;
inline constexpr uint32_t kRectMask = 1u << 2;
inline constexpr uint32_t kLayoutElement = 1u << 3;
inline constexpr uint32_t kLayoutController = 1u << 4;
inline constexpr uint32_t kLayoutIgnorer = 1u << 5;

// The bit of a kind; only the kinds above have one.
template <class T>
inline constexpr uint32_t kRoleOf = 0;
template <>
inline constexpr uint32_t kRoleOf<Graphic> = kGraphic;
template <>
inline constexpr uint32_t kRoleOf<CanvasGroup> = kCanvasGroup;
template <>
inline constexpr uint32_t kRoleOf<RectMask2D> = kRectMask;
template <>
inline constexpr uint32_t kRoleOf<ILayoutElement> = kLayoutElement;
template <>
inline constexpr uint32_t kRoleOf<ILayoutController> = kLayoutController;
template <>
inline constexpr uint32_t kRoleOf<ILayoutIgnorer> = kLayoutIgnorer;
}  // namespace ui_roles

// c as a T when its roles say it is one; nullptr otherwise. Components are their kinds by
// inheritance, so a component kind is a plain downcast and only the interfaces need a cast
// that looks (and that only on components that have them).
template <class T>
T* AsUi(Component* c) {
    static_assert(ui_roles::kRoleOf<T> != 0, "not a kind the UI marks");
    if (!(c->SystemRoles() & ui_roles::kRoleOf<T>)) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}

}  // namespace tessaly
