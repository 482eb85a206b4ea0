// The picture decoder: the bytes of a pack member that is a picture (PNG or JPEG).

#include "engine/assets/Sprite.h"
#include "fuzz/FuzzSupport.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    Sprite::FromImageBytes("fuzz", data, size);
    return 0;
}
