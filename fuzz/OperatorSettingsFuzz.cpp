// The operator settings: the text of settings.json.

#include "framework/OperatorSettings.h"
#include "fuzz/FuzzSupport.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    OperatorSettings::Parse(fuzz::Text(data, size), "settings.json");
    return 0;
}
