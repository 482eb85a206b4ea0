// The confirmation dialog's forms: each Show sets the form, the text and the action; yes closes
// first (time runs again), then acts; no never acts. The rating dialog saves its flag on
// showing and, on yes, stops time, opens the store page and acts a second of real time later.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "framework/OperatorSettings.h"
#include "tests/screens/ShellFixture.h"

namespace tessaly::testing {
namespace {

class DialogTest : public ShellFixture {
protected:
    void SetUp() override {
        ::setenv("TESSALY_LikeUrl", "https://example.org/rate", 1);
        OperatorSettings::Reload();
        ShellFixture::SetUp();
        Platform::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        Platform::SetUrlOpener(nullptr);
        ShellFixture::TearDown();
        ::unsetenv("TESSALY_LikeUrl");
        OperatorSettings::Reload();
    }
    std::vector<std::string> opened;
};

TEST_F(DialogTest, FormsTextsAndActions) {
    struct Case {
        const char* name;
        std::function<void(Window_CW*, std::function<void()>)> show;
        bool yesNo;
        const char* text;
        bool yesActs;
        const char* savedOnYes;  // "GameGlobal" key saved "True" by yes, "" for none
    };
    const Case cases[] = {
        {"no network", [](Window_CW* d, auto) { d->ShowLackNet(); }, false, "No network", false,
         ""},
        {"no video", [](Window_CW* d, auto) { d->ShowLackAD(); }, false, "No video", false, ""},
        {"no network time", [](Window_CW* d, auto a) { d->ShowLackTime(a); }, false,
         "No network time", true, ""},
        {"buy a hint", [](Window_CW* d, auto a) { d->ShowWatchHint(a); }, true,
         "Buy a hint for 25?", true, AppConst::KeyTipHint},
    };
    for (bool yes : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (yes ? ", yes" : ", no"));
            GameDataManager::RemoveSerializeData(AppConst::GameGlobalFile, AppConst::KeyTipHint);
            int acted = 0;
            float scaleWhenActing = -1;
            WindowManager::Instance()->OpenWindow<Window_CW>(WindowName::Window_CW);
            c.show(dialog, [&] {
                ++acted;
                scaleWhenActing = Time::TimeScale();
            });
            EXPECT_EQ(Time::TimeScale(), 0);
            EXPECT_EQ(DialogText(), c.text);
            EXPECT_EQ(dialog->m_BtnNoGo->ActiveSelf(), c.yesNo);
            if (yes)
                dialog->Btn_CWYes();
            else
                dialog->Btn_CWNo();
            EXPECT_FALSE(Shown(dialog));
            EXPECT_EQ(Time::TimeScale(), 1);
            EXPECT_EQ(acted, yes && c.yesActs ? 1 : 0);
            if (acted) {
                EXPECT_EQ(scaleWhenActing, 1) << "closed before acting";
            }
            if (*c.savedOnYes) {
                EXPECT_EQ(Global(c.savedOnYes), yes ? "True" : "<absent>");
            }
        }
}

TEST_F(DialogTest, RatingOpensTheStorePageAndActsASecondLater) {
    int acted = 0;
    WindowManager::Instance()->OpenWindow<Window_CW>(WindowName::Window_CW);
    dialog->ShowAppraise([&] { ++acted; });
    EXPECT_EQ(DialogText(), "Rate us?");
    EXPECT_EQ(Global(AppConst::KeyTipAppraise), "True") << "saved on showing";
    dialog->Btn_CWYes();
    EXPECT_FALSE(Shown(dialog));
    EXPECT_EQ(Time::TimeScale(), 0) << "the action stops time after the close";
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/rate"});
    Frames(50);  // real time runs while game time is stopped
    EXPECT_EQ(acted, 0);
    Frames(15);
    EXPECT_EQ(acted, 1);
    Frames(120);
    EXPECT_EQ(acted, 1);
}

// A yes whose action opens the dialog again (a hint purchase that falls through to the video
// offer) leaves the new dialog up, with its own text and action.
TEST_F(DialogTest, AnActionMayOpenTheDialogAgain) {
    ArmVideos();
    SetBattery(10);
    int paid = 0;
    WindowManager::Instance()->OpenWindow<Window_CW>(WindowName::Window_CW);
    dialog->ShowWatchHint([&] {
        if (!game->AddSubBattery(AppConst::HintBattery, [&] { ++paid; })) return;
        ++paid;
    });
    dialog->Btn_CWYes();
    ASSERT_TRUE(Shown(dialog));
    EXPECT_EQ(DialogText(), "Watch a video for battery?");
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(dialog->m_BtnNoGo->ActiveSelf());
    dialog->Btn_CWYes();
    PayVideo();
    EXPECT_EQ(Battery(), "70");
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Global(AppConst::KeyTipAD), "True");
}

}  // namespace
}  // namespace tessaly::testing
