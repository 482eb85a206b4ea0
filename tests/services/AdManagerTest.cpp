/*
 * Runs the advertisement manager inside a stepped World, with fakes in place of both networks and
 * counters in place of the screens. A test starts the manager in a language, raises a network
 * event through the fake or by its host name, then steps a frame, because the manager queues such
 * events and acts on them in the frame. The effects are read back from the fakes, the counters and
 * the time scale. Going to the background is different: it is handled at once, without a frame.
 * Simplified Chinese brings in ByteDance and analytics, while the English tests use AdMob alone.
 */
#include "services/AdManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "framework/AppConst.h"
#include "framework/GameDataManager.h"
#include "framework/OperatorSettings.h"
#include "services/ByteDanceManager.h"
#include "services/GAManager.h"
#include "tests/framework/TempDataFolder.h"
#include "tests/services/FakeAdNetworks.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

using testing::FakeAdMob;
using testing::FakeByteDanceHost;

// Host callbacks carry one of these back, and it is how a close of the banner is told from a close
// of the reward video.
constexpr const char* kRewardSlot = "bd-reward";
constexpr const char* kBannerSlot = "bd-banner";

// A world with the manager on fakes of both networks and of the screens it touches.
class AdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [key, value] : {std::pair{"AdMobID", "admob-app"},
                                  {"AdMobRewardID", "admob-r"},
                                  {"AdMobBannerMedID", "admob-b"},
                                  {"ByteDanceAppID", "bd-app"},
                                  {"ByteDanceBannerID", kBannerSlot},
                                  {"ByteDanceRewardVideoID", kRewardSlot}})
            ::setenv((std::string("TESSALY_") + key).c_str(), value, 1);
        OperatorSettings::Reload();
        Platform::SetNetworkReachable(true);
        Platform::SetDataPath(m_Data.Path().string());  // where the analytics file goes
        GAManager::Reset();
        GameDataManager::InitSerializeData(AppConst::GameGlobalFile);
        ByteDanceManager::Reset();
        m_Host = std::make_shared<FakeByteDanceHost>();
        m_AdMob = std::make_shared<FakeAdMob>();
        // Some tests call TearDown and SetUp themselves between cases, so the counters are cleared
        // here and not only by their initialisers.
        m_InputBlocked = m_DialogShowing = false;
        m_Mutes = m_Unmutes = m_PauseClosed = m_LackNet = m_LackAD = 0;
        ByteDanceManager::jo = m_Host;
        m_World = std::make_unique<World>();
    }
    void TearDown() override {
        // The world goes first, so its objects are destroyed while the managers, the fakes and the
        // platform are still there.
        m_World.reset();
        ByteDanceManager::Reset();
        GAManager::Reset();
        Platform::Reset();
        for (const char* key : {"AdMobID", "AdMobRewardID", "AdMobBannerMedID", "ByteDanceAppID",
                                "ByteDanceBannerID", "ByteDanceRewardVideoID"})
            ::unsetenv((std::string("TESSALY_") + key).c_str());
        // The environment outlives the test, so it is unset and read again, or the next tests
        // would see these ids.
        OperatorSettings::Reload();
    }
    // The manager started on the system language given.
    AdManager* Start(const std::string& language) {
        Platform::SetLanguageOverride(language);
        GAManager::Instance()->Init();
        AdManager* ads = AdManager::Instance();
        // The fakes have to be in before Init, which already asks for the first reward video:
        // rewardLoads is 1 when Start returns.
        ads->m_AdmobLibrary = m_AdMob;
        AdManager::Screens& s = ads->m_Screens;
        s.inputBlocked = [this] { return m_InputBlocked; };
        s.mute = [this](bool mute) { ++(mute ? m_Mutes : m_Unmutes); };
        s.closePause = [this] { ++m_PauseClosed; };
        s.dialogShowing = [this] { return m_DialogShowing; };
        s.showLackNet = [this] { ++m_LackNet; };
        s.showLackAD = [this] { ++m_LackAD; };
        ads->Init();
        return ads;
    }
    void Frames(double seconds, double step = 0.25) {
        // The 1e-9 keeps a rounding error in t from adding a frame: 3.5 s in steps of 0.25 are 14
        // frames.
        for (double t = 0; t < seconds - 1e-9; t += step) m_World->Step(step);
    }

    testing::TempDataFolder m_Data;
    std::unique_ptr<World> m_World;
    std::shared_ptr<FakeAdMob> m_AdMob = std::make_shared<FakeAdMob>();
    std::shared_ptr<FakeByteDanceHost> m_Host;
    bool m_InputBlocked = false;
    bool m_DialogShowing = false;
    int m_Mutes = 0, m_Unmutes = 0, m_PauseClosed = 0, m_LackNet = 0, m_LackAD = 0;
};

