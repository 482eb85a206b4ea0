#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tessaly::Log::SetEcho(false);  // tests read the log through LogCapture
    return RUN_ALL_TESTS();
}
