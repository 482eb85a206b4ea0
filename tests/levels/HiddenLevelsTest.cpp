// The four hidden levels through the level select, from seeded progress: a group with all its
// endings won opens its hidden level (saved, shown on the last page in the group's colour),
// whose card shows the final picture until its one ending is won and that ending's picture
// after; each plays to its single ending. A group one ending short stays shut.

#include <functional>

#include "engine/effects/ToneEffect.h"
#include "levels/Level40.h"
#include "levels/Level41.h"
#include "levels/Level42.h"
#include "levels/Level43.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

class HiddenLevelsTest : public LevelPlayTest {
protected:
    // A saved game at level 36 with every level of group `group` won three ways, except
    // `missing` (a key left out).
    void SeedGroup(size_t group, const std::string& missing = "") {
        SaveBefore(AppConst::GameGlobalFile, AppConst::KeyLevelNow, "36");
        for (const char* level : AppConst::KeyLevelBelong[group])
            for (int k = 0; k < 3; ++k) {
                const std::string key = std::string(level) + "A" + std::to_string(k);
                if (key != missing) SaveBefore(AppConst::GameInfoFile, key, "True");
            }
    }
    RectTransform* HiddenButton(size_t place) const {
        RectTransform* page = m_Game->page[2].Get();
        return page && place < page->ChildCount() ? page->GetChild(place) : nullptr;
    }
    // The card's one mark: enabled, and the name of the picture it shows.
    std::string CardPicture() const {
        Image* mark = m_Game->m_Achievement.Get();
        if (!mark || !mark->Enabled() || !mark->GetSprite()) return "";
        return mark->GetSprite()->Name();
    }

    // Play to the one ending of each hidden level.
    void PlayLevel41() {
        Wait(1.0);
        UseItem("L41Money", "Stall");
        Wait(0.7);
        UseItem("L41Horn", "PipTarget");
        Wait(5.0);
        TapScene("Crate", 0.7);
        UseItem("L41Fireworks", "DotFireworks");
        Wait(6.2);
        TapScene("FinalBG/Tap");
    }
    void PlayChat() {
        SetSceneTaps({"ClickTrigger", "BlackMask", "FinalBG/ClickTrigger", "FinalBG"});
        ASSERT_TRUE(PlayTo({}));
    }
};

struct Hidden {
    const char* level;
    int index;
    size_t place;  // in KeyHideLevel, also the group that opens it
};

class HiddenLevelOpenTest : public HiddenLevelsTest, public ::testing::WithParamInterface<Hidden> {};

TEST_P(HiddenLevelOpenTest, OpensFromTheLevelSelectAndPlaysToItsEnding) {
    const Hidden& h = GetParam();
    SeedGroup(h.place);
    Boot();
    // The level select tested the groups when it opened: this one is complete.
    EXPECT_EQ(Global(h.level), "True");
    RectTransform* button = HiddenButton(h.place);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->GetGameObject()->ActiveSelf());
    EXPECT_EQ(button->GetComponent<Image>()->GetColor(), m_Game->headColor[h.place]);
    // Its card: the final picture while the ending is not won.
    m_Game->Btn_OpenLevelInfo(h.index);
    EXPECT_EQ(CardPicture(), std::string(h.level) + "FinalAchievement");
    Open(h.index);
    ASSERT_TRUE(m_Level);
    if (h.index == 41)
        PlayLevel41();
    else
        PlayChat();
    EXPECT_EQ(ExpectOneResult(8), true);
    ExpectEndingSaved(h.level, 0, 1);
    // Back on the list: the ending's picture on the card, the mark on the button lit.
    m_Game->BackMain();
    Wait(1);
    m_Game->Btn_OpenLevelInfo(h.index);
    EXPECT_EQ(CardPicture(), std::string(h.level) + "A0");
    auto* tone = button->GetChild(2)->GetChild(0)->GetComponent<ToneEffect>();
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->EffectFactor(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, HiddenLevelOpenTest,
                         ::testing::Values(Hidden{"L41", 41, 0}, Hidden{"L42", 42, 1},
                                           Hidden{"L40", 40, 2}, Hidden{"L43", 43, 3}),
                         [](const auto& info) { return std::string(info.param.level); });

TEST_F(HiddenLevelsTest, AGroupOneEndingShortStaysShut) {
    SeedGroup(0, "L36A2");
    Boot();
    EXPECT_EQ(Global("L41"), "");
    RectTransform* button = HiddenButton(0);
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->GetGameObject()->ActiveSelf());
}

}  // namespace
}  // namespace tessaly::testing
