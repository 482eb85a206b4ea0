// The desktop player's entry: tessaly [options]; see --help.

#include <cstdio>
#include <string>
#include <vector>

#include "app/Player.h"
#include "app/PlayerOptions.h"

int main(int argc, char** argv) {
    // Leaves out argv[0], so the parser gets only the options.
    std::vector<std::string> args(argv + 1, argv + argc);
    tessaly::PlayerOptions options;
    std::string error;
    if (!tessaly::ParsePlayerOptions(args, options, error)) {
        std::fprintf(stderr, "tessaly: %s\n%s", error.c_str(), tessaly::PlayerUsage());
        return 1;
    }
    // Asked-for help goes to stdout with exit code 0; a parse error prints the usage to stderr and
    // exits 1.
    if (options.help) {
        std::fputs(tessaly::PlayerUsage(), stdout);
        return 0;
    }
    tessaly::Player player(std::move(options));
    return player.Run();
}
