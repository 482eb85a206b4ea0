// The level-select screen's battery and the time scale of stacked windows, on a bare screen
// object with real saved files in a temporary data folder.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/AppConst.h"
#include "framework/GameDataManager.h"
#include "framework/WindowManager.h"
#include "screens/ScreenTypes.h"
#include "screens/Window_CW.h"
#include "screens/Window_Game.h"
#include "screens/Window_Pause.h"
#include "screens/Window_Setting.h"
#include "services/TimeManager.h"
#include "tests/framework/TempDataFolder.h"

namespace tessaly {
namespace {

// The temporary folder is a member, so it is in place before SetUp opens the two saved files.
class ScreensFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScreenTypes();
        GameDataManager::InitSerializeData(AppConst::GameGlobalFile);
        GameDataManager::InitSerializeData(AppConst::GameInfoFile);
        // TimeManager is shared by the whole process, so it is reset before and after a test;
        // otherwise a time known in one test would still be known in the next.
        TimeManager::Reset();
        m_Game = GameObject::Create("Window_Game")->AddComponent<Window_Game>();
    }
    void TearDown() override { TimeManager::Reset(); }

    static std::string Saved(const std::string& key) {
        return GameDataManager::GetSerializeData(AppConst::GameGlobalFile, key, "<absent>");
    }
    static void Save(const std::string& key, const std::string& value) {
        GameDataManager::SetSerializeData(AppConst::GameGlobalFile, key, value);
    }
    // Makes the network time known and reading `now`.
    static void KnowTime(int64_t now) {
        TimeManager* t = TimeManager::Instance();
        t->m_ServerTime = 0;
        t->m_WasteTime = 0;
        // The stored value is the gap between the wanted time and the clock: with the clock at
        // 1,000 and now at 5,000 it is 4,000. The reading keeps moving with the clock, so a time
        // saved later is compared with a tolerance.
        t->m_ServerTime = now - t->m_TimeNow();
        t->m_Inited = true;
    }

    World m_World;
    testing::TempDataFolder m_Data;
    Window_Game* m_Game = nullptr;
};

constexpr int64_t kNow = 1'750'000'000'000;

