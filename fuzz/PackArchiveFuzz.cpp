// The pack archive reader: the bytes of a whole pack file, its directory, its index and every
// member the index names.

#include <vector>

#include "framework/Pack.h"
#include "fuzz/FuzzSupport.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::string error;
    auto pack = Pack::FromBytes(std::vector<uint8_t>(data, data + size), "fuzz", error);
    if (pack)
        for (const auto& [name, entry] : pack->Entries()) pack->Bytes(name);
    return 0;
}
