#pragma once
// An object of the scene tree: a name, an active flag, a RectTransform and components.
// A parent owns its children; an object owns its components. Destroy is deferred to the end
// of the frame, so an object can be destroyed from inside its own callbacks.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tessaly {

class RectTransform;
class World;

class GameObject final : public Object {
public:
    // A new active object at the end of parent's children (a top-level object when null).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    RectTransform& Transform() const { return *m_Transform; }
    World& GetWorld() const { return *m_World; }

    // --- hierarchy ---
    // The parent, or nullptr for a top-level object.
    GameObject* Parent() const;
    size_t ChildCount() const { return m_Children.size(); }
    GameObject* Child(size_t index) const;
    // A direct child by name, the first one in sibling order.
    GameObject* FindChild(std::string_view name) const;
    // A descendant by a path of names separated by '/'; "" is this object.
    GameObject* Find(std::string_view path) const;
    // A top-level object and then a path below it ("UIRoot/Panel").
    static GameObject* FindGlobal(std::string_view path);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Moves under newParent (top level when null). worldPositionStays keeps the world
    // placement; otherwise the local placement is kept.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject* ancestor) const;
    // Names from the top-level object down, separated by '/'.
    std::string Path() const;

    // --- components ---
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponentOfType(TypeOf<T>(), [] { return new T(); }));
    }
    Component* AddComponent(const TypeInfo* type);
    template <class T>
    T* GetComponent() const {
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_DestroyDelivered) return t;
        return nullptr;
    }
    Component* GetComponent(const TypeInfo* type) const;
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : m_Children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->Parent())
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

    // --- messages by method name ---
    // Calls the named method on every component of this object that has one; a name no
    // method bears does nothing. Returns whether any method ran.
    bool SendMessage(std::string_view method, const MethodArg& arg = {});
    // The same on this object and then on each parent up to the top.
    bool SendMessageUpwards(std::string_view method, const MethodArg& arg = {});

    // --- changes ---
    // A count, kept per top-level object, of the changes under it that can move or resize what
    // it shows: placement, hierarchy, activity, components coming and going or switched, and
    // what components report with MarkChanged. A system keeping what it worked out from a
    // subtree (the UI's layout) holds it against the count it saw then.
    uint64_t ChangeCount() const { return TopLevel().m_Changes; }
    void MarkChanged() { ++TopLevel().m_Changes; }

    // --- lifetime ---
    static void Destroy(GameObject* object);
    bool IsMarkedForDestroy() const { return m_MarkedForDestroy; }

    // A copy of a live object and its subtree named "Name(Clone)", under parent (top level
    // when null). References inside the copied subtree point into the copy.
    static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr,
                                   bool worldPositionStays = false);

private:
    friend class World;
    friend class Component;
    friend class RectTransform;
    friend class TemplateLoader;

    GameObject(World& world, std::string name);
    Component* AddComponentOfType(const TypeInfo* type, const std::function<Component*()>& make);
    void Attach(Component* c);
    void RefreshActiveInHierarchy(bool parentActive);
    void DeliverActivationTree();
    void DeliverDestroyTree();
    std::unique_ptr<GameObject> DetachFromParent();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_ActiveInHierarchy) return;
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : m_Children) child->CollectInChildren<T>(out, includeInactive);
    }

    // This object's top-level ancestor (itself when top-level; the scene root for itself).
    GameObject& TopLevel() const {
        const GameObject* g = this;
        while (g->m_Parent && g->m_Parent->m_Parent) g = g->m_Parent;
        return const_cast<GameObject&>(*g);
    }

    World* m_World;
    std::string m_Name;
    uint64_t m_Changes = 0;  // used on top-level objects
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_MarkedForDestroy = false;
    GameObject* m_Parent = nullptr;  // the scene root for top-level objects
    std::vector<std::unique_ptr<GameObject>> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
    RectTransform* m_Transform = nullptr;  // m_Components[0]
};

template <class T>
T* Component::GetComponent() const {
    return m_GameObject->GetComponent<T>();
}

template <class T>
void Component::ChangeField(T& field, std::type_identity_t<T> value) {
    if (field == value) return;
    field = std::move(value);
    if (m_GameObject) m_GameObject->MarkChanged();
}

}  // namespace tessaly
