/*
 * Connects the engine to its host: the data folder and its lock, language, device id, web links,
 * pause state and network state. The Platform methods share one State reached through S(), and the
 * helpers above them mostly parse text or ask the system. The data folder is worked out when first
 * needed, and because the lock and the device id belong to it, moving to another folder drops
 * both. Overrides for language and network and a custom link opener take precedence over the
 * system until Reset clears them.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace tessaly {
namespace fs = std::filesystem;

namespace {

// An empty string here means not yet worked out or, for the language, not overridden. The
// optionals keep "no answer yet" apart from a plain false.
struct State {
    std::string dataPath;
    std::string assetPath;
    std::string languageOverride;
    std::string deviceId;  // read or made for dataPath
    bool headless = false;
    bool paused = false;
    std::optional<bool> networkOverride;
    std::optional<bool> networkCached;
    // Has a meaning only while networkCached is set.
    std::chrono::steady_clock::time_point networkReadAt;
    Platform::UrlOpener opener;
    Event<bool> pause;
    int lockFd = -1;  // the held lock file of the data folder
};

State& S() {
    static State state;
    return state;
}

// Stops at one character, so "/" stays "/", while "/data//" becomes "/data".
std::string WithoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string DefaultDataPath() {
    if (char* pref = SDL_GetPrefPath("", "tessaly")) {
        std::string path = pref;
        // SDL allocated the string, so it is copied first and then released with SDL's own free.
        SDL_free(pref);
        return WithoutTrailingSlash(path);
    }
    // No home to speak of: keep the files beside the working directory.
    return (fs::current_path() / "tessaly-data").string();
}

bool MakeFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Judged by whether a folder stands there now, so one that already existed counts as success
    // and a plain file of that name does not.
    if (fs::is_directory(dir, ec)) return true;
    Log::Error("Platform: cannot make the data folder " + dir);
    return false;
}

// An empty string passes here and in IsAlnum, so NormaliseLanguage checks the length of a part
// first.
bool IsAlpha(std::string_view s) {
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}
bool IsAlnum(std::string_view s) {
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// "zh_CN.UTF-8@euro" -> "zh-CN"; "" for "C", "POSIX" and anything that is not a tag.
std::string NormaliseLanguage(std::string_view raw) {
    size_t cut = raw.find_first_of(".@");
    if (cut != std::string_view::npos) raw = raw.substr(0, cut);
    if (raw.empty() || raw == "C" || raw == "POSIX") return {};
    std::vector<std::string> parts;
    std::string part;
    for (char c : raw) {
        // A doubled or trailing separator yields an empty part, which the length checks below
        // refuse: "en_" gives no tag.
        if (c == '_' || c == '-') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    if (parts[0].size() < 2 || parts[0].size() > 3 || !IsAlpha(parts[0])) return {};
    std::string out;
    for (char c : parts[0]) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p.size() < 2 || p.size() > 8 || !IsAlnum(p)) return {};
        out += '-';
        // The length of a part decides its letter case: "zh_hant_tw" becomes "zh-Hant-TW", while
        // the "419" of "es-419" is kept as it is.
        if (p.size() == 2) {  // a region
            for (char c : p) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else if (p.size() == 4 && IsAlpha(p)) {  // a script
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
            for (size_t k = 1; k < 4; ++k)
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(p[k])));
        } else {
            out += p;
        }
    }
    return out;
}

std::vector<std::string> SdlPreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // SDL ends the array with an entry whose language is null. The country may be null in a valid
    // entry, and one SDL_free releases the whole list.
    for (SDL_Locale* l = locales; l->language; ++l) {
        std::string tag = l->language;
        if (l->country) tag += std::string("_") + l->country;
        out.push_back(tag);
    }
    SDL_free(locales);
    return out;
}

// Accepts exactly the form NewDeviceId writes, 32 lower-case hex digits, so a cut or edited file
// is not taken for an id.
bool IsDeviceId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c)) ||
            std::isupper(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string NewDeviceId() {
    std::random_device rd;
    std::ostringstream out;
    // Four draws of 32 bits give eight digits each, padded with zeros so the length is always 32.
    // The ninth byte of the buffer holds the terminator.
    for (int i = 0; i < 4; ++i) {
        char buf[9];
        std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(rd()));
        out << buf;
    }
    return out.str();
}

bool HostIsValid(std::string_view host) {
    if (host.empty()) return false;
    if (host.front() == '[') {  // an IPv6 literal
        // The shortest literal has one character between the brackets, so "[]" fails and "[::1]"
        // passes.
        if (host.back() != ']' || host.size() < 3) return false;
        for (char c : host.substr(1, host.size() - 2))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        return true;
    }
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    return host.front() != '.' && host.front() != '-';
}

bool DetectNetwork() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // getifaddrs may list an interface without an address, so this must precede the read of
        // its family.
        if (!a->ifa_addr) continue;
        int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        unsigned flags = a->ifa_flags;
        // Loopback does not count, so a machine with nothing else up is offline. A true result
        // tells of a running interface, not of a server that answers.
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

bool SystemOpen(const std::string& url) {
    // Counts as success, so callers behave the same without a display.
    if (S().headless) {
        Log::Info("OpenURL: " + url + " (headless, no browser)");
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("OpenURL: the browser did not open (" + std::string(SDL_GetError()) + ")");
        return false;
    }
    return true;
}

}  // namespace

// --- folders ---

const std::string& Platform::DataPath() {
    State& s = S();
    if (s.dataPath.empty()) {
        s.dataPath = DefaultDataPath();
        MakeFolder(s.dataPath);
    }
    return s.dataPath;
}

bool Platform::SetDataPath(const std::string& dir) {
    if (dir.empty()) return false;
    UnlockDataFolder();  // the lock belongs to the folder
    // Made absolute, so a later change of working directory does not move the folder.
    std::string path = WithoutTrailingSlash(fs::absolute(dir).lexically_normal().string());
    // On failure the old path and device id stay, but the lock has been given up and must be taken
    // again.
    if (!MakeFolder(path)) return false;
    S().dataPath = path;
    S().deviceId.clear();  // the id belongs to the folder
    return true;
}

std::string Platform::DataFile(std::string_view name) {
    return DataPath() + "/" + std::string(name);
}

// True means the player may go on, which includes the cases where no lock could be made; only a
// lock held elsewhere gives false. On such a refusal holder receives the text its owner wrote.
bool Platform::LockDataFolder(std::string* holder) {
    State& s = S();
    if (s.lockFd >= 0) return true;
    const std::string file = DataFile("tessaly.lock");
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor, which would hold
    // the lock beyond this process.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning("Platform: cannot make the lock file (" + std::string(std::strerror(errno)) +
                         "); nothing stops a second player on this data folder",
                     file);
        return true;
    }
    // LOCK_NB makes a taken lock fail at once instead of waiting for its owner.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept now, because the pread and close below may change errno.
        const bool taken = errno == EWOULDBLOCK;
        if (taken && holder) {
            char text[64] = {};
            ssize_t n = pread(fd, text, sizeof text - 1, 0);
            *holder = n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
            // Trims the line end the owner wrote: "pid 412\n" is reported as "pid 412".
            while (!holder->empty() && (holder->back() == '\n' || holder->back() == ' '))
                holder->pop_back();
        }
        close(fd);
        if (taken) return false;
        Log::Warning("Platform: cannot lock the data folder; nothing stops a second player", file);
        return true;
    }
    const std::string text = "pid " + std::to_string(getpid()) + "\n";
    // Done only with the lock held, so a refused process never wipes the owner's text. The file is
    // emptied first, or a shorter pid would leave digits of a longer one behind.
    if (ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) < 0)
        Log::Warning("Platform: the lock file does not name this process", file);
    // The descriptor stays open on purpose, as the lock lasts only as long as it does.
    s.lockFd = fd;
    return true;
}

void Platform::UnlockDataFolder() {
    State& s = S();
    if (s.lockFd < 0) return;
    close(s.lockFd);  // closing the last descriptor lifts the lock
    s.lockFd = -1;
}

const std::string& Platform::AssetPath() {
    State& s = S();
    if (s.assetPath.empty()) s.assetPath = "assets";
    return s.assetPath;
}

void Platform::SetAssetPath(std::string dir) {
    S().assetPath = WithoutTrailingSlash(std::move(dir));
}

// --- device facts ---

std::string Platform::ResolveLanguage(const std::string& override,
                                      const std::vector<std::string>& preferred, const char* lang) {
    // Tries the override, the preferred list in order, then lang. Entries that give no tag are
    // skipped rather than ending the search, so a list of "C" and "de_AT" gives "de-AT".
    if (std::string tag = NormaliseLanguage(override); !tag.empty()) return tag;
    for (const std::string& p : preferred)
        if (std::string tag = NormaliseLanguage(p); !tag.empty()) return tag;
    if (lang)
        if (std::string tag = NormaliseLanguage(lang); !tag.empty()) return tag;
    return "en";
}

std::string Platform::SystemLanguage() {
    const std::string& over = S().languageOverride;
    if (!over.empty()) return ResolveLanguage(over, {}, nullptr);
    return ResolveLanguage({}, SdlPreferredLocales(), std::getenv("LANG"));
}

bool Platform::SetLanguageOverride(const std::string& code) {
    // An empty code clears the override. Text that yields no tag is refused, and the earlier
    // override stays.
    if (!code.empty() && NormaliseLanguage(code).empty()) return false;
    S().languageOverride = code;
    return true;
}

// Looks in memory, then in the data folder, and only then makes a new id, so the id stays the same
// between runs as long as its file does.
std::string Platform::DeviceUniqueIdentifier() {
    State& s = S();
    if (!s.deviceId.empty()) return s.deviceId;
    std::string file = DataFile("DeviceId");
    {
        std::ifstream in(file);
        std::string read;
        // A file that does not hold a whole id is treated like a missing one and gets replaced
        // below.
        if (in >> read && IsDeviceId(read)) return s.deviceId = read;
    }
    std::string made = NewDeviceId();
    // Written beside and renamed, so a crash never leaves half an id behind.
    std::string temp = file + ".tmp";
    bool written = false;
    {
        std::ofstream out(temp, std::ios::trunc);
        out << made << '\n';
        // Flushing brings a write error, such as a full disk, to light before the rename. The end
        // of the block then closes the file.
        written = static_cast<bool>(out.flush());
    }
    std::error_code ec;
    if (written) fs::rename(temp, file, ec);
    if (!written || ec) {
        // The failure is already settled, so ec can be reused here.
        fs::remove(temp, ec);
        Log::Error("Platform: cannot keep the device id in " + file + "; it lasts this run only");
    }
    // Kept in memory even when the write failed, so later calls in this run return the same id.
    return s.deviceId = made;
}

ScreenOrientation Platform::OrientationOf(int width, int height) {
    // A square screen counts as portrait.
    return height >= width ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

ScreenOrientation Platform::Orientation() {
    return OrientationOf(Screen::Width(), Screen::Height());
}

// --- web pages ---

bool Platform::IsOpenableUrl(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    // The length check also keeps url[i] in range in the loop below.
    if (url.size() <= kScheme.size() || url.size() > 2048) return false;
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        // Leaves only printable ASCII without spaces, so an international host name has to come in
        // its "xn--" form.
        if (u <= 0x20 || u >= 0x7f || c == '\\' || c == '"' || c == '<' || c == '>' || c == '`')
            return false;
    }
    std::string_view rest = url.substr(kScheme.size());
    // The authority ends at the first slash, question mark or hash; without one it is the whole
    // rest.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return false;  // no user names
    std::string_view host = authority;
    // The colons inside an IPv6 literal are no port separators: the last colon counts only if no
    // bracket follows it. "[::1]" thus has no port, and "[::1]:8080" has port 8080.
    if (size_t colon = authority.rfind(':');
        colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        host = authority.substr(0, colon);
    }
    return HostIsValid(host);
}

bool Platform::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        // The log shows at most 200 bytes, with control characters replaced so that the message
        // stays on one line.
        std::string shown(url.substr(0, 200));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        Log::Error("OpenURL: refused \"" + shown + "\" (only https links open)");
        return false;
    }
    std::string text(url);
    // A custom opener replaces SystemOpen altogether, its headless case included, and sees only
    // links that passed the check above.
    return S().opener ? S().opener(text) : SystemOpen(text);
}

void Platform::SetUrlOpener(UrlOpener opener) {
    S().opener = std::move(opener);
}

// --- running ---

bool Platform::Headless() {
    return S().headless;
}
void Platform::SetHeadless(bool headless) {
    S().headless = headless;
}

Event<bool>& Platform::ApplicationPause() {
    return S().pause;
}

void Platform::SetApplicationPaused(bool paused) {
    // Listeners hear of changes only; setting the same state again does nothing.
    if (S().paused == paused) return;
    // Stored before the event goes out, so a listener that asks ApplicationPaused gets the new
    // state.
    S().paused = paused;
    Log::Info(paused ? "Platform: paused" : "Platform: resumed");
    S().pause.Invoke(paused);
}

bool Platform::ApplicationPaused() {
    return S().paused;
}

// --- network ---

bool Platform::NetworkReachable() {
    State& s = S();
    if (s.networkOverride) return *s.networkOverride;
    auto now = std::chrono::steady_clock::now();
    // An answer serves for two seconds, which makes frequent polling cheap: asked at 0, 1.5 and 2
    // seconds, the system is read at 0 and 2. The steady clock ignores changes to the wall time.
    if (!s.networkCached || now - s.networkReadAt >= std::chrono::seconds(2)) {
        s.networkCached = DetectNetwork();
        s.networkReadAt = now;
    }
    return *s.networkCached;
}

void Platform::SetNetworkReachable(bool reachable) {
    S().networkOverride = reachable;
}
void Platform::ClearNetworkOverride() {
    // The cached answer is kept, so the next query may still use it if it is recent enough.
    S().networkOverride.reset();
}

void Platform::Reset() {
    // Goes through the lock's own release, since just forgetting lockFd would leave the file open
    // and locked.
    UnlockDataFolder();
    State& s = S();
    s.dataPath.clear();
    s.assetPath.clear();
    s.languageOverride.clear();
    s.deviceId.clear();
    s.headless = false;
    s.paused = false;
    s.networkOverride.reset();
    // With the cached answer gone, networkReadAt is not consulted and needs no reset. The fields
    // are cleared one by one, so a new field of State needs its own line here.
    s.networkCached.reset();
    s.opener = nullptr;
    s.pause.Clear();
}

}  // namespace tessaly
