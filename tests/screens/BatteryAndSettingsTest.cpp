// The battery on the screens: the video offer refused when full and its uncapped reward, the
// start button at exactly the cost and one short, and the settings window's in-level buttons
// (home, restart paying again, restart short of battery).

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Time.h"
#include "engine/platform/ScreenCapture.h"
#include "screens/Window_Setting.h"
#include "tests/screens/ShellFixture.h"

namespace tessaly::testing {
namespace {

// Calls the windows' button handlers directly and checks what they leave behind: saved values,
// texts, the dialog, the open level and the time scale. The first fixture covers the battery's own
// rules; the second adds a settings window beside the game window and presses its buttons. Cases
// in a loop share the same windows and saved values, so the loops set or clear what the next check
// depends on. The constant is the video offer's question; an empty dialog text in the checks means
// nothing was asked.
constexpr const char* kAskVideo = "Watch a video for battery?";

class BatteryScreensTest : public ShellFixture {
protected:
    std::string FloatText() const { return uiRoot->m_FloatText->GetText(); }
    // The network time is known, and it is now.
    static void TimeKnownAt(int64_t now) {
        TimeManager* t = TimeManager::Instance();
        // Both terms are zeroed before m_TimeNow() is read, so an earlier offset is not counted
        // again. Subtracting that reading from the wanted time gives the offset that makes the
        // clock read `now`.
        t->m_ServerTime = 0;
        t->m_WasteTime = 0;
        t->m_ServerTime = now - t->m_TimeNow();
        t->m_Inited = true;
    }
};

TEST_F(BatteryScreensTest, TheVideoOfferAndItsReward) {
    struct Case {
        int battery;
        bool offered;
        std::string text, timeToFull;  // after the reward, or as they were when refused
    };
    ArmVideos();
    // 100 or more: refused with the floating text, nothing asked. Else 60, never capped.
    for (Case c : {Case{100, false, "", ""},
                   {130, false, "", ""},
                   {41, true, "101%", ""},
                   {99, true, "159%", ""},
                   {0, true, "60%", "60 min"},
                   {39, true, "99%", "2 min"}}) {
        SCOPED_TRACE(c.battery);
        SetBattery(c.battery);
        // Cleared so that a refused case can show that neither battery text was written, and so
        // that a "Full" from the case before is not read as this one's.
        game->m_BatteryText->SetText("");
        game->m_BatteryDesText->SetText("");
        uiRoot->m_FloatText->SetText("");
        game->Btn_AddBattery();
        EXPECT_EQ(DialogText(), c.offered ? kAskVideo : "");
        EXPECT_EQ(FloatText(), c.offered ? "" : "Full");
        if (c.offered) {
            dialog->Btn_CWYes();
            PayVideo();
        }
        EXPECT_EQ(Battery(), std::to_string(c.offered ? c.battery + 60 : c.battery));
        EXPECT_EQ(game->m_BatteryText->GetText(), c.text);
        EXPECT_EQ(game->m_BatteryDesText->GetText(), c.timeToFull);
        EXPECT_FALSE(Shown(dialog));
    }
}

TEST_F(BatteryScreensTest, StartAtTheCostAndOneShort) {
    struct Case {
        int battery;
        bool opens;
        std::string battery2;
    };
    // The cost is 10: a battery of 10 opens the level and ends at 0, 11 ends at 1, and 9 is
    // refused without losing anything.
    for (Case c : {Case{10, true, "0"}, {9, false, "9"}, {11, true, "1"}}) {
        SCOPED_TRACE(c.battery);
        // The case before may have left its level open, and a leftover level would make the check
        // for a refused start fail.
        game->CloseLevelNow();
        SetBattery(c.battery);
        game->Btn_OpenLevelInfo(5);
        game->Btn_Start();
        LevelBase* level = game->m_LevelNow.Get();
        EXPECT_EQ(level != nullptr, c.opens);
        EXPECT_EQ(Battery(), c.battery2);
        EXPECT_EQ(DialogText(), c.opens ? "" : kAskVideo);
        EXPECT_FALSE(uiRoot->InputBlocked());
        // The offer is declined here so that it is not still up for the next case; the battery is
        // then read a second time.
        if (Shown(dialog)) dialog->Btn_CWNo();
        EXPECT_EQ(Battery(), c.battery2) << "declining the offer changes nothing";
    }
}

// Weeks away below 100: the first frame with the network time known fills the battery, both
// texts show it, and the refill clock stops.
TEST_F(BatteryScreensTest, WeeksAwayFillOnTheFirstFrameTheTimeIsKnown) {
    const int64_t now = 1'760'000'000'000;
    SetBattery(3);
    // The clock is saved as decimal milliseconds. From 3 the battery lacks 97 points, about two
    // and a half hours of refilling at 90 seconds a point, so 21 days is far more than enough.
    GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyLastTime,
                                      std::to_string(now - 21LL * 24 * 3600 * 1000));
    Frames(2);
    EXPECT_EQ(Battery(), "3") << "nothing before the time is known";
    TimeKnownAt(now);
    Frames(1);
    EXPECT_EQ(Battery(), "100");
    EXPECT_EQ(Global(AppConst::KeyLastTime), "<absent>");
    EXPECT_EQ(game->m_BatteryText->GetText(), "100%");
    EXPECT_EQ(game->m_BatteryDesText->GetText(), "");
    // More frames with the time known must neither push the battery past 100 nor take anything
    // back.
    Frames(2);
    EXPECT_EQ(Battery(), "100");
}

// Hand-edited values past any real one count as unreadable: the battery as empty, the refill
// clock as never started; neither overflows.
TEST_F(BatteryScreensTest, HandEditedValuesOutOfRangeCountAsUnreadable) {
    const int64_t now = 1'760'000'000'000;
    // These are the lowest 32-bit and 64-bit integers. Subtracting either from an ordinary
    // positive number overflows its type, so they have to be turned down before any arithmetic is
    // done with them.
    GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyBattery,
                                      "-2147483648");
    GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyLastTime,
                                      "-9223372036854775808");
    TimeKnownAt(now);
    Frames(1);
    // The allowance is 20 ms because the clock may move on between setting the time and the frame
    // that saves it.
    EXPECT_NEAR(std::stod(Global(AppConst::KeyLastTime)), now, 20) << "the clock starts now";
    game->Btn_OpenLevelInfo(5);
    game->Btn_Start();
    EXPECT_EQ(game->m_LevelNow.Get(), nullptr) << "an empty battery starts nothing";
    EXPECT_EQ(DialogText(), kAskVideo);
    dialog->Btn_CWNo();
    // 91 seconds of frames at 60 a second: just past the 90 seconds that one point takes and well
    // short of the 180 for two.
    Frames(60 * 91);
    EXPECT_EQ(Battery(), "1") << "and refills from empty";
}

class SettingsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        GameObject* panel = game->GetGameObject()->Transform().Parent()->GetGameObject();
        settings = AddWindow<Window_Setting>(WindowName::Window_Setting, panel);
        settings->m_GameShowGo = Child(settings->GetGameObject(), "InLevel");
        // The order matters: shake, music, effects is also the order of the Press values in the
        // switches test, which uses them as indexes into m_Close.
        for (const char* mark : {"ShakeOff", "MusicOff", "EffectOff"})
            settings->m_Close.push_back(ImageOn(settings->GetGameObject(), mark));
        settings->Init();
        // The window starts hidden, so a test has to call OnOpen itself, after it has prepared the
        // level or the saved values that opening reads.
        settings->GetGameObject()->SetActive(false);
    }
    Window_Setting* settings = nullptr;
};

TEST_F(SettingsTest, InLevelButtonsOnlyWhileALevelIsOpen) {
    settings->OnOpen();
    EXPECT_FALSE(settings->m_GameShowGo->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0);
    settings->OnClose();
    EXPECT_EQ(Time::TimeScale(), 1);
    ASSERT_NE(Open(5), nullptr);
    // The in-level group is decided on opening, so the window is closed and opened again after the
    // level appears.
    settings->OnOpen();
    EXPECT_TRUE(settings->m_GameShowGo->ActiveSelf());
    settings->OnClose();
}

