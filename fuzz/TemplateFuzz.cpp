// The template loader: a template document built into objects with every type of the game,
// the document also reachable by name, so it can nest itself.

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "fuzz/FuzzSupport.h"
#include "levels/LevelTypes.h"

using namespace tessaly;

namespace {
Json g_Document;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const bool registered = (RegisterLevelTypes(), true);
    (void)registered;
    std::string_view text = fuzz::Text(data, size);
    g_Document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (g_Document.is_discarded()) return 0;
    Templates::SetProvider([](std::string_view name) -> const Json* {
        return name == "Self" ? &g_Document : nullptr;
    });
    {
        World world;
        GameObject* root = Templates::Instantiate(g_Document, "Self");
        if (root) {
            Templates::Serialize(root);
            GameObject::Destroy(root);
        }
        world.Step(1.0 / 60);
    }
    Templates::SetProvider(nullptr);
    return 0;
}
