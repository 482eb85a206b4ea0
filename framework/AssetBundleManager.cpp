/*
 * Opens the resource packs in the background and serves assets from them by name.
 * LoadAssetBundleAsync starts a worker for a pack and files the request; the per-frame Update
 * moves finished requests into the loaded map, and LoadAssetOfKind looks only in that map. Init
 * reads the manifest directly on the calling thread and installs the resolvers through which
 * templates and assets reach the manager. The asset folder and the error list are process-wide
 * statics, so they work without a manager and outlast it.
 */
#include "framework/AssetBundleManager.h"

#include <chrono>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "framework/StartupObject.h"

namespace tessaly {
namespace {

std::string& AssetFolderSetting() {
    static std::string folder = "assets";
    return folder;
}

std::mutex& ErrorsMutex() {
    static std::mutex m;
    return m;
}

// Read and changed only with ErrorsMutex held.
std::vector<std::string>& Errors() {
    static std::vector<std::string> errors;
    return errors;
}

}  // namespace

// Gives both the base name of the pack file and the name used in error entries. A value outside
// the enum gives "".
const char* AssetBundleName(AssetBundleNames name) {
    switch (name) {
        case AssetBundleNames::gamedatas:
            return "gamedatas";
        case AssetBundleNames::textures:
            return "textures";
        case AssetBundleNames::prefabs:
            return "prefabs";
        case AssetBundleNames::sounds:
            return "sounds";
        case AssetBundleNames::others:
            return "others";
    }
    return "";
}

// --- the request -----------------------------------------------------------------------------

AssetBundleCreateRequest::AssetBundleCreateRequest(AssetBundleNames name, std::string path)
    : m_Bundle(name), m_Path(std::move(path)) {
    // std::launch::async is required: a deferred task would not start by itself, and IsDone would
    // stay false however often it was polled. The path is captured by copy, so the worker does not
    // touch the request. share() lets the result be read more than once and from const methods.
    m_Future = std::async(std::launch::async, [path = m_Path] {
                   // Nothing thrown on the worker may reach the frame that moves the request:
                   // whatever goes wrong is this pack's load error.
                   Result r;
                   try {
                       r.pack = Pack::Open(path, r.error);
                   } catch (const std::exception& e) {
                       r.pack = nullptr;
                       r.error = path + ": " + e.what();
                   }
                   return r;
               }).share();
}

// The shared future of std::async joins the worker when the last copy goes.
AssetBundleCreateRequest::~AssetBundleCreateRequest() = default;

bool AssetBundleCreateRequest::IsDone() const {
    // A wait of zero seconds only polls, so the frame is not held up.
    return m_Future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void AssetBundleCreateRequest::Wait() const {
    m_Future.wait();
}

// Null means either still pending or failed, so IsDone has to be checked first to tell them apart.
std::shared_ptr<Pack> AssetBundleCreateRequest::GetAssetBundle() const {
    return IsDone() ? m_Future.get().pack : nullptr;
}

// The reference points into the shared result once the request is done, so it must not be kept
// longer than the request.
const std::string& AssetBundleCreateRequest::Error() const {
    static const std::string none;
    return IsDone() ? m_Future.get().error : none;
}

// --- the manager -----------------------------------------------------------------------------

Ref<AssetBundleManager> AssetBundleManager::m_Instance;

void AssetBundleManager::RegisterTypes() {
    RegisterType<AssetBundleManager>();
    RegisterEnum<AssetBundleNames>(
        {{"gamedatas", 0}, {"textures", 1}, {"prefabs", 2}, {"sounds", 3}, {"others", 4}});
}

AssetBundleManager* AssetBundleManager::Instance() {
    return ManagerInstance(m_Instance);
}

// Trailing slashes go because the pack path adds its own: "data//" becomes "data", while a lone
// "/" stays. A path already fixed in the manager does not change until Init runs again.
void AssetBundleManager::SetAssetFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    AssetFolderSetting() = std::move(folder);
}

const std::string& AssetBundleManager::AssetFolder() {
    return AssetFolderSetting();
}

std::string AssetBundleManager::GetPlatformName() {
    return "Linux";
}

// Returns a copy made under the lock, so the caller can walk it while new errors are added.
std::vector<std::string> AssetBundleManager::LoadErrors() {
    std::lock_guard lock(ErrorsMutex());
    return Errors();
}

void AssetBundleManager::ClearLoadErrors() {
    std::lock_guard lock(ErrorsMutex());
    Errors().clear();
}

void AssetBundleManager::AddLoadError(const std::string& error) {
    // Logged before the lock is taken, so the mutex is not held during logging.
    Log::Error("Cannot load a resource pack: " + error);
    std::lock_guard lock(ErrorsMutex());
    Errors().push_back(error);
}

void AssetBundleManager::Init() {
    // A function-local static runs its initializer once, so a repeated Init does not register the
    // types again.
    static const bool registered = (RegisterTypes(), true);
    (void)registered;
    const std::string platform = GetPlatformName();
    // With the default folder this gives "assets/AssetBundles/Linux/", and the manifest pack is
    // then "assets/AssetBundles/Linux/Linux", with no extension.
    m_LoadingAssetPath =
        AssetFolder() + "/" + std::string(AssetBundlesFodlerName) + "/" + platform + "/";
    // Dropped first, so a failed read leaves no manifest from an earlier Init.
    m_AssetBundleManifest.reset();
    std::string error;
    const std::string manifestPath = m_LoadingAssetPath + platform;
    if (auto pack = Pack::Open(manifestPath, error)) {
        const PackEntry* main = pack->Find(pack->MainAsset());
        // Bytes are fetched only for a main asset of the manifest kind. Null bytes therefore have
        // two causes, unreadable content or a wrong or absent main asset, which the branches below
        // report separately.
        const std::vector<uint8_t>* bytes =
            main && main->kind == kManifestKind ? pack->Bytes(pack->MainAsset()) : nullptr;
        if (bytes) {
            auto manifest = std::make_shared<PackManifest>();
            if (PackManifest::FromBytes(
                    std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                    *manifest, error))
                m_AssetBundleManifest = std::move(manifest);
            else
                AddLoadError(manifestPath + ": " + error);
        } else if (main && main->kind == kManifestKind) {
            AddLoadError(manifestPath + ": the manifest cannot be read");
        } else {
            AddLoadError(manifestPath + ": the main asset is not a manifest");
        }
    } else {
        AddLoadError(error);
    }
    // Reached after a manifest failure too: the resolvers depend on the loaded packs, not on the
    // manifest.
    InstallResolvers();
}

void AssetBundleManager::InstallResolvers() {
    // The resolvers look the manager up on every call, so they read nothing once it is gone.
    Templates::SetProvider([](std::string_view name) -> const Json* {
        AssetBundleManager* m = m_Instance.Get();
        if (!m) return nullptr;
        auto t = m->LoadAsset<TemplateAsset>(AssetBundleNames::prefabs, name);
        // The pack keeps the decoded document, so the pointer lives as long as the manager.
        return t ? &t->document : nullptr;
    });
    Assets::SetResolver([](std::string_view kind, std::string_view name) -> std::shared_ptr<Asset> {
        AssetBundleManager* m = m_Instance.Get();
        if (!m) return nullptr;
        // The kind alone decides the pack: a sprite is looked up in textures and nowhere else. A
        // new asset kind needs its own line here, or it falls through to the null at the end.
        if (kind == Sprite::kKind)
            return m->LoadAssetOfKind(AssetBundleNames::textures, kind, name);
        if (kind == AudioClip::kKind)
            return m->LoadAssetOfKind(AssetBundleNames::sounds, kind, name);
        if (kind == TextAsset::kKind)
            return m->LoadAssetOfKind(AssetBundleNames::gamedatas, kind, name);
        if (kind == TemplateAsset::kKind)
            return m->LoadAssetOfKind(AssetBundleNames::prefabs, kind, name);
        return nullptr;
    });
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundleManager::LoadAssetBundleAsync(
    AssetBundleNames name) {
    // An entry counts as loaded even when its pack failed to open, so a failed pack is not
    // requested again.
    if (m_LoadedAssetBundles.count(name)) return nullptr;
    // Callers asking for the same pack while it is pending share one request and one worker.
    if (auto it = m_AssetBundleRequests.find(name); it != m_AssetBundleRequests.end())
        return it->second;
    if (m_LoadingAssetPath.empty()) {
        // Asked before Init: the folder is the one Init would fix.
        m_LoadingAssetPath = AssetFolder() + "/" + std::string(AssetBundlesFodlerName) + "/" +
                             GetPlatformName() + "/";
    }
    auto request = std::make_shared<AssetBundleCreateRequest>(
        name, m_LoadingAssetPath + AssetBundleName(name) + ".vorpak");
    m_AssetBundleRequests.emplace(name, request);
    return request;
}

void AssetBundleManager::Update() {
    // Finished names are collected and erased after the loop, since erasing from the map being
    // walked would invalidate the loop's iterator.
    std::vector<AssetBundleNames> moved;
    for (const auto& [name, request] : m_AssetBundleRequests) {
        if (!request->IsDone()) continue;
        auto pack = request->GetAssetBundle();
        if (!pack) AddLoadError(request->Error());
        // Stored even when the pack is null. The request then leaves the pending map, so
        // IsLoadAseetBundle can turn false after a failure as well.
        m_LoadedAssetBundles[name] = LoadedAssetBundle(std::move(pack));
        moved.push_back(name);
    }
    for (AssetBundleNames name : moved) m_AssetBundleRequests.erase(name);
}

// Only waits: the packs are still in the pending map afterwards, and LoadAsset cannot see them
// until Update has run.
void AssetBundleManager::WaitForPendingRequests() const {
    for (const auto& [name, request] : m_AssetBundleRequests) request->Wait();
}

// Joins any worker still reading before the manager's memory goes.
void AssetBundleManager::OnDestroy() {
    WaitForPendingRequests();
}

std::shared_ptr<Asset> AssetBundleManager::LoadAssetOfKind(AssetBundleNames bundle,
                                                           std::string_view kind,
                                                           std::string_view name) {
    auto it = m_LoadedAssetBundles.find(bundle);
    // A pack not yet moved in and one that failed to open end in the same error entry; LoadErrors
    // tells of the failure.
    if (it == m_LoadedAssetBundles.end() || !it->second.m_AssetBundle) {
        Log::Error("There is no asset with name \"" + std::string(name) +
                   "\" in loadedAssetBundle " + AssetBundleName(bundle));
        return nullptr;
    }
    return it->second.m_AssetBundle->Load(kind, name);
}

// True means the request was completed, not that the pack opened: m_AssetBundle may still be null.
// On false, bundle is reset, so no earlier value is left in it.
bool AssetBundleManager::GetLoadedAssetBundle(AssetBundleNames name,
                                              LoadedAssetBundle& bundle) const {
    auto it = m_LoadedAssetBundles.find(name);
    if (it == m_LoadedAssetBundles.end()) {
        bundle = {};
        return false;
    }
    bundle = it->second;
    return true;
}

}  // namespace tessaly