TEST_F(ScreensFixture, BatterySpendingAndRefill) {
    struct Case {
        const char* name;
        int battery;
        std::string lastTime;  // "" absent
        int add;               // the AddSubBattery amount; 0 with a refill step instead
        bool result;
        std::string battery2;
        std::string lastTime2;
    };
    // Times are in milliseconds. GameBattery and HintBattery are negative amounts: 10 plus
    // GameBattery leaves 0. A refill gives one point per 90 s, so 100 s give one point and move
    // the saved time on by 90,000, which keeps the other 10 s for the next point. Ten minutes are
    // 6 whole points, and 95 + 6 stops at 100. A gift may pass 100, as 41 + 60 = 101 does, and at
    // 100 or more the saved time is removed.
    const Case cases[] = {
        {"exactly the level cost starts the clock", 10, "", AppConst::GameBattery, true, "0",
         "now"},
        {"one short of the cost", 9, "", AppConst::GameBattery, false, "9", "<absent>"},
        {"ten minutes at 95 fills to 100", 95, std::to_string(kNow - 600'000), 0, true, "100",
         "<absent>"},
        {"100 s at 40 gives one point", 40, std::to_string(kNow - 100'000), 0, true, "41",
         std::to_string(kNow - 10'000)},
        {"the advertisement's 60 is not capped", 41, std::to_string(kNow), 60, true, "101",
         "<absent>"},
        {"a hint at 20 cannot be paid", 20, std::to_string(kNow), AppConst::HintBattery, false,
         "20", std::to_string(kNow)},
    };
    KnowTime(kNow);
    for (const Case& c : cases) {
        // Both keys are written or removed for each case, so no case starts from the state another
        // left.
        Save(AppConst::KeyBattery, std::to_string(c.battery));
        if (c.lastTime.empty())
            GameDataManager::RemoveSerializeData(AppConst::GameGlobalFile, AppConst::KeyLastTime);
        else
            Save(AppConst::KeyLastTime, c.lastTime);
        bool result = true;
        if (c.add != 0)
            result = m_Game->AddSubBattery(c.add);
        else
            m_Game->CollectBattery();
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(Saved(AppConst::KeyBattery), c.battery2) << c.name;
        if (c.lastTime2 == "now") {
            EXPECT_NEAR(std::stod(Saved(AppConst::KeyLastTime)), static_cast<double>(kNow), 1000.0)
                << c.name;
        } else {
            EXPECT_EQ(Saved(AppConst::KeyLastTime), c.lastTime2) << c.name;
        }
    }
}

TEST_F(ScreensFixture, LastTimeWaitsForTheNetworkTime) {
    Save(AppConst::KeyBattery, "100");
    ASSERT_TRUE(m_Game->AddSubBattery(AppConst::GameBattery));
    m_World.Step(0.1);
    // Spending works without the network time, but a refill cannot be measured, so neither points
    // nor a start time are saved.
    m_Game->CollectBattery();
    EXPECT_EQ(Saved(AppConst::KeyBattery), "90");
    EXPECT_EQ(Saved(AppConst::KeyLastTime), "<absent>");

    // The first frame with the time known starts the clock.
    KnowTime(kNow);
    // The frame itself saves the start time, with no further battery call, and the wait before it
    // earns no points.
    m_World.Step(0.1);
    ASSERT_NE(Saved(AppConst::KeyLastTime), "<absent>");
    EXPECT_NEAR(static_cast<double>(std::stoll(Saved(AppConst::KeyLastTime))),
                static_cast<double>(kNow), 1000.0);
    EXPECT_EQ(Saved(AppConst::KeyBattery), "90");
}

TEST_F(ScreensFixture, TimeScaleUnderStackedWindows) {
    auto* pause = GameObject::Create("Window_Pause")->AddComponent<Window_Pause>();
    auto* setting = GameObject::Create("Window_Setting")->AddComponent<Window_Setting>();
    // The windows are made directly and not by the manager, so they have to be entered in its
    // dictionary by hand.
    WindowManager::Instance()->m_WindowDic[WindowName::Window_Setting] = setting;
    WindowManager::Instance()->m_WindowDic[WindowName::Window_Pause] = pause;

    // Settings over pause: closing the pause leaves time stopped.
    setting->OnOpen();
    pause->OnOpen();
    EXPECT_EQ(Time::TimeScale(), 0);
    pause->OnClose();
    EXPECT_EQ(Time::TimeScale(), 0);
    // With nothing else up, closing the pause restarts time.
    setting->OnClose();
    EXPECT_EQ(Time::TimeScale(), 1);
    pause->OnOpen();
    pause->OnClose();
    EXPECT_EQ(Time::TimeScale(), 1);
    // Otherwise the last write wins: closing settings restarts time under the pause.
    pause->OnOpen();
    setting->OnOpen();
    // Settings does not hold time stopped for another open window as pause does, so its close sets
    // 1 while pause is still open.
    setting->OnClose();
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(ScreensFixture, DialogRunsItsActionAfterClosing) {
    auto* dialog = GameObject::Create("Window_CW")->AddComponent<Window_CW>();
    std::vector<std::string> order;
    dialog->OnOpen();
    dialog->ShowWatchHint([&] {
        // The time scale is the evidence of order: it is 0 while the dialog is open, so 1 means
        // the close came first.
        order.push_back(Time::TimeScale() == 1 ? "action after close" : "action while open");
    });
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_EQ(Saved(AppConst::KeyTipHint), "<absent>");
    // The key is written by this press and not when the dialog is shown.
    dialog->Btn_CWYes();
    EXPECT_EQ(Saved(AppConst::KeyTipHint), "True");
    EXPECT_EQ(order, std::vector<std::string>{"action after close"});
    // A second Show replaces the first's action.
    dialog->ShowWatchHint([&] { order.push_back("first"); });
    dialog->ShowLackNet();
    dialog->Btn_CWYes();
    EXPECT_EQ(order.size(), 1u);
}

}  // namespace
}  // namespace tessaly
