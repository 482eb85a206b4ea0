#pragma once
// A table case's name as a test name: its letters and digits, each word capitalised.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tessaly::testing {

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string out;
    bool up = true;
    for (char ch : std::string(info.param.name)) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
            up = false;
        } else {
            up = true;
        }
    }
    return out;
}

}  // namespace tessaly::testing