TEST(AdManagerDelayTest, DelaysDoubleUpToTheCap) {
    struct Case {
        int delay, wait, next;
    } cases[] = {{3, 3, 6},       {6, 6, 12},      {299, 299, 598},
                 {300, 300, 600}, {600, 600, 600}, {INT_MAX, INT_MAX, 600},
                 {0, 1, 2}};
    for (const Case& c : cases) {
        // TakeDelay returns the wait and changes its argument to the next one, twice the wait but
        // at most 600: 299 gives 598, and 600 stays. A delay of 0 waits 1, so retries cannot run
        // without a pause. INT_MAX is waited in full, yet its double must not overflow, and the
        // next is 600.
        int delay = c.delay;
        EXPECT_EQ(AdManager::TakeDelay(delay), c.wait) << c.delay;
        EXPECT_EQ(delay, c.next) << c.delay;
    }
}

TEST_F(AdManagerTest, FailedRewardLoadsWaitThreeThenSixAndASuccessGoesBackToThree) {
    Start("en");
    ASSERT_EQ(m_AdMob->rewardLoads, 1);
    // A wait starts in the frame that takes the event. For 3 s, one frame of 0.25 and then 2.5 s
    // show no reload, and the last 0.5 s bring it. The loaded step causes no load of its own but
    // sets the delay back, so the last failure waits 3 s and not 12.
    struct Step {
        bool fail;
        int wait;  // seconds before the reload
    } script[] = {{true, 3}, {true, 6}, {false, 0}, {true, 3}};
    int loads = 1;
    for (const Step& s : script) {
        if (!s.fail) {
            m_AdMob->events.rewardLoaded();
            Frames(0.25);
            continue;
        }
        m_AdMob->events.rewardLoadFailed();
        Frames(0.25);  // the frame that takes the event
        Frames(s.wait - 0.5);
        EXPECT_EQ(m_AdMob->rewardLoads, loads) << "reloaded before " << s.wait << " s";
        Frames(0.5);
        EXPECT_EQ(m_AdMob->rewardLoads, ++loads) << "no reload after " << s.wait << " s";
    }
}

TEST_F(AdManagerTest, RetriesGoOnOnRealTimeWhileTheGameIsPaused) {
    Start("en");
    Time::SetTimeScale(0);
    m_AdMob->events.bannerLoadFailed();
    Frames(3.5);
    EXPECT_EQ(m_AdMob->bannerLoads, 2);
}

TEST_F(AdManagerTest, PausingDuringTheGraceOnlyUnderAVideo) {
    AdManager* ads = Start("en");
    Platform::SetApplicationPaused(true);  // to the background within 5 s: no pause
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Platform::SetApplicationPaused(false);

    m_AdMob->rewardLoaded = true;
    ads->ShowRewardAd([] {});
    m_AdMob->events.rewardStarted();
    Frames(0.25);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(m_Mutes, 1);
    m_AdMob->events.rewardClosed();
    Frames(0.25);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_GE(m_Unmutes, 1);
    EXPECT_EQ(m_AdMob->rewardLoads, 2);  // the next video loads after a close
}

