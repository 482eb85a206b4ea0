/*
 * Derives the level list's paging from the progress number alone, and settles hidden groups by
 * asking the caller's isWon about each ending.
 */
#include "screens/LevelPages.h"

#include <algorithm>

#include "framework/AppConst.h"

namespace tessaly {

int LevelPages::ClampLevelNow(int levelNow) {
    return std::clamp(levelNow, 0, kLevelMax);
}

int LevelPages::PageNow(int levelNowMax) {
    // Stops at 1 even from kHiddenFrom on, where PageNowMax gives 2: the hidden page can be
    // reached but is not the opening one.
    return levelNowMax >= 19 ? 1 : 0;
}

int LevelPages::PageNowMax(int levelNowMax) {
    if (levelNowMax >= kHiddenFrom) return 2;
    return levelNowMax >= 19 ? 1 : 0;
}

int LevelPages::ActiveButtons(int page, int levelNowMax) {
    // Progress counts from 0, hence the + 1: at 25, page 1 shows 25 - 20 + 1 = 6 buttons.
    return std::clamp(levelNowMax - kButtonsPerPage * page + 1, 0, kButtonsPerPage);
}

bool LevelPages::GroupComplete(int group, const std::function<bool(const std::string&)>& isWon) {
    if (group < 0 || group >= static_cast<int>(AppConst::KeyLevelBelong.size())) return false;
    for (const char* level : AppConst::KeyLevelBelong[static_cast<size_t>(group)])
        for (int ending = 0; ending < 3; ++ending)
            if (!isWon(std::string(level) + "A" + std::to_string(ending))) return false;
    return true;
}

}  // namespace tessaly
