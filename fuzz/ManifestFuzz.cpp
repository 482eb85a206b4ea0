// The manifest reader: the bytes of the manifest pack's main asset.

#include <cstdlib>

#include "framework/Pack.h"
#include "fuzz/FuzzSupport.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    PackManifest manifest;
    std::string error;
    if (!PackManifest::FromBytes(fuzz::Text(data, size), manifest, error)) return 0;
    // A manifest that reads writes out to one that reads the same.
    PackManifest again;
    if (!PackManifest::FromJson(manifest.ToJson(), again, error) ||
        again.packs.size() != manifest.packs.size())
        std::abort();
    return 0;
}
