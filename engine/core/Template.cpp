/*
 * Turns JSON documents into live GameObject trees and live trees back into JSON. Instantiate makes
 * one TemplateLoader per copy, which walks the document depth first with activation suspended and
 * creates an object before its components and children. References between objects are queued as
 * fixups during the walk and run once the whole tree exists; activation is delivered after that.
 * Bad nodes, unknown types and unknown fields are logged and left out while the rest still loads.
 * Nested templates come from the provider, so SetProvider must precede a load that names one.
 * Serialize writes the node format that the loader reads.
 */
#include "engine/core/Template.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"

namespace tessaly {
namespace {

// Built on the first call, so a SetProvider made during static initialisation still finds a
// constructed provider. It starts empty, hence the test before each lookup.
Templates::Provider& TheProvider() {
    static Templates::Provider provider;
    return provider;
}

// The outermost document has nesting 0, and a template met at nesting 16 is refused. A template
// that includes itself once thus ends after 16 inner copies, with a plain object in place of the
// next.
constexpr int kMaxNesting = 16;
// Children deeper than this, or more objects than that in one copy, are not a template of ours:
// refused with an error rather than overflowing the stack or filling the memory.
constexpr int kMaxDepth = 64;
constexpr int kMaxObjects = 50000;

}  // namespace

// Serves a single Load: the object count and the fixup list are shared by the templates nested in
// the copy and are not reset afterwards.
class TemplateLoader {
public:
    TemplateLoader(World& world, std::string name)
        : m_World(world), m_TemplateName(std::move(name)) {}

    GameObject* Load(const Json& doc, GameObject* parent) {
        if (!doc.is_object()) {
            Log::Error("Template " + m_TemplateName + " is not an object node");
            return nullptr;
        }
        // Activation is delivered only after the fixups have filled the references. If the world
        // is still suspended after the resume, an enclosing suspension is in force and nothing is
        // delivered here.
        m_World.SuspendActivation();
        GameObject* root = BuildNode(doc, parent, nullptr, "", 0, 0);
        for (auto& fix : m_Fixups) fix();
        m_World.ResumeActivation();
        if (root && !m_World.ActivationSuspended()) root->DeliverActivationTree();
        return root;
    }

private:
    // The context copies the template name, so an error raised later by a fixup still names the
    // template it came from, although m_TemplateName has been restored by then.
    LoadContext Context(GameObject* scopeRoot, const std::string& path) {
        LoadContext ctx;
        ctx.templateName = m_TemplateName;
        ctx.objectPath = path;
        ctx.root = scopeRoot;
        ctx.fixups = &m_Fixups;
        return ctx;
    }

    static std::string Join(const std::string& path, const std::string& name) {
        return path.empty() ? name : path + "/" + name;
    }

    // scopeRoot is the object that reference paths start from, null when node is the root of its
    // document; path leads from there to the parent. Returns null for a node that is not an object
    // or lies past the object limit.
    GameObject* BuildNode(const Json& node, GameObject* parent, GameObject* scopeRoot,
                          const std::string& path, int nesting, int depth) {
        if (!node.is_object()) {
            Context(scopeRoot, path).Error("a child must be an object node");
            return nullptr;
        }
        // The counter keeps rising past the limit, so the error is logged for object 50001 and
        // later ones are dropped silently. A template node counts once for itself and once more
        // for the inner document's root.
        if (++m_Objects > kMaxObjects) {
            if (m_Objects == kMaxObjects + 1)
                Context(scopeRoot, path)
                    .Error("more than " + std::to_string(kMaxObjects) +
                           " objects; the rest are left out");
            return nullptr;
        }
        std::string name;
        if (auto it = node.find("name"); it != node.end() && it->is_string())
            name = it->get<std::string>();
        GameObject* go = nullptr;
        GameObject* root = scopeRoot;

        if (node.contains("template")) {
            std::string inner =
                node["template"].is_string() ? node["template"].get<std::string>() : "";
            // The document is read by reference through the whole recursive build, while further
            // lookups take place, so the provider must keep the documents it hands out alive and
            // in place.
            const Json* doc = TheProvider() ? TheProvider()(inner) : nullptr;
            if (nesting >= kMaxNesting) {
                Context(scopeRoot, path).Error("templates nest too deep at '" + inner + "'");
            } else if (!doc || !doc->is_object()) {
                Context(scopeRoot, path).Error("no template named '" + inner + "'");
            } else {
                std::string saved = m_TemplateName;
                m_TemplateName = inner;
                // Its own reference scope.
                go = BuildNode(*doc, parent, nullptr, "", nesting + 1, depth);
                m_TemplateName = saved;
            }
            // When the inner template is refused or missing, an empty object stands in for it, so
            // this node's components and children still load. The node's own name replaces the
            // inner root's before the path is worked out from it.
            if (!go) go = GameObject::Create(name.empty() ? inner : name, parent);
            if (!name.empty()) go->SetName(name);
            if (!root) root = go;
        } else {
            go = GameObject::Create(name, parent);
            if (!root) root = go;
        }

        // The root is no part of its paths: its child Panel gets "Panel" and Panel's child Icon
        // gets "Panel/Icon", the form in which references are looked up from the root. Error
        // messages show the root's name instead.
        std::string here = scopeRoot ? Join(path, go->Name()) : "";
        // On a template node, references set here resolve in the outer document's scope, while the
        // inner tree has already queued its own against the inner root.
        LoadContext ctx = Context(root, here.empty() ? go->Name() : here);
        if (auto it = node.find("rect"); it != node.end())
            ReadRecordFields(TypeOf<RectTransform>(), &go->Transform(), *it, ctx);
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array())
                ctx.Error("components must be an array");
            else
                for (const Json& c : *it) ApplyComponent(go, c, ctx);
        }
        // Depth goes on counting through nested templates, so the limit holds for the whole copy.
        // On a template node these children join those the inner template has already built.
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array())
                ctx.Error("children must be an array");
            else if (depth >= kMaxDepth && !it->empty())
                ctx.Error("children nest deeper than " + std::to_string(kMaxDepth) +
                          " levels; the deeper ones are left out");
            else
                for (const Json& child : *it) BuildNode(child, go, root, here, nesting, depth + 1);
        }
        // Without this key the object keeps its state, which for a template node is the one the
        // inner document gave it.
        if (auto it = node.find("active"); it != node.end() && it->is_boolean())
            go->SetActive(it->get<bool>());
        return go;
    }

    void ApplyComponent(GameObject* go, const Json& c, LoadContext& ctx) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            ctx.Error("a component needs a \"type\"");
            return;
        }
        std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) {
            ctx.Error("unknown component '" + typeName + "'");
            return;
        }
        // A nested template's node may set fields of a component its template already has.
        Component* comp = go->GetComponent(type);
        // A component found under a different type, such as a subclass, does not take the fields;
        // one of exactly the named type is added instead.
        if (!comp || comp->GetType() != type) comp = nullptr;
        if (!comp) {
            if (!type->factory) {
                ctx.Error("component '" + typeName + "' cannot be made");
                return;
            }
            comp = go->AddComponent(type);
        }
        // Json keeps object keys sorted, so fields are set in key order and not in document order,
        // and no field may count on another having been set first. Fields not listed keep their
        // values, which lets a template node override just a few.
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type") continue;
            if (it.key() == "enabled") {
                if (it->is_boolean()) comp->SetEnabled(it->get<bool>());
                continue;
            }
            const FieldInfo* f = type->FindField(it.key());
            if (!f) {
                ctx.Error("unknown field '" + it.key() + "' of " + typeName);
                continue;
            }
            f->read(comp, it.value(), ctx);
        }
    }

    World& m_World;
    std::string m_TemplateName;
    int m_Objects = 0;
    // A reference fixup holds a raw pointer to the field it fills, so components and lists already
    // read must stay in place until Load has run it.
    std::vector<std::function<void()>> m_Fixups;
};

