#pragma once
// Templates: JSON documents of object trees (see engine/core/TEMPLATES.md).

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace tessaly {

class GameObject;

class Templates {
public:
    // Finds the document of a template by name (nested templates and InstantiateNamed).
    using Provider = std::function<const Json*(std::string_view name)>;
    static void SetProvider(Provider provider);

    // Builds the tree of doc under parent (top level when null) and names its root
    // "Name(Clone)". Errors are logged with the template name and object path; loading goes on.
    // Returns nullptr only when doc is not an object node.
    static GameObject* Instantiate(const Json& doc, std::string_view templateName,
                                   GameObject* parent = nullptr);
    // The same for a template the provider knows; nullptr (and a logged error) when it does not.
    static GameObject* InstantiateNamed(std::string_view name, GameObject* parent = nullptr);

    // The template document of a live subtree. References leaving the subtree are kept as
    // handles, so a copy made from it points at the same outside objects.
    static Json Serialize(const GameObject* root);
};

}  // namespace tessaly
