/*
 * Holds the run-time tables through which templates and callers reach fields and methods by name.
 * Lookups walk from a class up through its bases, and a map from type names to tables serves
 * template loading and bound calls. The plain codecs turn JSON values into fields; a value of the
 * wrong kind is reported through the LoadContext and leaves the field as it was. SaveContext
 * writes references as paths or handles, and LoadContext resolves them. PersistentCall joins these
 * parts: it finds type, component and method by name and passes on a converted argument.
 */
#include "engine/core/TypeRegistry.h"

#include <charconv>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace tessaly {

// --- TypeInfo ---

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // A class's own fields are searched before its bases', so a repeated name means the most
    // derived field.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    // The map is keyed by std::string and has no lookup by string_view, so a key is built first.
    std::string key(methodName);
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->methods.find(key);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo* other) const {
    // Comparing addresses is enough, as TypeOf makes a single table for each class.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    // With bases first, a field name repeated in a subclass is written last by WriteRecordFields
    // and wins, which agrees with FindField.
    if (base) base->ForEachField(fn);
    for (const auto& f : fields) fn(f);
}

namespace {
std::unordered_map<std::string, const TypeInfo*>& Types() {
    static std::unordered_map<std::string, const TypeInfo*> types;
    return types;
}
struct EnumTable {
    std::vector<std::pair<std::string, int>> names;
};
std::unordered_map<std::type_index, EnumTable>& Enums() {
    static std::unordered_map<std::type_index, EnumTable> enums;
    return enums;
}
}  // namespace

// Keeps the pointer without owning it, so the table must outlive the lookups. Adding under a known
// name replaces the entry, which changes nothing when it is the same table, as when RegisterType
// follows the Add inside TypeOf.
void TypeRegistry::Add(const TypeInfo* type) { Types()[type->name] = type; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(std::string(name));
    return it == Types().end() ? nullptr : it->second;
}

void EnumNames::Register(std::type_index type, std::vector<std::pair<std::string, int>> names) {
    Enums()[type].names = std::move(names);
}

std::optional<int> EnumNames::Parse(std::type_index type, std::string_view name) {
    auto it = Enums().find(type);
    if (it == Enums().end()) return std::nullopt;
    for (auto& [n, v] : it->second.names)
        if (n == name) return v;
    return std::nullopt;
}

// An empty result means that no name is known, and the enum codec then writes the number. When two
// names share a value, the one registered first is returned.
std::string EnumNames::Name(std::type_index type, int value) {
    auto it = Enums().find(type);
    if (it == Enums().end()) return {};
    for (auto& [n, v] : it->second.names)
        if (v == value) return n;
    return {};
}

// --- contexts ---

void LoadContext::Error(std::string_view what) const {
    Log::Error("Template " + templateName + ", object '" + objectPath + "': " + std::string(what));
}

GameObject* LoadContext::ResolveObject(const Json& ref) const {
    // A path is looked up from the scope's root, while the ext form names an object by its handle
    // and can reach outside the tree. A component's handle gives the object it sits on.
    if (ref.is_string()) return root ? root->Find(ref.get<std::string>()) : nullptr;
    if (ref.is_object() && ref.contains("ext") && ref["ext"].is_array() && ref["ext"].size() == 2) {
        Object* o = Object::Resolve(ref["ext"][0].get<uint32_t>(), ref["ext"][1].get<uint32_t>());
        if (auto* go = dynamic_cast<GameObject*>(o)) return go;
        if (auto* c = dynamic_cast<Component*>(o)) return c->GetGameObject();
    }
    return nullptr;
}

Json SaveContext::RefTo(const GameObject* target) const {
    if (!target) return nullptr;
    if (root && target->IsChildOf(root)) {
        // Climbs from target to root, putting each name in front: for Icon under Panel under the
        // root, the path grows from "Icon" to "Panel/Icon". The IsChildOf test ensures that the
        // climb meets root before it runs out of parents.
        std::string path;
        for (const GameObject* g = target; g != root; g = g->Parent())
            path = path.empty() ? g->Name() : g->Name() + "/" + path;
        return path;
    }
    return Json{{"ext", Json::array({target->HandleIndex(), target->HandleGeneration()})}};
}

