#pragma once
// What the game asks of the device: its folders, language, id, screen shape, web pages,
// pause and resume, and whether the network is there. The desktop player fills in the
// settings from its command line; tests set and reset them freely. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace tessaly {

enum class ScreenOrientation { Portrait, Landscape };

class Platform {
public:
    // --- folders ---
    // The app's private data folder, without a trailing '/'; made on first use.
    static const std::string& DataPath();
    // Uses dir (made when missing) from now on; false with a log line when it cannot be made.
    static bool SetDataPath(const std::string& dir);
    // A file directly in the data folder.
    static std::string DataFile(std::string_view name);
    // Takes the data folder for this process alone: the file "tessaly.lock" in it stays locked
    // (and names this process) until UnlockDataFolder or the process ends, so a second player
    // cannot save over the first one's progress. False when another process holds it; holder
    // then gets what that process wrote ("pid 1234"). A folder that cannot hold the file
    // logs a warning and counts as taken.
    static bool LockDataFolder(std::string* holder = nullptr);
    static void UnlockDataFolder();
    // The read-only asset folder (where the packs are).
    static const std::string& AssetPath();
    static void SetAssetPath(std::string dir);

    // --- device facts ---
    // "ll" or "ll-RR" (or "ll-Ssss" for a script): the override, else the system's first
    // preferred locale, else LANG, else "en".
    static std::string SystemLanguage();
    // false (and nothing changes) for a code that is not a language tag; "" clears.
    static bool SetLanguageOverride(const std::string& code);
    // The rule of SystemLanguage on given inputs: preferred as SDL gives them ("zh_CN"),
    // lang as the LANG variable reads ("zh_CN.UTF-8"), either may be empty or null.
    static std::string ResolveLanguage(const std::string& override,
                                       const std::vector<std::string>& preferred, const char* lang);
    // A random id made the first time and kept in the data folder from then on.
    static std::string DeviceUniqueIdentifier();
    // Portrait when the height is at least the width.
    static ScreenOrientation Orientation();
    static ScreenOrientation OrientationOf(int width, int height);

    // --- web pages ---
    // Opens an https page in the system browser; anything else is refused with a log line.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    // Who opens an accepted page (the system browser by default; a log line when headless).
    using UrlOpener = std::function<bool(const std::string& url)>;
    static void SetUrlOpener(UrlOpener opener);

    // --- running ---
    static bool Headless();
    static void SetHeadless(bool headless);
    // Fired with true when the app goes to the background, false when it comes back; only
    // on a change.
    static Event<bool>& ApplicationPause();
    static void SetApplicationPaused(bool paused);
    static bool ApplicationPaused();

    // --- network ---
    // The override when set, else whether a non-loopback interface is up (read at most
    // every two seconds).
    static bool NetworkReachable();
    static void SetNetworkReachable(bool reachable);
    static void ClearNetworkOverride();

    // Back to the defaults of a fresh start (tests).
    static void Reset();
};

}  // namespace tessaly
