// The data table reader: a table asset's text.

#include "framework/GameDataManager.h"
#include "fuzz/FuzzSupport.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::string error;
    GameDataManager::ParseTable(fuzz::Text(data, size), &error);
    return 0;
}
