// tessaly_packer <content folder> <pack folder> <cache folder>
// Builds the five packs and the manifest pack; prints each content fault and exits 1 on any.

#include <cstdio>

#include "tools/packer/Packer.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: tessaly_packer <content folder> <pack folder> <cache folder>\n");
        return 2;
    }
    tessaly::tools::Packer packer({argv[1], argv[2], argv[3]});
    const bool ok = packer.Run();
    for (const std::string& line : packer.GetFaults().Lines())
        std::fprintf(stderr, "content: %s\n", line.c_str());
    if (!ok) {
        std::fprintf(stderr, "content: the packs were not built\n");
        return 1;
    }
    return 0;
}
