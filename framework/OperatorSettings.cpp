/*
 * Merges a JSON file and the environment into one process-wide table and answers lookups by name.
 * The first Get loads the table, and Reload rebuilds it under the same mutex, so a lookup sees the
 * old table or the new one, not a half-built one. IsSet, SetKeys and Summary go through Get and
 * lock once per name, so a listing that overlaps a reload can mix the two.
 */
#include "framework/OperatorSettings.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "framework/FileManager.h"

namespace tessaly {
namespace {

// This order is the one Keys and Summary show, and a name missing here is dropped from the
// settings file. The array size is part of the type, so a new row needs a new count.
constexpr std::array<OperatorSettings::KeyInfo, 15> kKeys{{
    {"BaiDuTTSAppKey", true},
    {"BaiDuTTSSecretKey", true},
    {"LikeUrl", false},
    {"MoreGameUrl", false},
    {"GAID", true},
    {"GAChannel", false},
    {"AdMobID", false},
    {"AdMobBannerMedID", false},
    {"AdMobRewardID", false},
    {"ByteDanceAppID", false},
    {"ByteDanceBannerID", false},
    {"ByteDanceRewardVideoID", false},
    {"TimeServiceHost", false},
    {"TTSTokenHost", false},
    {"TTSSynthesisHost", false},
}};

// A settings file holds fifteen short texts.
constexpr size_t kMaxSettingsBytes = size_t{1} << 20;

const OperatorSettings::KeyInfo* FindKey(std::string_view key) {
    for (const auto& k : kKeys)
        if (key == k.name) return &k;
    return nullptr;
}

struct State {
    // Guards both fields below. It is not recursive: code that holds it must not call Get, IsSet
    // or Reload.
    std::mutex mutex;
    bool loaded = false;
    std::map<std::string, std::string, std::less<>> values;  // only settings that are set
};

State& TheState() {
    static State state;
    return state;
}

const char* FromEnvironment(const std::string& name) {
    std::string exact = "TESSALY_" + name;
    // A variable that exists but is empty ends the search here. For GAChannel, TESSALY_GAChannel
    // is tried first and then TESSALY_GACHANNEL.
    if (const char* v = std::getenv(exact.c_str())) return v;
    std::string upper = exact;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::getenv(upper.c_str());
}

// The settings file's members; a file that cannot be read is logged by name and counts as
// empty. Only a regular file is opened, so a pipe in its place cannot stall start-up.
std::map<std::string, std::string> FromFile(const std::filesystem::path& path) {
    Files::ReadResult file = Files::ReadRegular(path, kMaxSettingsBytes);
    if (file.status == Files::ReadStatus::Missing) return {};
    if (file.status == Files::ReadStatus::Failed) {
        Log::Error("Operator settings: cannot read " + path.string() + ": " + file.error);
        return {};
    }
    return OperatorSettings::Parse(file.bytes, path.string());
}

void LoadLocked(State& s) {
    // Starting empty lets a reload forget settings that were removed from both places.
    s.values.clear();
    for (auto& [name, value] : FromFile(OperatorSettings::SettingsPath())) s.values[name] = value;
    // The environment wins, also with an empty value (which switches that service off).
    for (const auto& k : kKeys)
        if (const char* v = FromEnvironment(k.name)) s.values[k.name] = v;
    // This has to follow the merge: an empty environment value must first replace the file's text,
    // or the file's value would survive.
    std::erase_if(s.values, [](const auto& kv) { return kv.second.empty(); });
    s.loaded = true;
}

}  // namespace

std::map<std::string, std::string> OperatorSettings::Parse(std::string_view text,
                                                           const std::string& label) {
    std::map<std::string, std::string> out;
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // catches.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        // The parser's message may quote the file's content, which can hold secrets.
        Log::Error("Operator settings: " + label + " is not a JSON object; ignored");
        return out;
    }
    for (auto& [name, value] : doc.items()) {
        if (!FindKey(name)) {
            Log::Warning("Operator settings: unknown setting \"" + name + "\" ignored");
        } else if (!value.is_string()) {
            Log::Warning("Operator settings: \"" + name + "\" is not a text; ignored");
        } else {
            out[name] = value.get<std::string>();
        }
    }
    return out;
}

std::span<const OperatorSettings::KeyInfo> OperatorSettings::Keys() {
    return kKeys;
}

bool OperatorSettings::IsSecret(std::string_view key) {
    const KeyInfo* k = FindKey(key);
    return k && k->secret;
}

std::string OperatorSettings::Get(std::string_view key) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (!s.loaded) LoadLocked(s);
    auto it = s.values.find(key);
    // The copy is made while the lock is held, so the caller's text stays valid through a later
    // Reload.
    return it == s.values.end() ? std::string() : it->second;
}

bool OperatorSettings::IsSet(std::string_view key) {
    return !Get(key).empty();
}

std::vector<std::string> OperatorSettings::SetKeys() {
    std::vector<std::string> out;
    for (const auto& k : kKeys)
        if (IsSet(k.name)) out.emplace_back(k.name);
    return out;
}

std::string OperatorSettings::Summary() {
    std::string out;
    for (const std::string& name : SetKeys()) {
        if (!out.empty()) out += ", ";
        out += name;
        if (IsSecret(name)) out += " (secret)";
    }
    return out.empty() ? "none" : out;
}

void OperatorSettings::Reload() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
}

std::filesystem::path OperatorSettings::SettingsPath() {
    return FileManager::DataFolder() / "settings.json";
}

}  // namespace tessaly
