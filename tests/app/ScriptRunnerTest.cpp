/*
 * Runs script text through ScriptRunner against a fake host and compares what the host was asked
 * to do. The host keeps the last pointer state it was given, and each StepFrame records that state
 * before stepping a real World, so a pointer change shows up only once a frame runs. The fixture
 * builds a small tree of named objects whose positions equal pointer coordinates on a 400 x 800
 * screen. Results are judged by their code, their message and the exit code made from them.
 */
#include <gtest/gtest.h>

#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"

namespace tessaly {
namespace {

// The pointer as one frame saw it. The defaulted comparison lets a test compare whole sequences of
// frames at once.
struct Feed {
    Vector2 at;
    bool pressed;
    bool operator==(const Feed&) const = default;
};

// Records what the runner asks of the player; frames are stepped on a real world.
class FakeHost final : public ScriptHost {
public:
    explicit FakeHost(World& world) : m_World(world) {}
    bool StepFrame() override {
        // The frame budget: 0 refuses the frame and a negative value never runs out. After
        // LimitFrames(3) three calls return true and the fourth returns false, which tells the
        // runner that the player stopped. A refused frame is not recorded.
        if (m_FramesLeft == 0) return false;
        if (m_FramesLeft > 0) --m_FramesLeft;
        feeds.push_back({m_Pointer, m_Pressed});
        m_World.Step(1.0 / 60);
        return true;
    }
    void SetPointer(Vector2 at, bool pressed) override {
        m_Pointer = at;
        m_Pressed = pressed;
    }
    int ScreenWidth() const override { return 400; }
    int ScreenHeight() const override { return 800; }
    bool Screenshot(const std::string& file) override {
        shots.push_back(file);
        // This one name plays the part of a file that cannot be written. The name is recorded in
        // shots either way.
        return file != "fail.png";
    }
    int TargetFrameRate() const override { return 60; }

    void LimitFrames(int n) { m_FramesLeft = n; }
    std::vector<Feed> feeds;
    std::vector<std::string> shots;

private:
    World& m_World;
    Vector2 m_Pointer;
    bool m_Pressed = false;
    int m_FramesLeft = -1;
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() {
        // Two objects named Button: the later one is drawn on top.
        GameObject* root = GameObject::Create("UIRoot");
        root->Transform().SetSizeDelta({400, 800});
        // With its centre at (200, 400) and a size of 400 x 800 the root covers the fake screen
        // exactly, so a child's centre is 200 + x, 400 + y in pointer coordinates.
        root->Transform().SetPosition({200, 400, 0});
        GameObject* panel = GameObject::Create("Panel", root);
        panel->Transform().SetSizeDelta({100, 50});
        // Puts the panel's centre at (100, 400). Its Button has no offset of its own and so shares
        // that point.
        panel->Transform().SetAnchoredPosition({-100, 0});
        GameObject::Create("Button", panel)->Transform().SetSizeDelta({10, 10});
        GameObject* top = GameObject::Create("Button", root);
        top->Transform().SetSizeDelta({20, 20});
        top->Transform().SetAnchoredPosition({50, 100});
        GameObject* hidden = GameObject::Create("Hidden", root);
        hidden->SetActive(false);
        GameObject::Create("OtherPanel", root);
    }
    ScriptResult Run(const std::string& text) { return ScriptRunner::Run(text, m_Host); }

