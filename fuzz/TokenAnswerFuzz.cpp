// The token answer: the body the speech service's token endpoint sends back.

#include "fuzz/FuzzSupport.h"
#include "services/TTSManager.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    TTSManager::ReadToken(std::string(fuzz::Text(data, size)));
    return 0;
}
