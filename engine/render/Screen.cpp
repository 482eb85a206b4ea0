#include "engine/render/Screen.h"

#include <algorithm>

namespace tessaly {
namespace {
// The reference phone until the player says otherwise.
int g_Width = 750;
int g_Height = 1334;
float g_Dpi = 326;
}  // namespace

int Screen::Width() {
    return g_Width;
}
int Screen::Height() {
    return g_Height;
}
float Screen::Dpi() {
    return g_Dpi;
}

void Screen::Set(int width, int height, float dpi) {
    g_Width = std::max(1, width);
    g_Height = std::max(1, height);
    g_Dpi = dpi > 0 ? dpi : 96;
}

}  // namespace tessaly
