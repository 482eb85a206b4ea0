#pragma once
// The operator's settings for the outside services: advertisement ids, the analytics key and
// channel, the speech keys, store and maker links, service hosts.
//
// They are never compiled in. Each comes from the environment variable "TESSALY_" + its name
// (as written, or in upper case), else from the member of that name in "settings.json" (a JSON
// object of texts) in the data folder. A setting found nowhere is the empty text, and the
// service that needs it counts as off. Secret values are never logged: to report what is
// configured, list the names (SetKeys, Summary), never the values.

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

class OperatorSettings {
public:
    struct KeyInfo {
        const char* name;
        bool secret;
    };
    // Every setting the game knows, in a fixed order.
    static std::span<const KeyInfo> Keys();
    static bool IsSecret(std::string_view key);

    // The value, or "" when not configured (or not a known setting). Loads on first use.
    static std::string Get(std::string_view key);
    static bool IsSet(std::string_view key);
    // Names of the settings that hold a value, in Keys() order; never their values.
    static std::vector<std::string> SetKeys();
    // One line for the log, e.g. "AdMobID, GAID (secret)"; "none" when nothing is set.
    static std::string Summary();

    // The known settings that the text of a settings file sets to a text; what is not (the
    // whole text, or one member) is logged under label, never quoting a value, and skipped.
    static std::map<std::string, std::string> Parse(std::string_view text,
                                                    const std::string& label);

    // Reads the file and the environment again (after the data folder moved, and in tests).
    static void Reload();
    // The settings file: "settings.json" in the data folder.
    static std::filesystem::path SettingsPath();
};

}  // namespace tessaly