TEST_F(AdManagerTest, TheGraceEndsAfterFiveSecondsAndTheInputBlockStopsAPause) {
    Start("en");
    // 4.75 s is still inside the grace, and the 0.5 s below reach 5.25, just past its end.
    Frames(4.75);
    Platform::SetApplicationPaused(true);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Platform::SetApplicationPaused(false);
    Frames(0.5);
    Platform::SetApplicationPaused(true);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Platform::SetApplicationPaused(false);
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    m_InputBlocked = true;
    Platform::SetApplicationPaused(true);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Time::SetTimeScale(0);  // a window stopped time; coming back still sets 1
    Platform::SetApplicationPaused(false);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(AdManagerTest, ARewardIsPaidOnceOnEitherNetwork) {
    struct Case {
        const char* language;
        std::function<void(AdManager*, FakeAdMob&)> events;
    } cases[] = {
        {"en",
         [](AdManager*, FakeAdMob& admob) {
             admob.events.rewardStarted();
             admob.events.rewarded();
             // The second reward comes before any frame has paid the first, so both wait in the
             // queue together and the callback must still run once.
             admob.events.rewarded();
             admob.events.rewardClosed();
         }},
        {"zh-CN",
         [](AdManager* ads, FakeAdMob&) {
             ads->ReceiveHostCallback("OnByteDanceVideoStart", kRewardSlot);
             ads->ReceiveHostCallback("OnByteDanceReward", kRewardSlot);
             ads->ReceiveHostCallback("OnByteDanceVideoClose", kRewardSlot);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Each language needs a new manager and new fakes. The extra pair stays balanced because
        // the framework runs SetUp before the body and TearDown after it.
        TearDown();
        SetUp();
        AdManager* ads = Start(c.language);
        // Both networks have a video ready, so the count of AdMob shows tells which one the
        // language chose.
        m_AdMob->rewardLoaded = true;
        m_Host->answers["ShowRewardVideo"] = true;
        int paid = 0;
        ads->ShowRewardAd([&] { ++paid; });
        EXPECT_EQ(m_AdMob->rewardShows, std::string(c.language) == "en" ? 1 : 0);
        c.events(ads, *m_AdMob);
        Frames(0.25);
        EXPECT_EQ(paid, 1);
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        Frames(0.25);
        EXPECT_EQ(paid, 1);
    }
}

TEST_F(AdManagerTest, NoVideoAnywhereOpensTheDialogAndDropsTheCallback) {
    AdManager* ads = Start("zh-CN");
    int paid = 0;
    // The host has no answer set for ShowRewardVideo, which counts as no, and AdMob has nothing
    // loaded. The callback is dropped at once, so a reward event that comes late pays nothing.
    ads->ShowRewardAd([&] { ++paid; });
    EXPECT_EQ(m_LackAD, 1);
    EXPECT_FALSE(ads->m_RewardVideoFinish);
    m_AdMob->events.rewarded();
    Frames(0.25);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(AdManagerTest, AShownVideoSendsRewardVideoAndNoVideoSendsNothing) {
    AdManager* ads = Start("zh-CN");  // analytics only on simplified-Chinese devices
    auto rewardVideos = [this] {
        std::ifstream in(m_Data / FileAnalyticsClient::kFileName);
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (nlohmann::json::parse(line).at("event") == "RewardVideo") ++n;
        return n;
    };
    ads->ShowRewardAd([] {});
    EXPECT_EQ(m_LackAD, 1);
    EXPECT_EQ(rewardVideos(), 0) << "no video was shown";
    m_Host->answers["ShowRewardVideo"] = true;
    ads->ShowRewardAd([] {});
    EXPECT_EQ(rewardVideos(), 1);
}

TEST_F(AdManagerTest, ARewardCallbackMayRaiseEventsWithoutDeadlock) {
    AdManager* ads = Start("en");
    m_AdMob->rewardLoaded = true;
    int paid = 0;
    ads->ShowRewardAd([&] {
        ++paid;
        m_AdMob->events.rewardClosed();  // takes the queue's lock from inside the callback
    });
    m_AdMob->events.rewarded();
    // Two frames: the callback runs in the first, and the close it raises is handled by the second
    // at the latest.
    Frames(0.5);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(m_AdMob->rewardLoads, 2);
}

TEST_F(AdManagerTest, EventsFromManyThreadsAreActedOnExactlyOnce) {
    Start("en");
    constexpr int kThreads = 8, kEach = 500;
    std::vector<std::thread> threads;
    std::atomic<int> running{kThreads};
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            // The threads only put events in the queue. The loads and unmutes they cause run in
            // Step on the main thread, so the plain counters need no lock.
            for (int k = 0; k < kEach; ++k) m_AdMob->events.rewardClosed();
            --running;
        });
    }
    while (running > 0) m_World->Step(1.0 / 60);  // the main loop drains meanwhile
    for (auto& t : threads) t.join();
    // The loop may stop with events still queued after its last drain, so one more frame takes
    // them: 8 times 500 events give 4,000 unmutes and, with the load at the start, 4,001 loads.
    m_World->Step(1.0 / 60);
    EXPECT_EQ(m_Unmutes, kThreads * kEach);
    EXPECT_EQ(m_AdMob->rewardLoads, 1 + kThreads * kEach);
}

TEST_F(AdManagerTest, ForcedOnlineFromTheThirdLevel) {
    // Level 3 is the first that needs the network, and a saved value that is missing or not a
    // number asks for nothing. The value is compared as a number, since as text 12 would come
    // before 3. With a dialog already up, the pause is closed but no second dialog opens, and the
    // banner stays.
    struct Case {
        const char* levelNow;  // nullptr: not saved
        bool reachable;
        bool dialogShowing;
        int pauseClosed, lackNet;
    } cases[] = {
        {nullptr, false, false, 0, 0}, {"2", false, false, 0, 0}, {"3", true, false, 0, 0},
        {"3", false, false, 1, 1},     {"12", false, true, 1, 0}, {"x", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelNow ? c.levelNow : "absent");
        TearDown();
        SetUp();
        if (c.levelNow)
            GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyLevelNow,
                                              c.levelNow);
        Start("en");
        m_AdMob->events.bannerLoaded();
        m_World->Step(1.0 / 60);
        m_AdMob->bannerShown = true;
        Platform::SetNetworkReachable(c.reachable);
        m_DialogShowing = c.dialogShowing;
        m_World->Step(1.0 / 60);
        EXPECT_EQ(m_PauseClosed, c.pauseClosed);
        EXPECT_EQ(m_LackNet, c.lackNet);
        EXPECT_EQ(m_AdMob->bannerShown, c.lackNet == 0);
        if (c.lackNet) {  // the dialog comes back in the next frame for as long as it is not up
            m_World->Step(1.0 / 60);
            EXPECT_EQ(m_LackNet, 2);
        }
    }
}

