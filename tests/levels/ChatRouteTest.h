#pragma once
// The route test of a chat level: a table of routes, each the choices taken in order
// (whichever panel shows them) from a saved game that reached the level, to the ending it
// reaches. The level's own fixture derives from ChatLevelTest, its route table's from
// ChatRouteTest.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {

// One route: the choices in order and the ending reached (the achievement won; -1 for a
// failure without one).
struct ChatRoute {
    const char* name;
    std::vector<int> choices;
    int ending;
    bool banner = true;  // the result waits for the ending's banner (ExpectChatRouteEnd)
};

// A route's name as its test's name.
struct RouteName {
    template <class Route>
    std::string operator()(const ::testing::TestParamInfo<Route>& info) const {
        return info.param.name;
    }
};

// Level L, the level of that index, opened with the level's own tap areas for PlayTo.
template <class L, int Index>
class ChatLevelTest : public LevelPlayTest {
protected:
    using Level = L;
    static constexpr int kIndex = Index;

    explicit ChatLevelTest(std::vector<std::string> sceneTaps = {})
        : m_StartTaps(std::move(sceneTaps)) {}

    L* Start() {
        L* level = LevelPlayTest::Start<L>(Index);
        if (!m_StartTaps.empty()) SetSceneTaps(m_StartTaps);
        return level;
    }
    static std::string LevelName() { return "L" + std::to_string(Index); }

private:
    std::vector<std::string> m_StartTaps;
};

// The route table of a level whose fixture is Fixture (a ChatLevelTest).
template <class Fixture, class Route = ChatRoute>
class ChatRouteTest : public Fixture, public ::testing::WithParamInterface<Route> {
protected:
    using L = typename Fixture::Level;

    // The level started, its 10 paid from the battery, and played along the route until an
    // ending begins; false (a test failure) when it did not start or the route stalled. The
    // level goes into *level as a handle: a failure may close it, and the handle reads null.
    bool PlayRoute(Ref<L>* level = nullptr) {
        L* started = this->Start();
        if (level) *level = started;
        if (!started) return false;
        EXPECT_EQ(this->Global(AppConst::KeyBattery), "90");
        return this->PlayTo(this->GetParam().choices);
    }

    // What a chat ending leaves (LevelPlayTest::ExpectChatEnding): the achievement, the
    // battery, the narrations subscribed once, the banner and exactly one result.
    void ExpectChatRouteEnd() {
        const Route& route = this->GetParam();
        this->ExpectChatEnding(Fixture::LevelName(), Fixture::kIndex, route.ending, route.banner);
    }
    // The ending saved, the battery (a first win pays 5 back), then atEnding (the level's own
    // checks while the ending stands), exactly one result of its kind and the furthest level
    // (a win unlocks the next).
    void ExpectRouteEnd(const std::function<void()>& atEnding = nullptr) {
        const bool success = this->GetParam().ending == 0;
        this->ExpectEndingSaved(Fixture::LevelName(), this->GetParam().ending);
        EXPECT_EQ(this->Global(AppConst::KeyBattery), success ? "95" : "90");
        if (atEnding) atEnding();
        EXPECT_EQ(this->ExpectOneResult(), success);
        EXPECT_EQ(this->Global(AppConst::KeyLevelNow),
                  std::to_string(success ? Fixture::kIndex + 1 : Fixture::kIndex));
    }
};

}  // namespace tessaly::testing
