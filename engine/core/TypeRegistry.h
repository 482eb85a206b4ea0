#pragma once
// Registration: one table per class of its template fields and of its methods callable by name.
//
// A class lists them in a static Describe:
//
//     static void Describe(TypeBuilder<Phone>& t) {
//         t.Field("m_Content", &Phone::m_Content);
//         t.Method("ClickTrigger", &Phone::ClickTrigger);
//     }
//
// That table feeds template loading, messages by name, button bindings and animation events.
// Classes use single inheritance from Component (or none, for records), so an object's address
// is the same seen as any of its bases.

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tessaly {

using Json = nlohmann::json;

class Component;
class GameObject;
struct LoadContext;
struct SaveContext;

// The argument of a call by name: none, a text, an int or a float.
using MethodArg = std::variant<std::monostate, std::string, int, float>;
enum class ArgKind { None, Text, Int, Float };

struct FieldInfo {
    std::string name;
    std::function<void(void* object, const Json& value, LoadContext& ctx)> read;
    std::function<Json(const void* object, SaveContext& ctx)> write;
};

struct MethodInfo {
    std::string name;
    ArgKind kind = ArgKind::None;
    std::function<void(void* object, const MethodArg& arg)> invoke;
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<Component*()> factory;  // empty for abstract classes and records
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, MethodInfo> methods;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    bool IsA(const TypeInfo* other) const;
    // Every field of this class and its bases, bases first.
    void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
};

// Classes known by name to templates. Each layer registers its classes once at start.
class TypeRegistry {
public:
    static void Add(const TypeInfo* type);
    static const TypeInfo* Find(std::string_view name);
};

// --- enums by name --------------------------------------------------------------------------

class EnumNames {
public:
    static void Register(std::type_index type, std::vector<std::pair<std::string, int>> names);
    static std::optional<int> Parse(std::type_index type, std::string_view name);
    static std::string Name(std::type_index type, int value);
};

template <class E>
void RegisterEnum(std::vector<std::pair<std::string, int>> names) {
    EnumNames::Register(typeid(E), std::move(names));
}

// --- template load and save context ---------------------------------------------------------

struct LoadContext {
    std::string templateName;
    std::string objectPath;                 // the object whose fields are being read
    GameObject* root = nullptr;             // references resolve relative to this
    std::vector<std::function<void()>>* fixups = nullptr;  // run once the whole tree exists

    void Error(std::string_view what) const;
    // Finds the object of a reference: a path from the root ("" is the root itself) or,
    // in copies of live objects, {"ext": [index, generation]}.
    GameObject* ResolveObject(const Json& ref) const;
};

struct SaveContext {
    const GameObject* root = nullptr;
    Json RefTo(const GameObject* target) const;
};

// --- field codecs ---------------------------------------------------------------------------

template <class T, class Enable = void>
struct FieldCodec;

template <class T>
class TypeBuilder;

// True when T declares a Describe of its own (an inherited one takes its base's builder).
template <class T>
concept HasOwnDescribe = requires(TypeBuilder<T>& b) { T::Describe(b); };

template <class T>
const TypeInfo* TypeOf();

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& v, LoadContext& ctx);
    static Json Write(const bool& v, SaveContext&) { return v; }
};
template <>
struct FieldCodec<int> {
    static void Read(const Json& j, int& v, LoadContext& ctx);
    static Json Write(const int& v, SaveContext&) { return v; }
};
template <>
struct FieldCodec<float> {
    static void Read(const Json& j, float& v, LoadContext& ctx);
    static Json Write(const float& v, SaveContext&) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, LoadContext& ctx);
    static Json Write(const std::string& v, SaveContext&) { return v; }
};
template <>
struct FieldCodec<Json> {
    static void Read(const Json& j, Json& v, LoadContext&) { v = j; }
    static Json Write(const Json& v, SaveContext&) { return v; }
};
template <>
struct FieldCodec<Vector2> {
    static void Read(const Json& j, Vector2& v, LoadContext& ctx);
    static Json Write(const Vector2& v, SaveContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(const Json& j, Vector3& v, LoadContext& ctx);
    static Json Write(const Vector3& v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Color> {
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1.
    static void Read(const Json& j, Color& v, LoadContext& ctx);
    static Json Write(const Color& v, SaveContext&);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, LoadContext& ctx) {
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<int>());
        } else if (j.is_string()) {
            auto parsed = EnumNames::Parse(typeid(E), j.get<std::string>());
            if (parsed)
                v = static_cast<E>(*parsed);
            else
                ctx.Error("unknown enum value '" + j.get<std::string>() + "'");
        } else {
            ctx.Error("an enum value must be a name or a number");
        }
    }
    static Json Write(const E& v, SaveContext&) {
        std::string name = EnumNames::Name(typeid(E), static_cast<int>(v));
        if (name.empty()) return static_cast<int>(v);
        return name;
    }
};

Json WriteObjectRef(const Object* target, SaveContext& ctx);
GameObject* ObjectOfComponent(Component* c);
Component* FindComponentOfType(GameObject* go, const std::function<Component*(Component*)>& cast);

// A reference to a GameObject or a component of a type, read as a path from the template root.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static void Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        v = nullptr;
        if (j.is_null()) return;
        LoadContext copy = ctx;
        Ref<T>* slot = &v;
        ctx.fixups->push_back([copy, j, slot]() {
            GameObject* go = copy.ResolveObject(j);
            if (!go) {
                copy.Error("reference " + j.dump() + " finds no object");
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = go;
            } else {
                Component* c = FindComponentOfType(
                    go, [](Component* x) -> Component* { return dynamic_cast<T*>(x) ? x : nullptr; });
                if (!c) {
                    copy.Error("reference " + j.dump() + " has no component of the field's type");
                    return;
                }
                *slot = static_cast<T*>(c);
            }
        });
    }
    static Json Write(const Ref<T>& v, SaveContext& ctx) { return WriteObjectRef(v.Get(), ctx); }
};

