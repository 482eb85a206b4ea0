#pragma once
// Text assets: plain texts (data tables) and template documents.

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"

namespace tessaly {

class TextAsset final : public Asset {
public:
    static constexpr std::string_view kKind = "text";
    std::string_view Kind() const override { return kKind; }
    std::string text;
};

class TemplateAsset final : public Asset {
public:
    static constexpr std::string_view kKind = "template";
    std::string_view Kind() const override { return kKind; }
    Json document;
};

}  // namespace tessaly
