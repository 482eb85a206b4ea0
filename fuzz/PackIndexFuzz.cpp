// The pack index reader: the bytes of a pack's index.json.

#include "framework/Pack.h"
#include "fuzz/FuzzSupport.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    PackIndex index;
    std::string error;
    Pack::ParseIndex(fuzz::Text(data, size), index, error);
    return 0;
}
