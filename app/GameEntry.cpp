// The real start-up: the folders the player was given, every template type, the script
// commands of the game, the debug tools under --debug, and then the start-up object with its
// GameManager, which brings the game to the first screen over the next frames.

#include "app/GameEntry.h"

#include <string>

#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/debug/DebugWindow.h"
#include "engine/platform/Platform.h"
#include "framework/AssetBundleManager.h"
#include "framework/FPSCounter.h"
#include "framework/FileManager.h"
#include "framework/GameManager.h"
#include "framework/LogToScreen.h"
#include "framework/SavedScriptCommands.h"
#include "framework/ScreenShot.h"
#include "framework/StartupObject.h"
#include "levels/LevelTypes.h"
#include "services/AdManager.h"
#include "services/GAManager.h"
#include "services/TimeManager.h"

namespace tessaly {

namespace {

void AddGameScriptCommands() {
    ScriptRunner::AddCommand(
        SavedScriptCommands::kExpectSaved,
        [](ScriptContext&, const ScriptRunner::Args& args) -> ScriptResult {
            if (args.size() != 3) return ScriptResult::Error("usage: expect-saved FILE KEY VALUE");
            if (auto failure = SavedScriptCommands::ExpectSaved(args[0], args[1], args[2]))
                return ScriptResult::Failed(*failure);
            return ScriptResult::Next();
        });
    ScriptRunner::AddCommand(
        SavedScriptCommands::kSetSaved,
        [](ScriptContext&, const ScriptRunner::Args& args) -> ScriptResult {
            if (args.size() != 3) return ScriptResult::Error("usage: set-saved FILE KEY VALUE");
            if (auto failure = SavedScriptCommands::SetSaved(args[0], args[1], args[2]))
                return ScriptResult::Error(*failure);
            return ScriptResult::Next();
        });
    // Runs frames until start-up has opened the first screen, then the frame that draws it: in
    // a window the packs load while frames run. At most a minute's worth of frames.
    ScriptRunner::AddCommand(
        "wait-started", [](ScriptContext& ctx, const ScriptRunner::Args& args) -> ScriptResult {
            if (!args.empty()) return ScriptResult::Error("usage: wait-started");
            const int fps = ctx.Host().TargetFrameRate() > 0 ? ctx.Host().TargetFrameRate() : 60;
            for (int i = 0; i < 60 * fps; ++i) {
                GameManager* game = GameManager::Instance();
                if (game && game->Started()) return ctx.Frames(1);
                if (game && game->ErrorScreen())
                    return ScriptResult::Failed("wait-started: start-up failed");
                if (ScriptResult r = ctx.Frames(1); r.code != ScriptResult::Code::Next) return r;
            }
            return ScriptResult::Failed("wait-started: no first screen within a minute");
        });
}

}  // namespace

void GameEntry(World&) {
    FileManager::SetDataFolder(Platform::DataPath());
    AssetBundleManager::SetAssetFolder(Platform::AssetPath());

    RegisterLevelTypes();  // and every layer beneath the levels
    AddGameScriptCommands();

    GameManager::SetServiceSteps({
        [] {
            AdManager::Instance()->Init();
            GAManager::Instance()->Init();
        },
        [] { TimeManager::Instance()->Init(); },
    });

    GameObject& startup = StartupObject();
    // The debug tools come first, so the console also shows what start-up logs.
    if (DebugWindow::Active()) {
        startup.AddComponent<LogToScreen>();
        startup.AddComponent<ScreenShot>();
        startup.AddComponent<FPSCounter>();
    }
    startup.AddComponent<GameManager>();
    // Headless runs (scripts, tests, screenshots) count frames, not seconds: the packs are
    // waited for here, so the first screen comes up in the first frame whatever the machine.
    if (Platform::Headless()) AssetBundleManager::Instance()->WaitForPendingRequests();
}

}  // namespace tessaly
