// The top bar of a puzzle level: the icons of endings won in earlier plays, the win animation
// of an ending won now (on game time), and the guide mark that help shrinks away for good.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "screens/Window_Top.h"
#include "tests/screens/ShellFixture.h"

namespace tessaly::testing {
namespace {

class TopBarTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        GameObject* panel = game->GetGameObject()->Transform().Parent()->GetGameObject();
        top = AddWindow<Window_Top>(WindowName::Window_Top, panel);
        GameObject* go = top->GetGameObject();
        top->m_UITopTrans = &Child(go, "Bar")->Transform();
        top->m_PointerTrans = &Child(go, "Pointer")->Transform();
        top->m_GuidTrans = &Child(go, "Guide")->Transform();
        for (int i = 0; i < 3; ++i)
            top->m_Achievements.push_back(ImageOn(go, "Icon" + std::to_string(i)));
        top->Init();
        go->SetActive(false);
    }
    std::vector<int> Lit() const {
        std::vector<int> out;
        for (int i = 0; i < 3; ++i)
            if (top->m_Achievements[static_cast<size_t>(i)]->Enabled()) out.push_back(i);
        return out;
    }
    Vector3 ScaleOf(int icon) const {
        return top->m_Achievements[static_cast<size_t>(icon)]->Transform().LocalScale();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    Window_Top* top = nullptr;
};

TEST_F(TopBarTest, IconsOfTheEndingsWonBefore) {
    struct Case {
        std::vector<std::string> won;
        std::vector<int> lit;
    };
    const Case cases[] = {
        {{}, {}},
        {{"L5A1"}, {1}},
        {{"L5A0", "L5A2"}, {0, 2}},
        {{"L6A0", "L6A1", "L50A2"}, {}},  // other levels' endings
    };
    ASSERT_NE(Open(5), nullptr);
    for (const Case& c : cases) {
        for (const char* k : {"L5A0", "L5A1", "L5A2", "L6A0", "L6A1", "L50A2"})
            GameDataManager::RemoveSerializeData(AppConst::GameInfoFile, k);
        for (const std::string& k : c.won) Own(k);
        top->OnOpen();
        EXPECT_EQ(Lit(), c.lit) << ::testing::PrintToString(c.won);
        top->OnClose();
    }
}

TEST_F(TopBarTest, WinningAnEndingNowFlipsGrowsAndSettles) {
    Own("L5A1");
    ASSERT_NE(Open(5), nullptr);
    top->OnOpen();
    ASSERT_EQ(Lit(), std::vector<int>{1});
    top->GetAchievement(0);
    EXPECT_EQ(Lit(), (std::vector<int>{0, 1}));
    Frames(3);
    EXPECT_LT(ScaleOf(0).x, 0.8f) << "flipping in";
    EXPECT_EQ(ScaleOf(0).y, 1.0f);
    // Game time: a window that stops time holds the animation.
    Time::SetTimeScale(0);
    Vector3 held = ScaleOf(0);
    Seconds(1);
    EXPECT_EQ(ScaleOf(0), held);
    Time::SetTimeScale(1);
    Seconds(0.4);  // past the three flips, in the grow
    EXPECT_GT(ScaleOf(0).x, 1.1f);
    Seconds(0.5);
    EXPECT_EQ(ScaleOf(0), (Vector3{1, 1, 1}));
    EXPECT_NEAR(top->m_Achievements[0]->Transform().LocalEulerAngles().z, 0, 0.01);
    EXPECT_EQ(ScaleOf(1), (Vector3{1, 1, 1})) << "icon 1 does not play";

    // The next play of the level shows both as won, without animation.
    top->OnClose();
    ASSERT_NE(Open(5), nullptr);
    Own("L5A0");
    top->OnOpen();
    EXPECT_EQ(Lit(), (std::vector<int>{0, 1}));
    Frames(3);
    EXPECT_EQ(ScaleOf(0), (Vector3{1, 1, 1}));
}

TEST_F(TopBarTest, HelpShrinksTheGuideForGood) {
    ShellLevel* level = Open(5);
    ASSERT_NE(level, nullptr);
    Own("L5H0");
    top->OnOpen();
    top->Btn_Help();
    ASSERT_TRUE(Shown(hint));
    ASSERT_EQ(Time::TimeScale(), 0) << "the hint stops game time";
    Seconds(0.3);  // the shrink runs on real time
    EXPECT_EQ(top->m_GuidTrans->LocalScale().x, 0);
    hint->OnClose();
    top->OnClose();
    ASSERT_NE(Open(6), nullptr);
    top->OnOpen();
    Seconds(1);
    EXPECT_EQ(top->m_GuidTrans->LocalScale().x, 0);
}

}  // namespace
}  // namespace tessaly::testing
