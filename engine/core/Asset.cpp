/*
 * Forwards asset lookups to one shared resolver, held in a function-local static so that it is
 * built on first use, whatever the static initialization order.
 */
#include "engine/core/Asset.h"

namespace tessaly {
namespace {
Assets::Resolver& TheResolver() {
    static Assets::Resolver resolver;
    return resolver;
}
}  // namespace

void Assets::SetResolver(Resolver resolver) { TheResolver() = std::move(resolver); }

std::shared_ptr<Asset> Assets::Find(std::string_view kind, std::string_view name) {
    auto& r = TheResolver();
    return r ? r(kind, name) : nullptr;
}

}  // namespace tessaly