TEST_F(SettingsTest, HomeAndRestartFromALevel) {
    enum class Press { Home, Restart };
    struct Case {
        const char* name;
        Press press;
        int battery;
        bool levelAfter;
        std::string battery2;
        bool offer;
    };
    const Case cases[] = {
        {"home costs nothing", Press::Home, 50, false, "50", false},
        {"restart pays again", Press::Restart, 50, true, "40", false},
        // The list comes back under the offer; the floating button goes with the level.
        {"restart one short", Press::Restart, 9, false, "9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellLevel* before = Open(5);
        ASSERT_NE(before, nullptr);
        systemButton->OnOpen();
        // Set after the level is open, so the expected figures show only what the button did: a
        // restart takes 50 to 40, and home leaves 50.
        SetBattery(c.battery);
        settings->OnOpen();
        if (c.press == Press::Home)
            settings->Btn_Home();
        else
            settings->Btn_Restart();
        LevelBase* after = game->m_LevelNow.Get();
        EXPECT_EQ(after != nullptr, c.levelAfter);
        // `before` is only compared, not dereferenced, since its level has been closed by now.
        // With no level afterwards the comparison holds trivially.
        EXPECT_NE(after, before) << "a restart is a new copy of the level";
        if (after) {
            EXPECT_EQ(after->m_LevelName, "L5");
        }
        EXPECT_EQ(Battery(), c.battery2);
        EXPECT_EQ(DialogText(), c.offer ? kAskVideo : "");
        EXPECT_FALSE(Shown(settings));
        EXPECT_EQ(Shown(systemButton), c.levelAfter);
        if (Shown(dialog)) dialog->Btn_CWNo();
        Frames(1);
        // Counted a frame later: one child after a restart means the old copy is gone and not left
        // beside the new one.
        EXPECT_EQ(game->m_GameRoot->ChildCount(), c.levelAfter ? 1u : 0u);
        game->CloseLevelNow();
        Frames(1);
    }
}

TEST_F(SettingsTest, SwitchesSaveAndShowTheirOffMarks) {
    enum class Press { Shake, Music, Effects };
    struct Case {
        Press press;
        const char* key;
        const char* before;  // nullptr: never saved
        const char* after;
        bool markShown;
    };
    // A setting that was never saved counts as on, so the first press turns it off. For music, a
    // saved volume between off and full, such as 0.5, goes to 1 and not to 0.
    const Case cases[] = {
        {Press::Shake, AppConst::KeyShake, nullptr, "False", true},
        {Press::Shake, AppConst::KeyShake, "False", "True", false},
        {Press::Music, AppConst::KeySoundBGM, nullptr, "0", true},
        {Press::Music, AppConst::KeySoundBGM, "0", "1", false},
        {Press::Music, AppConst::KeySoundBGM, "0.5", "1", false},
        {Press::Effects, AppConst::KeySoundEffect, "1", "0", true},
        {Press::Effects, AppConst::KeySoundEffect, "0", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + (c.before ? c.before : "nothing"));
        if (c.before)
            GameDataManager::SetSerializeData(AppConst::GameGlobalFile, c.key, c.before);
        else
            GameDataManager::RemoveSerializeData(AppConst::GameGlobalFile, c.key);
        settings->OnOpen();
        // The Press values start at 0 and follow the order in which the fixture filled m_Close, so
        // the cast picks the mark that belongs to the switch.
        size_t mark = static_cast<size_t>(c.press);
        switch (c.press) {
            case Press::Shake:
                settings->Btn_Shake();
                break;
            case Press::Music:
                settings->Btn_SoundBGM();
                break;
            case Press::Effects:
                settings->Btn_SoundEffect();
                break;
        }
        EXPECT_EQ(Global(c.key), c.after);
        EXPECT_EQ(settings->m_Close[mark]->GetGameObject()->ActiveSelf(), c.markShown);
        // The next opening reads the saved value back.
        settings->OnClose();
        // The mark is put in the wrong state while the window is closed. Without this, the state
        // left by the press would pass the next check even if opening read nothing.
        settings->m_Close[mark]->GetGameObject()->SetActive(!c.markShown);
        settings->OnOpen();
        EXPECT_EQ(settings->m_Close[mark]->GetGameObject()->ActiveSelf(), c.markShown);
        settings->OnClose();
    }
}

// Sharing from settings: the screenshot is taken without the window, which comes back a frame
// later with time still stopped; without a screen to capture it comes back all the same.
TEST_F(SettingsTest, ShareCapturesTheScreenWithoutTheWindow) {
    for (bool screen : {true, false}) {
        SCOPED_TRACE(screen ? "with a screen" : "without a screen");
        // Gets one entry per capture. It is declared before `capture`, whose callback refers to
        // it, so it is destroyed after it.
        std::vector<bool> shownAtCapture;
        std::unique_ptr<ScreenCapture> capture;
        if (screen)
            capture = std::make_unique<ScreenCapture>(
                m_World, [&](std::vector<uint8_t>& rgba, int& w, int& h) {
                    shownAtCapture.push_back(Shown(settings));
                    w = h = 2;
                    // Two by two pixels at four bytes each make 16 bytes.
                    rgba.assign(16, 255);
                    return true;
                });
        ASSERT_NE(Open(5), nullptr);
        settings->OnOpen();
        settings->Btn_Share();
        EXPECT_FALSE(Shown(settings));
        EXPECT_EQ(Time::TimeScale(), 0);
        Frames(3);
        // With a screen there is exactly one capture, and the window was hidden at that moment;
        // without one the callback does not exist and the list stays empty.
        EXPECT_EQ(shownAtCapture, screen ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_TRUE(Shown(settings));
        EXPECT_EQ(Time::TimeScale(), 0) << "time stays stopped: the window never closed";
        settings->OnClose();
        EXPECT_EQ(Time::TimeScale(), 1);
    }
}

}  // namespace
}  // namespace tessaly::testing