Json WriteObjectRef(const Object* target, SaveContext& ctx) {
    if (!target) return nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(target)) return ctx.RefTo(go);
    // Only the component's object is saved; on loading, FindComponentOfType picks the component
    // again by the field's type.
    if (auto* c = dynamic_cast<const Component*>(target)) return ctx.RefTo(c->GetGameObject());
    return nullptr;
}

GameObject* ObjectOfComponent(Component* c) { return c ? c->GetGameObject() : nullptr; }

Component* FindComponentOfType(GameObject* go, const std::function<Component*(Component*)>& cast) {
    // The first match in component order wins, so with several components of one type a reference
    // means the first.
    for (auto& c : go->Components())
        if (Component* hit = cast(c.get())) return hit;
    return nullptr;
}

// --- plain codecs ---

void FieldCodec<bool>::Read(const Json& j, bool& v, LoadContext& ctx) {
    if (j.is_boolean())
        v = j.get<bool>();
    else if (j.is_number())
        v = j.get<double>() != 0;
    else
        ctx.Error("expected true or false");
}

void FieldCodec<int>::Read(const Json& j, int& v, LoadContext& ctx) {
    // Going through double accepts fractions, and the cast drops them: 2.9 gives 2 and -2.9 gives
    // -2.
    if (j.is_number())
        v = static_cast<int>(j.get<double>());
    else
        ctx.Error("expected a number");
}

void FieldCodec<float>::Read(const Json& j, float& v, LoadContext& ctx) {
    if (j.is_number())
        v = j.get<float>();
    else
        ctx.Error("expected a number");
}

void FieldCodec<std::string>::Read(const Json& j, std::string& v, LoadContext& ctx) {
    if (j.is_string())
        v = j.get<std::string>();
    else if (j.is_number())
        v = j.dump();
    else
        ctx.Error("expected a text");
}

namespace {
// Needs at least n numbers and ignores extra elements. A failed read may already have written the
// slots before the bad element; those after it keep the caller's defaults.
bool ReadFloats(const Json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace

void FieldCodec<Vector2>::Read(const Json& j, Vector2& v, LoadContext& ctx) {
    float f[2];
    if (ReadFloats(j, f, 2))
        v = {f[0], f[1]};
    else
        ctx.Error("expected [x, y]");
}

void FieldCodec<Vector3>::Read(const Json& j, Vector3& v, LoadContext& ctx) {
    // [3, 4] fails the three-number read and passes the two-number one, with z staying 0.
    float f[3] = {0, 0, 0};
    if (ReadFloats(j, f, 3) || ReadFloats(j, f, 2))
        v = {f[0], f[1], f[2]};
    else
        ctx.Error("expected [x, y, z]");
}

void FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext& ctx) {
    // Alpha is optional in both forms: "#FF8000" gives the bytes 255, 128, 0 and leaves the fourth
    // at 255, and [1, 0.5, 0] leaves alpha at 1.
    float f[4] = {1, 1, 1, 1};
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        unsigned bytes[4] = {255, 255, 255, 255};
        bool ok = s.size() == 6 || s.size() == 8;
        for (size_t i = 0; ok && i < s.size() / 2; ++i) {
            // Both digits of a pair must be consumed: "1G" parses as 1 without an error code but
            // stops after one digit, so the pointer check is what rejects it.
            auto r = std::from_chars(s.data() + 2 * i, s.data() + 2 * i + 2, bytes[i], 16);
            ok = r.ec == std::errc() && r.ptr == s.data() + 2 * i + 2;
        }
        if (!ok) {
            ctx.Error("bad colour '" + j.get<std::string>() + "'");
            return;
        }
        v = Color::Bytes(static_cast<int>(bytes[0]), static_cast<int>(bytes[1]),
                         static_cast<int>(bytes[2]), static_cast<int>(bytes[3]));
    } else if (ReadFloats(j, f, 4) || ReadFloats(j, f, 3)) {
        v = {f[0], f[1], f[2], f[3]};
    } else {
        ctx.Error("expected a colour");
    }
}

