// The game's screens and levels count every change that can move their layout: played through
// with the layout check on, a canvas left alone because nothing was counted under it never
// moves when it is laid out anyway.

#include <filesystem>
#include <string>

#include "app/ScriptRunner.h"
#include "app/WorldScriptHost.h"
#include "framework/AppConst.h"
#include "tests/support/GameBootFixture.h"
#include "tests/support/LogCapture.h"

namespace tessaly::testing {
namespace {

const std::filesystem::path kScripts = std::filesystem::path(TESSALY_TESTS_DIR) / "levels" / "scripts";

class LayoutUpToDateTest : public GameBootFixture {
protected:
    void Play(const std::string& script, bool fromFile) {
        LogCapture log;
        BootGame();
        UiSystem::SetLayoutCheck(true);
        WorldScriptHost host(*m_World);
        ScriptResult r =
            fromFile ? ScriptRunner::RunFile(script, host) : ScriptRunner::Run(script, host);
        UiSystem::SetLayoutCheck(false);
        EXPECT_EQ(ScriptRunner::ExitCode(r), 0) << r.message;
        EXPECT_FALSE(log.Has(LogKind::Error, "without being counted"));
    }
};

TEST_F(LayoutUpToDateTest, Level0ThroughItsDialogueChoicesAndResult) {
    Play((kScripts / "level0_wink.txt").string(), true);
}

TEST_F(LayoutUpToDateTest, Level1WithTheBagAndTheStrawEnding) {
    SaveBefore(AppConst::GameGlobalFile, AppConst::KeyLevelNow, "1");
    Play(R"(
frames 2
wait 1
tap Page0/Button1
wait 1
tap Card/Start
wait 2.5
tap L1(Clone)/Table/Cup
wait 1
tap BagItem(Clone)
wait 0.5
tap L1(Clone)/Table/StrawTarget
wait 10.5
expect-saved GameInfo L1A2 True
)",
         false);
}

}  // namespace
}  // namespace tessaly::testing
