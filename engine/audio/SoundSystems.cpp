/*
 * Looks for signs of a sound card or sound server in environment variables, file names and
 * PulseAudio settings, without opening a device. The checks run in order and the first hit ends
 * the search, its description going to why. File-system errors count as nothing found and do not
 * throw. A wrong yes costs a failed open later, which the caller handles, while a wrong no leaves
 * the player silent.
 */
#include "engine/audio/SoundSystems.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// A name in the folder that starts with prefix.
bool HoldsEntryStarting(const std::string& dir, std::string_view prefix) {
    std::error_code ec;
    // A missing folder sets ec, so the loop body does not run and the answer is no.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with(prefix)) return true;
    }
    return false;
}

// A PulseAudio client settings file that names a server ("default-server = ...").
bool NamesPulseServer(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t at = line.find_first_not_of(" \t");
        // A commented-out setting does not count; indentation does not matter.
        if (at == std::string::npos || line[at] == '#' || line[at] == ';') continue;
        if (std::string_view(line).substr(at).starts_with("default-server")) return true;
    }
    return false;
}

}  // namespace

SoundSystemView SoundSystemView::Machine() {
    // With an empty root the paths stay absolute. getenv gives null for an unset variable, and a
    // string cannot be built from null.
    return {"", [](const char* name) {
                const char* value = std::getenv(name);
                return std::string(value ? value : "");
            }};
}

bool MachineMayHaveSound(const SoundSystemView& view, std::string* why) {
    auto found = [&](std::string what) {
        if (why) *why = std::move(what);
        return true;
    };
    auto env = [&](const char* name) { return view.env ? view.env(name) : std::string(); };
    // A driver or server the user named: let the sound library try it.
    for (const char* name :
         {"SDL_AUDIODRIVER", "AUDIODEV", "PULSE_SERVER", "PIPEWIRE_REMOTE", "JACK_DEFAULT_SERVER"})
        if (!env(name).empty()) return found(std::string("the variable ") + name);

    const std::string& root = view.root;
    if (HoldsEntryStarting(root + "/dev/snd", "pcm")) return found("a sound card");
    if (Exists(root + "/dev/dsp")) return found("an OSS sound device");

    std::string runtime = env("XDG_RUNTIME_DIR");
    // With root /t and XDG_RUNTIME_DIR=/run/user/1000 the PulseAudio socket is sought at
    // /t/run/user/1000/pulse/native; without the variable the path is built from the user id.
    runtime = runtime.empty() ? root + "/run/user/" + std::to_string(::getuid()) : root + runtime;
    for (const std::string& socket :
         {runtime + "/pulse/native", runtime + "/pipewire-0", root + "/run/pulse/native",
          root + "/var/run/pulse/native", root + "/tmp/sndio", root + "/var/run/sndiod"})
        if (Exists(socket)) return found("a sound server at " + socket);
    if (HoldsEntryStarting(root + "/dev/shm", "jack")) return found("a JACK server");

    std::string config = env("XDG_CONFIG_HOME");
    // With neither variable set, the user's own settings file is left out. Root is added only
    // below, so HOME=/home/u leads to root plus /home/u/.config/pulse/client.conf.
    if (config.empty() && !env("HOME").empty()) config = env("HOME") + "/.config";
    std::error_code ec;
    std::vector<std::string> settings{root + "/etc/pulse/client.conf"};
    if (!config.empty()) settings.push_back(root + config + "/pulse/client.conf");
    for (fs::directory_iterator it(root + "/etc/pulse/client.conf.d", ec), end;
         !ec && it != end; it.increment(ec))
        settings.push_back(it->path().string());
    for (const std::string& file : settings)
        if (NamesPulseServer(file)) return found("a sound server named in " + file);
    if (why) *why = "no sound card and no sound server";
    return false;
}

}  // namespace tessaly
