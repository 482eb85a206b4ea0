/*
 * Reads saved texts as a bool, a 32-bit int or a float. Each conversion trims blanks first. The
 * number readers then pass over one '+' and need std::from_chars to use up the whole rest, so
 * "12abc" gives 0, not 12. from_chars ignores the locale, which keeps the results the same
 * everywhere.
 */
#include "framework/Extension.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace tessaly {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars takes a leading '-' but not '+'; a sign must be followed by the number itself.
bool StripPlus(std::string_view& text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // "+5" goes on as "5"; without this test "+-5" would reach from_chars as "-5" and read as
        // -5.
        if (text.starts_with('-') || text.starts_with('+')) return false;
    }
    return !text.empty();
}

}  // namespace

bool Extension::ToBool(std::string_view text) {
    text = Trim(text);
    if (text.size() != 4) return false;
    constexpr std::string_view kTrue = "true";
    for (size_t i = 0; i < 4; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kTrue[i]) return false;
    }
    return true;
}

int Extension::ToInt(std::string_view text) {
    text = Trim(text);
    if (!StripPlus(text)) return 0;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

float Extension::ToFloat(std::string_view text) {
    text = Trim(text);
    if (!StripPlus(text)) return 0;
    float value = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", so a successful parse alone is not enough.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
    return value;
}

}  // namespace tessaly
