// Level 39 played through on the built packs: the opening, the festival and each of its four
// endings by the choice taken; the milestone on every success; the festival's lanterns with
// fewer lanterns than lanes; fireworks set off twice keeping one loop; each narration's handler
// held once.

#include "levels/Level39.h"
#include "services/GAManager.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

// The analytics events the level sends.
class RecordingAnalytics final : public AnalyticsClient {
public:
    explicit RecordingAnalytics(std::vector<std::string>& events) : m_Events(events) {}
    void Start(const std::string&, const std::string&) override {}
    void Event(const std::string& name) override { m_Events.push_back(name); }

private:
    std::vector<std::string>& m_Events;
};

class Level39PlayTest : public LevelPlayTest {
protected:
    void Start() {
        m_Level39 = LevelPlayTest::Start<Level39>(39);
        ASSERT_TRUE(m_Level39);
        GAManager::CN = true;
        GAManager::Instance()->m_Client = std::make_unique<RecordingAnalytics>(m_Events);
    }
    void TearDown() override {
        GAManager::Reset();
        LevelPlayTest::TearDown();
    }
    // Plays on until the line number reaches line.
    void PlayToLine(int line, std::vector<int> choices = {}) {
        size_t next = 0;
        for (int tap = 0; tap < 200 && LevelBase::chatNumber < line; ++tap) {
            if (auto buttons = ChoiceButtons(); !buttons.empty()) {
                ASSERT_LT(next, choices.size());
                Tap(*buttons[static_cast<size_t>(choices[next++])]);
            } else if (GameObject* area = TapArea()) {
                Tap(*area);
            }
            Wait(0.3);
        }
        ASSERT_GE(LevelBase::chatNumber, line);
    }

    Ref<Level39> m_Level39;
    std::vector<std::string> m_Events;
};

struct Route {
    const char* name;
    int choice;  // in the festival's one choice group
    int ending;  // -1: the failure without achievement
};

class Level39RouteTest : public Level39PlayTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Level39RouteTest, EndsInOneResult) {
    const Route& r = GetParam();
    Start();
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    ASSERT_TRUE(PlayTo({r.choice}));
    EXPECT_EQ(ExpectOneResult(8), r.ending == 0);
    ExpectEndingSaved("L39", r.ending);
    EXPECT_EQ(Global(AppConst::KeyBattery), r.ending == 0 ? "95" : "90");
    // The last regular level: its success has no level after it to open.
    EXPECT_EQ(Global(AppConst::KeyLevelNow), "39");
    EXPECT_EQ(m_Events,
              r.ending == 0 ? std::vector<std::string>{"Level40"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Routes, Level39RouteTest,
                         ::testing::Values(Route{"TheBestBenchInTown", 0, 0},
                                           Route{"DragonDumplingDown", 1, 1},
                                           Route{"GrandpaGotATinyHat", 2, 2},
                                           Route{"TheSkyLantern", 3, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level39PlayTest, ASuccessWonBeforeStillSendsTheMilestone) {
    SaveBefore(AppConst::GameInfoFile, "L39A0", "True");
    Start();
    ASSERT_TRUE(PlayTo({0}));
    EXPECT_EQ(ExpectOneResult(4), true);
    EXPECT_EQ(m_Events, std::vector<std::string>{"Level40"});
}

TEST_F(Level39PlayTest, FireworksSetOffTwiceKeepOneLoopAndTheNarrationOneHandler) {
    Start();
    PlayToLine(1025, {0});  // the "Fireworks" line, shown
    Wait(0.5);
    m_Level39->AfterChat();  // its tap
    RectTransform& rocket = m_Level39->fireworks[0]->GetGameObject()->Child(0)->Transform();
    const float rest = 0;  // the template's rocket rests at the firework's centre
    Wait(1.0);
    LevelBase::chatNumber = 1025;
    m_Level39->AfterChat();  // "Fireworks" once more, a second into the first cycle
    Wait(0.1);
    EXPECT_FLOAT_EQ(rocket.LocalPosition().y, rest) << "no second loop restarted the rocket";
    EXPECT_EQ(m_Level39->bottomAside->afterChat.Count(), 1u);
}

TEST_F(Level39PlayTest, LanternLanesWithTooFewLanternsSkipTheirBeats) {
    Start();
    // A festival of its own with two lanterns: lane 0 holds both, the other lanes none.
    GameObject* sky = GameObject::Create("Sky", m_Level39->GetGameObject());
    auto* festival = sky->AddComponent<Level39>();
    for (int i = 0; i < 2; ++i) {
        GameObject* lantern = GameObject::Create("Lantern", sky);
        lantern->AddComponent<Image>();
        lantern->Transform().SetAnchoredPosition({Level39::kLanternStartX, 300});
        festival->lanterns.emplace_back(&lantern->Transform());
    }
    festival->BGEffect();
    Wait(80);  // several launches of lane 0, every beat of the empty lanes skipped
    EXPECT_EQ(festival->lanterns1.size() + festival->lanterns2.size() + festival->lanterns3.size() +
                  festival->lanterns4.size(),
              2u - static_cast<size_t>(std::count_if(
                       festival->lanterns.begin(), festival->lanterns.end(), [](const auto& l) {
                           return l->AnchoredPosition().x > Level39::kLanternStartX;
                       })));
    EXPECT_FALSE(Ended());
}

}  // namespace
}  // namespace tessaly::testing
