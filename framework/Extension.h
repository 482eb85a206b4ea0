#pragma once
// Saved texts to values, the same on every machine: the player's locale never changes how
// "0.5" or "True" reads.

#include <string_view>

namespace tessaly {

class Extension {
public:
    // True only for "True" in any letter case, blanks around it allowed.
    static bool ToBool(std::string_view text);
    // The signed 32-bit whole number of the text (sign, decimal digits, blanks around it);
    // 0 when it does not read as one, also on overflow.
    static int ToInt(std::string_view text);
    // The finite decimal number of the text ('.' as the decimal point, optional exponent,
    // blanks around it); 0 when it does not read as one.
    static float ToFloat(std::string_view text);
};

}  // namespace tessaly
