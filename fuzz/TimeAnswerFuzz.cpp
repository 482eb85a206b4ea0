// The time answer: the body the time service sends back.

#include "fuzz/FuzzSupport.h"
#include "services/TimeManager.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    TimeManager::ReadStamp(std::string(fuzz::Text(data, size)));
    return 0;
}
