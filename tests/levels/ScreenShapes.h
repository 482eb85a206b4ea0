#pragma once
// Window shapes the level tests draw at, and the names their parameterised tests take.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace tessaly::testing {

struct Shape {
    int w, h;
};

// "540x1170".
inline std::string ShapeName(Shape s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

// The name of a test of a level at a shape: "L4_540x1170".
inline std::string LevelAtShapeName(const ::testing::TestParamInfo<std::tuple<Shape, int>>& info) {
    return "L" + std::to_string(std::get<1>(info.param)) + "_" + ShapeName(std::get<0>(info.param));
}

}  // namespace tessaly::testing