TEST_F(AdManagerTest, TheNoNetworkDialogWaitsUntilInputIsFree) {
    GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyLevelNow, "5");
    Start("en");
    Platform::SetNetworkReachable(false);
    m_InputBlocked = true;  // an ending's wait, or the level start's fly-out
    for (int i = 0; i < 3; ++i) m_World->Step(1.0 / 60);
    EXPECT_EQ(m_LackNet, 0) << "a dialog under the loading mask can never be tapped";
    EXPECT_EQ(m_PauseClosed, 0);
    m_InputBlocked = false;
    m_World->Step(1.0 / 60);
    EXPECT_EQ(m_LackNet, 1);
}

TEST_F(AdManagerTest, BannersAskByteDanceFirstOnlyInSimplifiedChinese) {
    AdManager* ads = Start("en");
    // In English the host is not even initialised, and AdMob gives a banner only after its loaded
    // event has been taken in a frame.
    EXPECT_TRUE(m_Host->calls.empty());
    EXPECT_FALSE(ads->ShowBannerMed());
    m_AdMob->events.bannerLoaded();
    m_World->Step(1.0 / 60);
    EXPECT_TRUE(ads->ShowBannerMed());
    EXPECT_TRUE(m_AdMob->bannerShown);
    ads->HideBannerMed();
    EXPECT_FALSE(m_AdMob->bannerShown);
    EXPECT_TRUE(m_Host->calls.empty());

    TearDown();
    SetUp();
    ads = Start("zh-CN");
    EXPECT_EQ(m_Host->Methods(),
              (std::vector<std::string>{"Init", "LoadBanner", "LoadRewardVideoAd"}));
    EXPECT_EQ(std::get<std::string>(m_Host->calls[1].args[0]), kBannerSlot);
    m_Host->answers["ShowBanner"] = true;
    EXPECT_TRUE(ads->ShowBannerMed());
    EXPECT_FALSE(m_AdMob->bannerShown);
}

TEST_F(AdManagerTest, HostCallbacksByName) {
    AdManager* ads = Start("zh-CN");
    testing::LogCapture log;
    EXPECT_FALSE(ads->ReceiveHostCallback("OnByteDanceSomethingElse", kRewardSlot));
    EXPECT_TRUE(log.Has(LogKind::Warning, "OnByteDanceSomethingElse"));

    int paid = 0;
    m_Host->answers["ShowRewardVideo"] = true;
    ads->ShowRewardAd([&] { ++paid; });
    // The banner's slot only closes: nothing is paid for it.
    EXPECT_TRUE(ads->ReceiveHostCallback("OnByteDanceVideoClose", kBannerSlot));
    Frames(0.25);
    EXPECT_EQ(paid, 0);

    // A failed ByteDance load is retried after 3 s, then 6 s (the network never says it loaded).
    m_Host->calls.clear();
    ads->ReceiveHostCallback("OnByteDanceRewardVideoLoadFailed", kRewardSlot);
    // One frame takes the failure, and 3 s later the load is asked for again. The second failure
    // needs 6 s: at 5.5 there is still one load, and 0.75 more brings the other.
    Frames(3.25);
    ads->ReceiveHostCallback("OnByteDanceRewardVideoLoadFailed", kRewardSlot);
    Frames(5.5);
    EXPECT_EQ(m_Host->Methods(), std::vector<std::string>{"LoadRewardVideoAd"});
    Frames(0.75);
    EXPECT_EQ(m_Host->Methods(),
              (std::vector<std::string>{"LoadRewardVideoAd", "LoadRewardVideoAd"}));
}

}  // namespace
}  // namespace tessaly