Json FieldCodec<Color>::Write(const Color& v, SaveContext&) {
    // Clamping keeps a channel within two hex digits, so '#', eight digits and the terminator fill
    // the 10 bytes exactly. A channel of 0.5 gives 127.5, rounds to 128 and is written as 80.
    auto byte = [](float c) { return static_cast<unsigned>(std::lround(math::Clamp01(c) * 255.0f)); };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(v.r), byte(v.g), byte(v.b), byte(v.a));
    return std::string(buf);
}

// record must point to an object of the class that type describes, since the readers cast the void
// pointer without a check. Fields missing from j keep their values.
void ReadRecordFields(const TypeInfo* type, void* record, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("a " + type->name + " must be an object");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = type->FindField(it.key());
        if (!f) {
            ctx.Error("unknown field '" + it.key() + "' of " + type->name);
            continue;
        }
        f->read(record, it.value(), ctx);
    }
}

Json WriteRecordFields(const TypeInfo* type, const void* record, SaveContext& ctx) {
    Json out = Json::object();
    type->ForEachField([&](const FieldInfo& f) { out[f.name] = f.write(record, ctx); });
    return out;
}

// --- method arguments ---

std::string TextOfArg(const MethodArg& arg) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&arg)) {
        char buf[32];
        // %g keeps up to six significant digits and drops trailing zeros: 1.5 gives "1.5" and 2.0
        // gives "2".
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(*f));
        return buf;
    }
    return {};
}

// Text is read from its start up to the first character that does not fit: "12px" gives 12 and
// "px" gives 0. A number too large for an int also gives 0, as does an empty argument.
int ParseIntArg(const MethodArg& arg) {
    if (auto* i = std::get_if<int>(&arg)) return *i;
    if (auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
    if (auto* s = std::get_if<std::string>(&arg)) {
        int v = 0;
        auto r = std::from_chars(s->data(), s->data() + s->size(), v);
        return r.ec == std::errc() ? v : 0;
    }
    return 0;
}

float ParseFloatArg(const MethodArg& arg) {
    if (auto* f = std::get_if<float>(&arg)) return *f;
    if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    if (auto* s = std::get_if<std::string>(&arg)) {
        float v = 0;
        // from_chars ignores the locale, so the decimal sign is a point on every system.
        auto r = std::from_chars(s->data(), s->data() + s->size(), v);
        return r.ec == std::errc() ? v : 0.0f;
    }
    return 0.0f;
}

// --- persistent calls ---

void PersistentCall::Describe(TypeBuilder<PersistentCall>& t) {
    // A fixup fills target, so in a call loaded from a template it stays null, and Invoke does
    // nothing, until the loader has run its fixups.
    t.Field("target", &PersistentCall::target)
        .Field("component", &PersistentCall::component)
        .Field("method", &PersistentCall::method)
        .Field("argument", &PersistentCall::argument);
}

void PersistentCall::Invoke() const {
    GameObject* go = target.Get();
    if (!go || method.empty()) return;
    MethodArg arg;
    // Integers are tested first because is_number is true for them too; in the other order 5 would
    // arrive as a float. Null or another kind leaves the argument empty.
    if (argument.is_string())
        arg = argument.get<std::string>();
    else if (argument.is_number_integer())
        arg = argument.get<int>();
    else if (argument.is_number())
        arg = argument.get<float>();
    if (component.empty()) {
        go->SendMessage(method, arg);
        return;
    }
    const TypeInfo* type = TypeRegistry::Find(component);
    Component* c = type ? go->GetComponent(type) : nullptr;
    // The method is looked up in the component's actual type, so a subclass instance found under
    // its base's name offers its own methods too.
    const MethodInfo* m = c ? c->GetType()->FindMethod(method) : nullptr;
    if (!m) {
        Log::Error("A bound call finds no method " + component + "." + method, go->Path());
        return;
    }
    m->invoke(c, arg);
}

}  // namespace tessaly
