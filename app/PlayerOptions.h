#pragma once
// The desktop player's command line.

#include <optional>
#include <string>
#include <vector>

namespace tessaly {

struct PlayerOptions {
    int width = 450;
    int height = 800;
    std::string dataDir;
    std::string assetsDir;
    std::string language;
    bool headless = false;
    bool offline = false;             // the network counts as unreachable
    std::optional<long long> frames;  // quit after this many frames
    std::string screenshot;           // write the last frame here
    // Write the clock time (CLOCK_MONOTONIC nanoseconds) the first screen was first drawn at
    // here: the start-up benchmark measures from its own start of the process to it.
    std::string firstFrameStamp;
    bool debug = false;
    std::string script;
    bool demo = false;  // the stand-in scene instead of the game
    bool help = false;
};

// false with a message in error for an unknown option or a bad value.
bool ParsePlayerOptions(const std::vector<std::string>& args, PlayerOptions& out,
                        std::string& error);
const char* PlayerUsage();

}  // namespace tessaly