void Templates::SetProvider(Provider provider) {
    TheProvider() = std::move(provider);
}

GameObject* Templates::Instantiate(const Json& doc, std::string_view templateName,
                                   GameObject* parent) {
    // Without a parent the copy goes into the current world; if there is none, nothing is built or
    // logged.
    World* world = parent ? &parent->GetWorld() : World::Current();
    if (!world) return nullptr;
    TemplateLoader loader(*world, std::string(templateName));
    GameObject* root = loader.Load(doc, parent);
    if (root) {
        // A document named "Door" gives "Door(Clone)"; one without a name uses templateName.
        // Renaming the root does not disturb references, as their paths leave it out.
        auto name = doc.find("name");
        std::string base = name != doc.end() && name->is_string() ? name->get<std::string>() : "";
        root->SetName((base.empty() ? std::string(templateName) : base) + "(Clone)");
    }
    return root;
}

GameObject* Templates::InstantiateNamed(std::string_view name, GameObject* parent) {
    const Json* doc = TheProvider() ? TheProvider()(name) : nullptr;
    if (!doc) {
        Log::Error("There is no template named " + std::string(name));
        return nullptr;
    }
    return Instantiate(*doc, name, parent);
}

namespace {
// Writes the tree as it stands: objects that came from a nested template are written in full, with
// no "template" key. Children and components marked for destroy are left out.
Json SerializeNode(const GameObject* go, SaveContext& ctx) {
    Json node = Json::object();
    node["name"] = go->Name();
    if (!go->ActiveSelf()) node["active"] = false;
    node["rect"] = WriteRecordFields(TypeOf<RectTransform>(), &go->Transform(), ctx);
    Json comps = Json::array();
    for (auto& c : go->Components()) {
        // The transform goes under "rect", which the loader reads apart from the components, so it
        // must not be listed here as well.
        if (c.get() == &go->Transform() || c->IsMarkedForDestroy()) continue;
        const TypeInfo* type = c->GetType();
        Json jc = Json::object();
        jc["type"] = type->name;
        if (!c->Enabled()) jc["enabled"] = false;
        type->ForEachField([&](const FieldInfo& f) { jc[f.name] = f.write(c.get(), ctx); });
        comps.push_back(std::move(jc));
    }
    if (!comps.empty()) node["components"] = std::move(comps);
    Json children = Json::array();
    for (size_t i = 0; i < go->ChildCount(); ++i) {
        const GameObject* child = go->Child(i);
        if (!child->IsMarkedForDestroy()) children.push_back(SerializeNode(child, ctx));
    }
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}
}  // namespace

Json Templates::Serialize(const GameObject* root) {
    SaveContext ctx;
    ctx.root = root;
    return SerializeNode(root, ctx);
}

}  // namespace tessaly
