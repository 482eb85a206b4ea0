#pragma once
// Levels driven by their own timelines (Levels 4, 9, 13, 17): the opening tapped through to its
// end, whose moment is the zero that the test's times count from, as the level's timelines do;
// the analytics milestones of a Chinese-language device; and the close of a level a moment
// before one of its steps is due.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "services/GAManager.h"
#include "tests/levels/LevelPlayFixture.h"
#include "tests/support/CaseName.h"

namespace tessaly::testing {

// One case of a route test: how the level is played, the ending it reaches (-1: a failure
// without achievement) and the seconds from the route's last action to its result, at most.
template <class Way>
struct Route {
    const char* name;
    Way way;
    int ending;
    double resultIn;
};

class TimedLevelTest : public LevelPlayTest {
protected:
    void TearDown() override {
        GAManager::Reset();
        LevelPlayTest::TearDown();
    }

    // The device speaks simplified Chinese, so the milestones of won levels are sent (to the
    // data folder's event file on the desktop). Before the level starts.
    void SendAnalytics() {
        Platform::SetLanguageOverride("zh-CN");
        GAManager::Reset();
    }
    // The analytics events sent so far, in order.
    std::vector<std::string> AnalyticsEvents() const {
        std::vector<std::string> events;
        std::ifstream in(m_Folder.Path() / FileAnalyticsClient::kFileName);
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
        return events;
    }

    // What every route ends with: exactly one result of its kind within resultIn seconds, the
    // ending saved, the battery (a first win pays 5 of the level's 10 back) and the furthest
    // level (a win unlocks the next).
    void ExpectRouteEnd(int levelIndex, int ending, double resultIn) {
        const bool success = ending == 0;
        EXPECT_EQ(ExpectOneResult(resultIn), success);
        ExpectEndingSaved("L" + std::to_string(levelIndex), ending);
        EXPECT_EQ(Global(AppConst::KeyBattery), success ? "95" : "90");
        EXPECT_EQ(Global(AppConst::KeyLevelNow), std::to_string(levelIndex + (success ? 1 : 0)));
    }
    // The analytics milestone "Level<n>" sent so far.
    size_t Milestones(int n) const {
        const auto events = AnalyticsEvents();
        return static_cast<size_t>(
            std::count(events.begin(), events.end(), "Level" + std::to_string(n)));
    }

    // How often a clip was started, on any channel.
    size_t Played(const std::string& clip) const {
        size_t n = 0;
        for (const AudioRecord& r : m_Audio->Records())
            if ((r.kind == AudioRecord::Kind::Play || r.kind == AudioRecord::Kind::OneShot) &&
                r.clip == clip)
                ++n;
        return n;
    }

    // Taps through the opening until ended() holds; the moment of the tap that ended it is the
    // zero of At(). False (a test failure) when the opening never ends.
    bool PlayOpening(const std::function<bool()>& ended) {
        for (int step = 0; step < 200; ++step) {
            if (GameObject* area = TapArea()) {
                Tap(*area);
                if (ended()) {
                    m_Zero = m_World->GameTime();
                    return true;
                }
            }
            Wait(0.1);
        }
        ADD_FAILURE() << "the opening did not end; the dialogue stands at line "
                      << LevelBase::chatNumber;
        return false;
    }
    // The opening's tap area is off for good: the dormitory opening raised its end.
    bool OpeningEnded() const {
        auto* opening = Widget<DormitoryChat>();
        return opening && !Clickable(opening->btn_Click.Get());
    }

    // Seconds since the opening ended.
    double Since() const { return m_World->GameTime() - m_Zero; }
    // Runs game time on to t seconds after the opening's end (nothing when already past it).
    void At(double t) {
        if (t > Since()) Wait(t - Since());
    }

    // Closes the level (back to the level list) in the last frame before t, then runs two
    // frames: the frame in which a step due at t would run comes after the close.
    void CloseJustBefore(double t) {
        while (Since() + kFrame < t - 1e-6) m_World->Step(kFrame);
        m_Game->BackMain();
        m_World->Step(kFrame);
        m_World->Step(kFrame);
    }

    double m_Zero = 0;
};

}  // namespace tessaly::testing
