// The level list drawn from saved progress: buttons shown up to the furthest level, ending marks
// of regular levels, hidden levels that open when their group has every ending and stay open by
// their saved flag, and the level info panel for a regular and a hidden level.

#include <gtest/gtest.h>

#include "engine/effects/ToneEffect.h"
#include "tests/screens/ShellFixture.h"

namespace tessaly::testing {
namespace {

class LevelListTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        GameObject* go = game->GetGameObject();
        for (int p = 0; p < 3; ++p) {
            GameObject* pageGo = Child(go, "Page" + std::to_string(p));
            game->page.push_back(&pageGo->Transform());
            for (int b = 0; b < (p < 2 ? 20 : 4); ++b) {
                GameObject* button = Child(pageGo, "Button" + std::to_string(b));
                button->AddComponent<Image>();
                Child(button, "Frame");
                ImageOn(button, "Head");
                GameObject* marks = Child(button, "Marks");
                for (int m = 0; m < 3; ++m) {
                    ImageOn(marks, "Mark" + std::to_string(m))
                        ->GetGameObject()
                        ->AddComponent<ToneEffect>();
                }
            }
        }
        game->info1 = Child(go, "Info1");
        game->info2 = Child(go, "Info2");
        for (int m = 0; m < 3; ++m) {
            game->m_Achievements.push_back(ImageOn(go, "InfoMark" + std::to_string(m)));
            game->m_AchievementsText.push_back(TextOn(go, "InfoCaption" + std::to_string(m)));
        }
        game->m_Achievement = ImageOn(go, "HiddenMark");
        game->m_AchievementText = TextOn(go, "HiddenCaption");
        game->m_LevelNameText = TextOn(go, "Title");
        game->m_LevelNameText2 = TextOn(go, "Title2");
    }
    RectTransform* Button(int page, int index) const {
        return game->page[static_cast<size_t>(page)]->GetChild(static_cast<size_t>(index));
    }
    bool Active(int page, int index) const {
        return Button(page, index)->GetGameObject()->ActiveSelf();
    }
    // The ending marks drawn as won (their not-yet-won look switched off).
    std::vector<int> Won(int page, int index) const {
        std::vector<int> out;
        RectTransform* marks = Button(page, index)->GetChild(2);
        for (int m = 0; m < 3; ++m)
            if (marks->GetChild(static_cast<size_t>(m))
                    ->GetComponent<ToneEffect>()
                    ->EffectFactor() == 0)
                out.push_back(m);
        return out;
    }
    Color ColourOf(int page, int index) const {
        return Button(page, index)->GetComponent<Image>()->GetColor();
    }
    static void WinGroup(size_t group, const std::string& except = "") {
        for (const char* level : AppConst::KeyLevelBelong[group])
            for (const char* e : {"A0", "A1", "A2"})
                if (std::string(level) + e != except) Own(std::string(level) + e);
    }
    void OpenList(int levelNow) {
        GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyLevelNow,
                                          std::to_string(levelNow));
        game->OnOpen();
    }
    std::vector<int> HiddenShown() const {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i)
            if (Active(2, i)) out.push_back(i);
        return out;
    }
};

TEST_F(LevelListTest, ButtonsAndMarksOfRegularLevels) {
    Own("L5A1");
    Own("L6A0");
    Own("L6A2");
    OpenList(6);
    for (int b = 0; b < 20; ++b) EXPECT_EQ(Active(0, b), b <= 6) << b;
    for (int b = 0; b < 20; ++b) EXPECT_FALSE(Active(1, b)) << b;
    EXPECT_EQ(Won(0, 5), std::vector<int>{1});
    EXPECT_EQ(Won(0, 6), (std::vector<int>{0, 2}));
    EXPECT_TRUE(Won(0, 4).empty());
    // Level type 2 of the table gives the third colour.
    EXPECT_EQ(ColourOf(0, 5), game->headColor[2]);
}

TEST_F(LevelListTest, HiddenLevelsOpenByTheirGroupAndStayOpenByTheirFlag) {
    WinGroup(0);           // opens L41 (place 0)
    WinGroup(1, "L39A2");  // one ending short: L42 (place 1) stays shut
    GameDataManager::SetSerializeData(AppConst::GameGlobalFile, "L40", "True");  // opened before
    Own("L41A0");

    OpenList(35);  // below 36 the hidden page is not even tested
    EXPECT_TRUE(HiddenShown().empty());
    EXPECT_EQ(Global("L41"), "<absent>");

    OpenList(36);
    EXPECT_EQ(HiddenShown(), (std::vector<int>{0, 2}));
    EXPECT_EQ(Global("L41"), "True");
    EXPECT_EQ(Global("L42"), "<absent>");
    EXPECT_EQ(Global("L43"), "<absent>");
    EXPECT_EQ(ColourOf(2, 0), game->headColor[0]);
    EXPECT_EQ(ColourOf(2, 2), game->headColor[2]);
    EXPECT_EQ(Won(2, 0), std::vector<int>{0});
    EXPECT_TRUE(Won(2, 2).empty());

    // The missing ending won: the group opens at the next return to the list.
    Own("L39A2");
    OpenList(36);
    EXPECT_EQ(HiddenShown(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Global("L42"), "True");

    // Progress lost later: the saved flags keep the levels open.
    for (const char* level : AppConst::KeyLevelBelong[0])
        GameDataManager::RemoveSerializeData(AppConst::GameInfoFile, std::string(level) + "A0");
    OpenList(39);
    EXPECT_EQ(HiddenShown(), (std::vector<int>{0, 1, 2}));
}

TEST_F(LevelListTest, InfoPanelOfARegularAndAHiddenLevel) {
    Own("L5A0");
    game->Btn_OpenLevelInfo(5);
    EXPECT_EQ(game->m_LevelNowIndex, 5);
    EXPECT_TRUE(game->info1->ActiveSelf());
    EXPECT_FALSE(game->info2->ActiveSelf());
    EXPECT_EQ(game->m_LevelNameText->GetText(), "Find the way out");
    std::vector<bool> enabled;
    std::vector<std::string> captions;
    for (int m = 0; m < 3; ++m) {
        enabled.push_back(game->m_Achievements[static_cast<size_t>(m)]->Enabled());
        captions.push_back(game->m_AchievementsText[static_cast<size_t>(m)]->GetText());
    }
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(captions, (std::vector<std::string>{"Out!", "Not yet", "Not yet"}));

    game->Btn_OpenLevelInfo(41);
    EXPECT_EQ(game->m_LevelNowIndex, 41);
    EXPECT_FALSE(game->info1->ActiveSelf());
    EXPECT_TRUE(game->info2->ActiveSelf());
    EXPECT_EQ(game->m_LevelNameText2->GetText(), "The hidden one");
    EXPECT_EQ(game->m_AchievementText->GetText(), "Not yet");
}

}  // namespace
}  // namespace tessaly::testing
