#pragma once
// The level list's rules: which page opens, how far the player may swipe, how many buttons of
// a page show, and when a hidden level opens.

#include <functional>
#include <string>

namespace tessaly {

struct LevelPages {
    static constexpr int kPageWidth = 700;
    static constexpr int kButtonsPerPage = 20;
    static constexpr int kPageMax = 2;
    static constexpr int kLevelMax = 39;
    // Progress from which the hidden page and the hidden levels count.
    static constexpr int kHiddenFrom = 36;

    // The saved "LevelNow" clamped to 0..39.
    static int ClampLevelNow(int levelNow);
    // 1 from 19 on (with 19 the screen opens on a page 1 that holds no button yet), else 0.
    static int PageNow(int levelNowMax);
    static int PageNowMax(int levelNowMax);
    // How many buttons of regular page `page` are shown: min(max(L - 20 page + 1, 0), 20).
    static int ActiveButtons(int page, int levelNowMax);

    // Whether every level of group `group` has all three endings won, asked level by level and
    // each level's "A0", "A1", "A2" in order, stopping at the first missing one.
    static bool GroupComplete(int group, const std::function<bool(const std::string&)>& isWon);
};

}  // namespace tessaly
