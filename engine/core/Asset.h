#pragma once
// Named assets that template fields can point at (pictures, clips, texts).
//
// The engine only knows an asset's kind and name; who finds the asset for a name is set by
// the game (the pack manager) through SetResolver.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tessaly {

class Asset {
public:
    virtual ~Asset() = default;
    virtual std::string_view Kind() const = 0;
    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

private:
    std::string m_Name;
};

class Assets {
public:
    using Resolver = std::function<std::shared_ptr<Asset>(std::string_view kind, std::string_view name)>;
    static void SetResolver(Resolver resolver);
    // nullptr when no resolver is set or it knows no such asset.
    static std::shared_ptr<Asset> Find(std::string_view kind, std::string_view name);

    template <class A>
    static std::shared_ptr<A> Find(std::string_view name) {
        return std::dynamic_pointer_cast<A>(Find(A::kKind, name));
    }
};

}  // namespace tessaly
