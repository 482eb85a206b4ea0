/*
 * Builds the object tree and keeps ownership, activity and change counts in step as it is altered.
 * Top-level objects hang from the world's scene root, which m_Parent holds and Parent() hides. A
 * change of activity runs down the tree and reaches the components through their Deliver methods,
 * unless the world suspends activation. Destroy only marks an object and tells the world;
 * DeliverDestroyTree runs the final callbacks down a subtree, and the unique_ptr lists do the
 * freeing.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace tessaly {

GameObject::GameObject(World& world, std::string name) : m_World(&world), m_Name(std::move(name)) {
    auto* t = new RectTransform();
    t->m_GameObject = this;
    m_Components.emplace_back(t);
    m_Transform = t;
    // The transform is put in without Attach and starts as already delivered, so activation calls
    // neither Awake nor OnEnable on it until it has been deactivated once.
    t->m_Awoken = true;
    t->m_EnableDelivered = true;
}

GameObject::~GameObject() {
    // Children first, then components in reverse order of adding.
    m_Children.clear();
    while (!m_Components.empty()) {
        Component* c = m_Components.back().get();
        // The world must drop its record while the pointer is still valid, since the pop deletes
        // the component.
        m_World->Unregister(c);
        m_Components.pop_back();
    }
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    World* world = parent ? &parent->GetWorld() : World::Current();
    if (!world) {
        Log::Error("GameObject::Create called without a world", name);
        return nullptr;
    }
    GameObject* p = parent ? parent : &world->SceneRoot();
    auto* go = new GameObject(*world, std::move(name));
    go->m_Parent = p;
    p->m_Children.emplace_back(go);
    // Set directly, with no callbacks, as the object holds nothing but its transform yet. Under an
    // inactive parent it starts inactive in the hierarchy though its own flag is on.
    go->m_ActiveInHierarchy = p->m_ActiveInHierarchy && go->m_ActiveSelf;
    go->MarkChanged();
    return go;
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    MarkChanged();
    RefreshActiveInHierarchy(m_Parent ? m_Parent->m_ActiveInHierarchy : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && m_ActiveSelf;
    // Descendants depend on this object only through this flag, so an unchanged result ends the
    // walk. Switching an object on under an inactive parent stops here.
    if (now == m_ActiveInHierarchy) return;
    // Stored before any callback, because DeliverActivation reads it to decide whether to go on.
    m_ActiveInHierarchy = now;
    bool deliver = !m_World->ActivationSuspended();
    if (!now) {
        if (deliver) {
            // Callbacks may add components and so reallocate the list; an index with the size read
            // afresh survives that where an iterator would not.
            for (size_t i = 0; i < m_Components.size(); ++i) m_Components[i]->DeliverDeactivation();
        }
        m_World->Routines().StopAllOfObject(this);
    } else if (deliver) {
        for (size_t i = 0; i < m_Components.size(); ++i) m_Components[i]->DeliverActivation();
    }
    for (size_t i = 0; i < m_Children.size(); ++i) m_Children[i]->RefreshActiveInHierarchy(now);
}

void GameObject::DeliverActivationTree() {
    // An inactive object has no active descendants, so the whole subtree can be skipped.
    if (!m_ActiveInHierarchy) return;
    for (size_t i = 0; i < m_Components.size(); ++i) m_Components[i]->DeliverActivation();
    for (size_t i = 0; i < m_Children.size(); ++i) m_Children[i]->DeliverActivationTree();
}

GameObject* GameObject::Parent() const {
    if (!m_Parent || m_Parent == &m_World->SceneRoot()) return nullptr;
    return m_Parent;
}

GameObject* GameObject::Child(size_t index) const {
    return index < m_Children.size() ? m_Children[index].get() : nullptr;
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& c : m_Children)
        if (c->m_Name == name) return c.get();
    return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "A//B" and "A/B/" find the same object as "A/B".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Uses m_Parent rather than Parent(), so ".." from a top-level object reaches the
            // scene root and "../Other" finds another top-level object. One more step up gives
            // null.
            at = at->m_Parent;
            if (!at) return nullptr;
            continue;
        }
        at = at->FindChild(part);
        if (!at) return nullptr;
    }
    return const_cast<GameObject*>(at);
}

GameObject* GameObject::FindGlobal(std::string_view path) {
    World* w = World::Current();
    if (!w || path.empty()) return nullptr;
    return w->SceneRoot().Find(path);
}

int GameObject::SiblingIndex() const {
    if (!m_Parent) return 0;
    auto& sib = m_Parent->m_Children;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!m_Parent) return;
    auto& sib = m_Parent->m_Children;
    int from = SiblingIndex();
    // The list holds at least this object, so the upper bound is never below 0.
    int to = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == to) return;
    MarkChanged();
    auto self = std::move(sib[static_cast<size_t>(from)]);
    sib.erase(sib.begin() + from);
    // The index counts in the finished list: moving A to 2 in A, B, C, D leaves B, C, D after the
    // erase and gives B, C, A, D.
    sib.insert(sib.begin() + to, std::move(self));
}

void GameObject::SetAsLastSibling() {
    if (m_Parent) SetSiblingIndex(static_cast<int>(m_Parent->m_Children.size()) - 1);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = this; g; g = g->m_Parent)
        if (g == ancestor) return true;
    return false;
}

std::string GameObject::Path() const {
    std::string path = m_Name;
    // Parent() stops short of the scene root, so the root's name stays out and the result suits
    // FindGlobal, which starts from that root.
    for (const GameObject* g = Parent(); g; g = g->Parent()) path = g->m_Name + "/" + path;
    return path;
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    if (!m_Parent) return nullptr;
    // Counted while still attached, so the change lands on the old top-level object; SetParent
    // counts once more under the new one.
    if (!m_MarkedForDestroy) MarkChanged();  // a destroyed one was counted when marked
    auto& sib = m_Parent->m_Children;
    for (size_t i = 0; i < sib.size(); ++i) {
        if (sib[i].get() == this) {
            auto self = std::move(sib[i]);
            sib.erase(sib.begin() + static_cast<long>(i));
            m_Parent = nullptr;
            return self;
        }
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    GameObject* target = newParent ? newParent : &m_World->SceneRoot();
    if (target == m_Parent) {
        SetAsLastSibling();
        return;
    }
    // IsChildOf also holds for the object itself, so this refuses both itself and its descendants
    // as parent. Either would form a ring of owners cut off from the scene.
    if (target->IsChildOf(this)) {
        Log::Error("SetParent would put an object under itself", Path());
        return;
    }
    RectTransform& t = Transform();
    // Read before the move, while the old parents still determine the world placement.
    Vector3 worldPos = t.Position();
    float worldRot = t.WorldRotationZ();
    Vector3 lossy = t.LossyScale();

    auto self = DetachFromParent();
    m_Parent = target;
    target->m_Children.push_back(std::move(self));
    MarkChanged();

    if (worldPositionStays) {
        t.SetPosition(worldPos);
        t.SetWorldRotationZ(worldRot);
        Vector3 parentScale =
            target == &m_World->SceneRoot() ? Vector3::One() : target->Transform().LossyScale();
        // The local scale is the world scale divided by the parent's: 2 under a parent of 4 gives
        // 0.5. A parent scale near zero would blow the result up, so the world value is used as it
        // is.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-6f ? a : a / b; };
        t.SetLocalScale({div(lossy.x, parentScale.x), div(lossy.y, parentScale.y),
                         div(lossy.z, parentScale.z)});
    }
    // Comes last, so callbacks see the object in its new place.
    RefreshActiveInHierarchy(target->m_ActiveInHierarchy);
}

Component* GameObject::AddComponent(const TypeInfo* type) {
    if (!type || !type->factory) return nullptr;
    return AddComponentOfType(type, type->factory);
}

Component* GameObject::AddComponentOfType(const TypeInfo* type,
                                          const std::function<Component*()>& make) {
    // An object has exactly one transform, made in the constructor, so asking for another returns
    // that one and make is not called.
    if (type == TypeOf<RectTransform>()) return m_Transform;
    Component* c = make();
    Attach(c);
    return c;
}

void GameObject::Attach(Component* c) {
    // The owner is set and the component listed before activation, because DeliverActivation reads
    // the owner and Awake may look components up on it.
    c->m_GameObject = this;
    m_Components.emplace_back(c);
    MarkChanged();
    m_World->Register(c);
    if (!m_World->ActivationSuspended()) c->DeliverActivation();
}

Component* GameObject::GetComponent(const TypeInfo* type) const {
    // A component that has had its destroy callbacks can still be in the list until it is deleted,
    // so it is passed over.
    for (auto& c : m_Components)
        if (c->GetType()->IsA(type) && !c->m_DestroyDelivered) return c.get();
    return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) return nullptr;
    return GetComponent(type);
}

bool GameObject::SendMessage(std::string_view method, const MethodArg& arg) {
    // A handler may add or destroy components; call the ones present now, while they live.
    std::vector<Ref<Component>> targets;
    targets.reserve(m_Components.size());
    for (auto& c : m_Components) targets.emplace_back(c.get());
    bool any = false;
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (!c) continue;
        if (const MethodInfo* m = c->GetType()->FindMethod(method)) {
            any = true;
            m->invoke(c, arg);
        }
    }
    return any;
}

bool GameObject::SendMessageUpwards(std::string_view method, const MethodArg& arg) {
    bool any = false;
    Ref<GameObject> at = this;
    while (GameObject* g = at.Get()) {
        // The parent is noted before the handlers run, as they may move or destroy this object. If
        // the parent itself is gone by then, the walk ends.
        Ref<GameObject> parent = g->Parent();
        any |= g->SendMessage(method, arg);
        at = parent;
    }
    return any;
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->m_MarkedForDestroy) return;
    object->m_MarkedForDestroy = true;
    object->MarkChanged();
    object->m_World->MarkForDestroy(object);
}

void GameObject::DeliverDestroyTree() {
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component* c = m_Components[i].get();
        if (c->m_DestroyDelivered) continue;
        c->DeliverDeactivation();
        // Set before OnDestroy, so a second pass skips this component and nothing can activate it
        // again.
        c->m_DestroyDelivered = true;
        m_World->Routines().StopAllOf(c);
        // A component that never had Awake, as under an object that was never active, gets no
        // OnDestroy.
        if (c->m_Awoken) c->OnDestroy();
    }
    for (size_t i = 0; i < m_Children.size(); ++i) m_Children[i]->DeliverDestroyTree();
}

GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent,
                                    bool worldPositionStays) {
    if (!original) return nullptr;
    // The copy goes through the template format, so it carries what Serialize writes out rather
    // than a member-by-member copy.
    Json doc = Templates::Serialize(original);
    GameObject* copy = Templates::Instantiate(doc, original->m_Name, parent);
    if (copy && worldPositionStays) {
        // Position and rotation are matched to the original in world terms; scale is not adjusted
        // here.
        copy->Transform().SetPosition(original->Transform().Position());
        copy->Transform().SetWorldRotationZ(original->Transform().WorldRotationZ());
    }
    return copy;
}

}  // namespace tessaly
