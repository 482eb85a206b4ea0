#pragma once
// What every fuzz target shares: the log kept quiet (a finding is a crash, a hang or a
// sanitizer report, never a log line) and the input as text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace tessaly::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void QuietLog() {
    static const bool quiet = (Log::SetEcho(false), true);
    (void)quiet;
}

}  // namespace tessaly::fuzz
