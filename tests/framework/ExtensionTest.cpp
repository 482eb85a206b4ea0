/*
 * Checks that the Extension functions turn saved texts into bool, int and float in the same way
 * whatever locale the process runs under. One shared set of tables is run twice, first under the
 * locale the tests start with and then under a German one. Text that does not parse as a whole
 * gives false or zero instead of an error.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "framework/Extension.h"

namespace tessaly {
namespace {

void ExpectParsesTheSameEverywhere() {
    // Only the word true counts, in any mix of case and with blanks around it; "1" and "yes" are
    // false.
    const std::pair<const char*, bool> bools[] = {
        {"True", true},   {"true", true},   {"TRUE", true},   {"  True \t", true},
        {"False", false}, {"1", false},     {"yes", false},   {"", false},
        {"Tru", false},   {"True!", false}, {"T rue", false},
    };
    for (const auto& [text, value] : bools) EXPECT_EQ(Extension::ToBool(text), value) << text;

    // The range is that of a 32-bit int: 2147483647 is kept, one more gives 0 instead of wrapping.
    // The smallest value is written as a subtraction because 2147483648 does not fit an int
    // literal.
    const std::pair<const char*, int> ints[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"+7", 7},
        {" 12 ", 12},
        {"12a", 0},
        {"1.5", 0},
        {"", 0},
        {"-", 0},
        {"+-1", 0},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"-2147483648", -2147483647 - 1},
        {"1 000", 0},
        {"1.000", 0},
        {"0x10", 0},
    };
    for (const auto& [text, value] : ints) EXPECT_EQ(Extension::ToInt(text), value) << text;

    // The expected values are exact in binary, so plain equality is enough. Infinity, not-a-number
    // and an overflow such as 1e999 all give 0.
    const std::pair<const char*, float> floats[] = {
        {"0.5", 0.5f},  {"1", 1.0f},   {"-2.25", -2.25f}, {" 0.75 ", 0.75f}, {"1e2", 100.0f},
        {"+0.5", 0.5f}, {"0,5", 0.0f}, {"abc", 0.0f},     {"", 0.0f},        {"1.5x", 0.0f},
        {"inf", 0.0f},  {"nan", 0.0f}, {"1e999", 0.0f},
    };
    for (const auto& [text, value] : floats) EXPECT_EQ(Extension::ToFloat(text), value) << text;
}

TEST(ExtensionTest, ParsesSavedTextsInTheClassicLocale) {
    ExpectParsesTheSameEverywhere();
}

// A German machine writes 0,5 and reads "0.5" as 5 with locale-bound parsing; saved texts must
// not care.
TEST(ExtensionTest, ParsesSavedTextsTheSameUnderAGermanLocale) {
    std::locale previous;
    try {
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    }
    std::string previousC = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // Without this check the run could pass under a locale that still uses the point, and would
    // prove nothing.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    ExpectParsesTheSameEverywhere();
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
}

}  // namespace
}  // namespace tessaly