// An asset by name: std::shared_ptr<Sprite>, std::shared_ptr<AudioClip>, ...
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static void Read(const Json& j, std::shared_ptr<A>& v, LoadContext& ctx) {
        v.reset();
        if (j.is_null()) return;
        if (!j.is_string()) {
            ctx.Error("an asset must be given by name");
            return;
        }
        v = Assets::Find<A>(j.get<std::string>());
        if (!v) ctx.Error("no " + std::string(A::kKind) + " named '" + j.get<std::string>() + "'");
    }
    static Json Write(const std::shared_ptr<A>& v, SaveContext&) {
        if (!v) return nullptr;
        return v->Name();
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("a list must be an array");
            return;
        }
        v.clear();
        v.resize(j.size());  // sized once: fixups keep pointers into it
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], v[i], ctx);
    }
    static Json Write(const std::vector<T>& v, SaveContext& ctx) {
        Json out = Json::array();
        for (const auto& x : v) out.push_back(FieldCodec<T>::Write(x, ctx));
        return out;
    }
};

void ReadRecordFields(const TypeInfo* type, void* record, const Json& j, LoadContext& ctx);
Json WriteRecordFields(const TypeInfo* type, const void* record, SaveContext& ctx);

// A small record with its own Describe, read as a JSON object of its fields.
template <class R>
struct FieldCodec<R, std::enable_if_t<std::is_class_v<R> && !std::is_base_of_v<Object, R> &&
                                      HasOwnDescribe<R>>> {
    static void Read(const Json& j, R& v, LoadContext& ctx) {
        ReadRecordFields(TypeOf<R>(), &v, j, ctx);
    }
    static Json Write(const R& v, SaveContext& ctx) { return WriteRecordFields(TypeOf<R>(), &v, ctx); }
};

// --- the builder a class's Describe fills ---------------------------------------------------

int ParseIntArg(const MethodArg& arg);
float ParseFloatArg(const MethodArg& arg);
std::string TextOfArg(const MethodArg& arg);

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_Info(info) {}

    template <class C, class F>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Field(const char* name, F C::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](void* obj, const Json& j, LoadContext& ctx) {
            FieldCodec<F>::Read(j, static_cast<T*>(obj)->*member, ctx);
        };
        f.write = [member](const void* obj, SaveContext& ctx) -> Json {
            return FieldCodec<F>::Write(static_cast<const T*>(obj)->*member, ctx);
        };
        m_Info.fields.push_back(std::move(f));
        return *this;
    }

    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(const char* name, void (C::*m)()) {
        return Add(name, ArgKind::None,
                   [m](void* obj, const MethodArg&) { (static_cast<T*>(obj)->*m)(); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(const char* name, void (C::*m)(std::string)) {
        return Add(name, ArgKind::Text,
                   [m](void* obj, const MethodArg& a) { (static_cast<T*>(obj)->*m)(TextOfArg(a)); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(const char* name, void (C::*m)(const std::string&)) {
        return Add(name, ArgKind::Text,
                   [m](void* obj, const MethodArg& a) { (static_cast<T*>(obj)->*m)(TextOfArg(a)); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(const char* name, void (C::*m)(int)) {
        return Add(name, ArgKind::Int,
                   [m](void* obj, const MethodArg& a) { (static_cast<T*>(obj)->*m)(ParseIntArg(a)); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(const char* name, void (C::*m)(float)) {
        return Add(name, ArgKind::Float, [m](void* obj, const MethodArg& a) {
            (static_cast<T*>(obj)->*m)(ParseFloatArg(a));
        });
    }

private:
    TypeBuilder& Add(const char* name, ArgKind kind, std::function<void(void*, const MethodArg&)> fn) {
        m_Info.methods[name] = MethodInfo{name, kind, std::move(fn)};
        return *this;
    }
    TypeInfo& m_Info;
};

// The table of T, built on first use from T::Describe (when T has its own) and its base.
template <class T>
const TypeInfo* TypeOf() {
    static const TypeInfo* info = [] {
        auto* t = new TypeInfo();  // lives for the process
        if constexpr (requires { T::StaticTypeName(); })
            t->name = T::StaticTypeName();
        else
            t->name = typeid(T).name();
        if constexpr (requires { typename T::Super; }) {
            if constexpr (!std::is_same_v<typename T::Super, void>)
                t->base = TypeOf<typename T::Super>();
        }
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>)
            t->factory = []() -> Component* { return new T(); };
        if constexpr (HasOwnDescribe<T>) {
            TypeBuilder<T> builder(*t);
            T::Describe(builder);
        }
        if constexpr (std::is_base_of_v<Component, T>) TypeRegistry::Add(t);
        return t;
    }();
    return info;
}

template <class T>
void RegisterType() {
    TypeRegistry::Add(TypeOf<T>());
}

// Declares a component class's place in the registry. Put it first in the class body.
#define TESSALY_COMPONENT(Type, Base)                                                   \
public:                                                                                 \
    using Super = Base;                                                                 \
    static const char* StaticTypeName() { return #Type; }                               \
    const ::tessaly::TypeInfo* GetType() const override { return ::tessaly::TypeOf<Type>(); } \
                                                                                        \
private:

// A saved call to a method by name, as buttons and event triggers bind them in templates.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;  // a type name; empty: every component of the target
    std::string method;
    Json argument;  // null, a text, an int or a float

    static void Describe(TypeBuilder<PersistentCall>& t);
    void Invoke() const;
};

}  // namespace tessaly
