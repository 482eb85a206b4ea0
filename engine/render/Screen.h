#pragma once
// The screen the game draws to, in pixels. The desktop player sets it from its window; tests
// set it to the phone shape they need.

namespace tessaly {

class Screen {
public:
    static int Width();
    static int Height();
    // Pixels per inch of the device the screen stands for.
    static float Dpi();
    // Sizes below one pixel are raised to one.
    static void Set(int width, int height, float dpi);
};

}  // namespace tessaly