    // Must stay above m_Host, which takes a reference to it when it is constructed.
    World m_World;
    FakeHost m_Host{m_World};
};

TEST_F(ScriptRunnerTest, TapPressesThenReleasesAtTheCentreOfTheTopmostMatch) {
    ASSERT_EQ(Run("# a comment\n\n  tap Button\n").code, ScriptResult::Code::Next);
    Vector2 centre{250, 500};
    // A tap takes three frames: the pointer arrives unpressed, presses, then releases in place.
    // The top Button is offset by (50, 100), which gives 200 + 50 = 250 and 400 + 100 = 500.
    EXPECT_EQ(m_Host.feeds, (std::vector<Feed>{{centre, false}, {centre, true}, {centre, false}}));

    // Dropping the earlier frames makes index 1 the press of the next tap; index 0 is the frame in
    // which the pointer arrives.
    m_Host.feeds.clear();
    ASSERT_EQ(Run("tap Panel/Button").code, ScriptResult::Code::Next);
    EXPECT_EQ(m_Host.feeds[1], (Feed{{100, 400}, true}));
}

TEST_F(ScriptRunnerTest, TapWithANumberPressesThatMatchInDrawingOrder) {
    ASSERT_EQ(Run("tap Button 1").code, ScriptResult::Code::Next);
    EXPECT_EQ(m_Host.feeds[1], (Feed{{100, 400}, true})) << "the panel's, drawn first";
    m_Host.feeds.clear();
    ASSERT_EQ(Run("tap Button 2").code, ScriptResult::Code::Next);
    EXPECT_EQ(m_Host.feeds[1], (Feed{{250, 500}, true}));
    // Only two active objects are named Button, so number 3 finds nothing. That is a failed
    // command, unlike the malformed numbers below, which are script errors.
    EXPECT_EQ(Run("tap Button 3").message, "line 1: tap: no active object at 'Button' number 3");
    for (const char* bad : {"tap Button 0", "tap Button 1.5", "tap Button x", "tap Button 1 2",
                            "tap Button 1e80"})
        EXPECT_EQ(Run(bad).code, ScriptResult::Code::Error) << bad;
}

TEST_F(ScriptRunnerTest, PathsMatchWholeNamesOfActiveObjectsOnly) {
    EXPECT_EQ(ScriptContext::FindByPath("Panel")->Name(), "Panel");  // not OtherPanel
    EXPECT_EQ(ScriptContext::FindByPath("UIRoot/Panel")->Name(), "Panel");
    EXPECT_EQ(ScriptContext::FindByPath("/UIRoot"), GameObject::FindGlobal("UIRoot"));
    EXPECT_EQ(ScriptContext::FindByPath("anel"), nullptr);
    EXPECT_EQ(ScriptContext::FindByPath("Hidden"), nullptr);
}

TEST_F(ScriptRunnerTest, TapAtCountsFromTheTopLeft) {
    ASSERT_EQ(Run("tap-at 10 30").code, ScriptResult::Code::Next);
    // Scripts count y downwards from the top while the pointer counts it upwards, so 30 becomes
    // 800 - 30 = 770. x stays as it is.
    EXPECT_EQ(m_Host.feeds[1], (Feed{{10, 770}, true}));
}

TEST_F(ScriptRunnerTest, DragHoldsThePointerDownAcrossFrames) {
    ASSERT_EQ(Run("drag Panel/Button UIRoot/Button").code, ScriptResult::Code::Next);
    // Arrival, press, at least one move, the hold at the target and the release make five frames.
    // The assertion also guards the indexes used below.
    ASSERT_GE(m_Host.feeds.size(), 5u);
    EXPECT_EQ(m_Host.feeds[1], (Feed{{100, 400}, true}));
    EXPECT_EQ(m_Host.feeds.back(), (Feed{{250, 500}, false}));
    Feed beforeRelease = m_Host.feeds[m_Host.feeds.size() - 2];
    EXPECT_EQ(beforeRelease, (Feed{{250, 500}, true}));
    // Every frame between moves the pointer, still pressed.
    for (size_t i = 2; i + 1 < m_Host.feeds.size(); ++i) EXPECT_TRUE(m_Host.feeds[i].pressed);
}

TEST_F(ScriptRunnerTest, FramesAndWaitRunThatManyFrames) {
    ASSERT_EQ(Run("frames 5\nwait 0.5\nscreenshot \"my shot.png\"").code, ScriptResult::Code::Next);
    // wait turns seconds into frames with the host's target rate: 0.5 s at 60 is 30 frames, plus
    // the 5 before it. The screenshot runs no frame of its own.
    EXPECT_EQ(m_Host.feeds.size(), 35u);
    EXPECT_EQ(m_Host.shots, (std::vector<std::string>{"my shot.png"}));
}

TEST_F(ScriptRunnerTest, OutcomesAndExitCodes) {
    struct Case {
        const char* script;
        ScriptResult::Code code;
        int exit;
        const char* message;  // a part of it
    };
    // Error (exit 2) is for a script that is wrong as written, Failed (exit 3) for a well-formed
    // command that could not be carried out. Reaching the end and quitting both exit with 0. The
    // resize to 640 480 is well formed but fails because FakeHost does not override any resizing.
    const Case cases[] = {
        {"frames 1\nfly away\n", ScriptResult::Code::Error, 2, "line 2: unknown command 'fly'"},
        {"frames x", ScriptResult::Code::Error, 2, "line 1: usage: frames"},
        {"\n\ntap", ScriptResult::Code::Error, 2, "line 3: usage: tap PATH [N]"},
        {"tap \"open", ScriptResult::Code::Error, 2, "line 1: unclosed quote"},
        {"tap-at 1", ScriptResult::Code::Error, 2, "usage: tap-at"},
        {"wait -1", ScriptResult::Code::Error, 2, "usage: wait"},
        // Counts that do not fit ran no frame and passed.
        {"frames 1e19", ScriptResult::Code::Error, 2, "usage: frames"},
        {"frames 1000000001", ScriptResult::Code::Error, 2, "usage: frames"},
        {"wait 2e17", ScriptResult::Code::Error, 2, "usage: wait"},
        {"screenshot out.gif", ScriptResult::Code::Error, 2, "usage: screenshot"},
        {"resize 640", ScriptResult::Code::Error, 2, "usage: resize"},
        {"resize 0 480", ScriptResult::Code::Error, 2, "usage: resize"},
        {"resize 640.5 480", ScriptResult::Code::Error, 2, "usage: resize"},
        {"resize 640 99999", ScriptResult::Code::Error, 2, "usage: resize"},
        {"resize 640 480", ScriptResult::Code::Failed, 3, "cannot become 640 x 480"},
        {"tap Nowhere/Button", ScriptResult::Code::Failed, 3,
         "line 1: tap: no active object at 'Nowhere/Button'"},
        {"drag Panel Missing", ScriptResult::Code::Failed, 3, "'Missing'"},
        {"screenshot fail.png", ScriptResult::Code::Failed, 3, "cannot write fail.png"},
        {"frames 2\nquit\nfly", ScriptResult::Code::Error, 2, "line 3"},  // checked before running
        {"frames 2\nquit\ntap Nowhere", ScriptResult::Code::Quit, 0, ""},
        {"", ScriptResult::Code::Next, 0, ""},
    };
    for (const Case& c : cases) {
        ScriptResult r = Run(c.script);
        EXPECT_EQ(r.code, c.code) << c.script;
        EXPECT_EQ(ScriptRunner::ExitCode(r), c.exit) << c.script;
        // An empty expected text is found in any message, so the successful cases check only the
        // codes.
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.script << " -> " << r.message;
    }
}

TEST_F(ScriptRunnerTest, AByteOrderMarkBeforeTheFirstLineIsAccepted) {
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // the f of frames would become part of the last byte.
    ScriptResult r =
        Run("\xEF\xBB\xBF"
            "frames 2\n");
    EXPECT_EQ(r.code, ScriptResult::Code::Next) << r.message;
    EXPECT_EQ(m_Host.feeds.size(), 2u);
}

TEST_F(ScriptRunnerTest, UnknownCommandStopsBeforeAnyFrame) {
    Run("frames 10\nexpect-nothing\n");
    // The first line is valid and would run 10 frames by itself. None ran, because the whole
    // script is checked before its first command starts.
    EXPECT_TRUE(m_Host.feeds.empty());
}

TEST_F(ScriptRunnerTest, PlayerStoppingEndsTheScriptSuccessfully) {
    // The fourth frame of the ten is refused, which ends the script there. The tap after it would
    // fail with exit code 3, so an exit code of 0 also shows that it was not reached.
    m_Host.LimitFrames(3);
    ScriptResult r = Run("frames 10\ntap Nowhere\n");
    EXPECT_EQ(r.code, ScriptResult::Code::Stopped);
    EXPECT_EQ(ScriptRunner::ExitCode(r), 0);
}

TEST_F(ScriptRunnerTest, GameCodeAddsCommands) {
    std::vector<ScriptRunner::Args> seen;
    // The arguments come without the command's own name: FILE, KEY and VALUE are a[0] to a[2]. The
    // size is tested first because a[2] is read right after it.
    ScriptRunner::AddCommand("expect-saved", [&seen](ScriptContext&, const ScriptRunner::Args& a) {
        seen.push_back(a);
        if (a.size() != 3) return ScriptResult::Error("usage: expect-saved FILE KEY VALUE");
        return a[2] == "3" ? ScriptResult::Next() : ScriptResult::Failed("LevelNow is 3");
    });
    EXPECT_EQ(Run("expect-saved GameGlobal LevelNow 3").code, ScriptResult::Code::Next);
    ScriptResult r = Run("frames 1\nexpect-saved GameGlobal LevelNow 4");
    EXPECT_EQ(ScriptRunner::ExitCode(r), 3);
    // The handler supplies only its own text; the runner puts the line number in front.
    EXPECT_EQ(r.message, "line 2: LevelNow is 3");
    // One call per run: checking a script beforehand does not call the handler.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ScriptRunnerTest, AMissingScriptFileIsAScriptError) {
    ScriptResult r = ScriptRunner::RunFile("/nonexistent/script.txt", m_Host);
    EXPECT_EQ(ScriptRunner::ExitCode(r), 2);
}

}  // namespace
}  // namespace tessaly
