// The level list's swipe: the pages the saved progress opens, a slow drag that follows the
// finger (half the distance toward a page that does not exist) and a quick flick, each ending
// on a page change or a snap back.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "tests/screens/ShellFixture.h"
#include "tests/support/CaseName.h"

namespace tessaly::testing {
namespace {

struct SwipeCase {
    const char* name;
    int levelNow;  // the saved "LevelNow"
    int pageOnOpen, dots;
    float dx;      // the finger's travel, in canvas units
    int frames;    // drag events, one a frame (more than 12 is a slow drag)
    float during;  // the strip's x at the last drag event
    int pageAfter;
};
void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.name;
}

const SwipeCase kSwipes[] = {
    {"18: right on page 0 follows at half and snaps back", 18, 0, 1, 200, 20, 100, 0},
    {"18: left with no page 1 follows at half and snaps back", 18, 0, 1, -400, 20, -200, 0},
    {"19: opens on page 1, a slow drag right goes to page 0", 19, 1, 2, 400, 20, -300, 0},
    {"19: a slow drag short of half a page snaps back", 19, 1, 2, 300, 20, -400, 1},
    {"19: a flick of a seventh of the screen turns the page", 19, 1, 2, 100, 3, -600, 0},
    {"19: a shorter flick does not", 19, 1, 2, 50, 3, -650, 1},
    {"36: three pages, left to the hidden levels", 36, 1, 3, -400, 20, -1100, 2},
    {"36: right on page 1 goes back to page 0", 36, 1, 3, 400, 20, -300, 0},
};

class LevelListSwipeTest : public ShellFixture, public ::testing::WithParamInterface<SwipeCase> {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        GameObject* go = game->GetGameObject();
        game->levelLayout = &Child(go, "Strip")->Transform();
        for (int i = 0; i < 3; ++i) game->point.push_back(ImageOn(go, "Dot" + std::to_string(i)));
    }
    int Dots() const {
        int n = 0;
        for (const Ref<Image>& d : game->point) n += d->GetGameObject()->ActiveSelf();
        return n;
    }
};

TEST_P(LevelListSwipeTest, EndsOnAPageOrSnapsBack) {
    const SwipeCase& c = GetParam();
    GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyLevelNow,
                                      std::to_string(c.levelNow));
    game->OnOpen();
    ASSERT_EQ(game->m_PageNow, c.pageOnOpen);
    EXPECT_EQ(Dots(), c.dots);
    EXPECT_EQ(game->levelLayout->AnchoredPosition().x, -700.0f * c.pageOnOpen);

    Vector2 from{375, 600};
    Input::FeedPointer(from, true);
    Frames(1);
    game->BeginDrag();
    for (int i = 1; i <= c.frames; ++i) {
        Input::FeedPointer(from + Vector2{c.dx * i / c.frames, 0}, true);
        Frames(1);
        game->Drag();
    }
    EXPECT_NEAR(game->levelLayout->AnchoredPosition().x, c.during, 0.5);
    game->EndDrag();
    Input::FeedPointer(from + Vector2{c.dx, 0}, false);
    Frames(30);
    EXPECT_EQ(game->m_PageNow, c.pageAfter);
    EXPECT_NEAR(game->levelLayout->AnchoredPosition().x, -700.0f * c.pageAfter, 0.5);
    EXPECT_EQ(game->dragTime, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelListSwipeTest, ::testing::ValuesIn(kSwipes),
                         CaseName<SwipeCase>);

}  // namespace
}  // namespace tessaly::testing
