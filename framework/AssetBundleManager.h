#pragma once
// The five resource packs: opened on worker threads at start-up, moved into the loaded packs by
// the per-frame step, and asked for named assets by every other part. Nothing is unloaded.
//
// Files: <asset folder>/AssetBundles/<platform>/<pack>.vorpak, and the manifest pack
// <asset folder>/AssetBundles/<platform>/<platform>.

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"
#include "framework/Pack.h"

namespace tessaly {

// The member name is the pack file's base name.
enum class AssetBundleNames { gamedatas = 0, textures = 1, prefabs = 2, sounds = 3, others = 4 };
inline constexpr int kAssetBundleCount = 5;
const char* AssetBundleName(AssetBundleNames name);

// One open pack; m_AssetBundle is null when its file could not be opened.
class LoadedAssetBundle {
public:
    LoadedAssetBundle() = default;
    explicit LoadedAssetBundle(std::shared_ptr<Pack> bundle) : m_AssetBundle(std::move(bundle)) {}
    std::shared_ptr<Pack> m_AssetBundle;
};

// A pending asynchronous open of one pack file.
class AssetBundleCreateRequest {
public:
    AssetBundleCreateRequest(AssetBundleNames name, std::string path);
    ~AssetBundleCreateRequest();

    AssetBundleNames Bundle() const { return m_Bundle; }
    const std::string& Path() const { return m_Path; }
    bool IsDone() const;
    // Blocks until the worker has finished (tests and tools; the game polls IsDone).
    void Wait() const;
    // After IsDone: the pack, or null with Error() telling why.
    std::shared_ptr<Pack> GetAssetBundle() const;
    const std::string& Error() const;

private:
    struct Result {
        std::shared_ptr<Pack> pack;
        std::string error;
    };
    AssetBundleNames m_Bundle;
    std::string m_Path;
    std::shared_future<Result> m_Future;
};

class AssetBundleManager : public Component {
    TESSALY_COMPONENT(AssetBundleManager, Component)

public:
    static constexpr std::string_view AssetBundlesFodlerName = "AssetBundles";

    // Registers the class and AssetBundleNames (once per process is enough).
    static void RegisterTypes();

    // The manager, added to the start-up object on first use.
    static AssetBundleManager* Instance();

    // The app's asset folder; set before Init (default "assets").
    static void SetAssetFolder(std::string folder);
    static const std::string& AssetFolder();
    // "Linux" for the desktop player.
    static std::string GetPlatformName();
    // Every pack or manifest that could not be opened, as "file: reason", in order.
    static std::vector<std::string> LoadErrors();
    static void ClearLoadErrors();

    // Fixes the pack folder, reads the manifest pack at once and installs the asset
    // resolvers of templates and template fields.
    void Init();

    // Nothing when the pack is loaded; the pending request when there is one; else a new one.
    std::shared_ptr<AssetBundleCreateRequest> LoadAssetBundleAsync(AssetBundleNames name);
    // True while any request is pending.
    bool IsLoadAseetBundle() const { return !m_AssetBundleRequests.empty(); }
    // Blocks until every pending request's worker is done; the next step moves them all.
    void WaitForPendingRequests() const;

    // The asset of that name and kind from a loaded pack; nullptr when the pack lacks it.
    // A pack not loaded: an error entry and nullptr. T: TextAsset, TemplateAsset, Sprite,
    // AudioClip.
    template <class T>
    std::shared_ptr<T> LoadAsset(AssetBundleNames bundle, std::string_view name) {
        return std::dynamic_pointer_cast<T>(LoadAssetOfKind(bundle, T::kKind, name));
    }
    std::shared_ptr<Asset> LoadAssetOfKind(AssetBundleNames bundle, std::string_view kind,
                                           std::string_view name);

    // True and the loaded pack, or false.
    bool GetLoadedAssetBundle(AssetBundleNames name, LoadedAssetBundle& bundle) const;

    const std::string& LoadingAssetPath() const { return m_LoadingAssetPath; }
    // The manifest read by Init; null when the manifest pack could not be read.
    const PackManifest* Manifest() const { return m_AssetBundleManifest.get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    static void AddLoadError(const std::string& error);
    void InstallResolvers();

    static Ref<AssetBundleManager> m_Instance;

    std::string m_LoadingAssetPath;
    std::shared_ptr<PackManifest> m_AssetBundleManifest;
    std::map<AssetBundleNames, LoadedAssetBundle> m_LoadedAssetBundles;
    std::map<AssetBundleNames, std::shared_ptr<AssetBundleCreateRequest>> m_AssetBundleRequests;
};

}  // namespace tessaly
