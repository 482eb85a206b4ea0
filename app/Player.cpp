#include "app/Player.h"

#include <SDL.h>
#include <stdlib.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/DemoGame.h"
#include "app/GameEntry.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/debug/DebugWindow.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/GameManager.h"
#include "framework/UIRoot.h"

namespace tessaly {
namespace fs = std::filesystem;

namespace {

constexpr double kHeadlessDelta = 1.0 / 60.0;
constexpr float kFallbackDpi = 96.0f;

// Draws the debug window over the game's picture just before it is shown.
class DebugOverlayRenderer final : public ForwardingRenderer {
public:
    DebugOverlayRenderer(std::unique_ptr<Renderer> inner, DebugWindow& debug)
        : ForwardingRenderer(std::move(inner)), m_Debug(debug) {}
    void Present() override {
        Inner().SetClip(nullptr);
        m_Debug.Render();
        Inner().Present();
    }

private:
    DebugWindow& m_Debug;
};

std::string DefaultAssetPath() {
    if (char* base = SDL_GetBasePath()) {
        fs::path beside = fs::path(base) / ".." / "assets";
        SDL_free(base);
        std::error_code ec;
        if (fs::is_directory(beside, ec)) return fs::weakly_canonical(beside, ec).string();
    }
    return (fs::current_path() / "assets").string();
}

// True when the machine shows a graphics device the OpenGL drivers could use (a DRM node or
// the proprietary driver's node).
bool HasGraphicsDevice() {
    std::error_code ec;
    if (fs::exists("/dev/nvidia0", ec)) return true;
    for (const auto& e : fs::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

// Without a graphics device, OpenGL is itself a software rasteriser that takes longer to load
// than a whole start of the game, and SDL would also present its software frames through it.
// The window then gets SDL's software renderer and the plain window surface, unless the user
// chose through SDL's own variables (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION).
void PreferSoftwareWithoutGraphicsDevice() {
    if (HasGraphicsDevice()) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// The game takes no typed text (only the debug window does), so the compose table of X's input
// method, which libX11 parses when SDL opens the display (half a megabyte of it in UTF-8
// locales), is not needed: while SDL starts, it is pointed at an empty one, unless the user
// chose a table. Put back afterwards, so nothing started from the game inherits it.
class WithoutComposeTable {
public:
    explicit WithoutComposeTable(bool wanted)
        : m_Set(!wanted && !::getenv("XCOMPOSEFILE") &&
                ::setenv("XCOMPOSEFILE", "/dev/null", 1) == 0) {}
    ~WithoutComposeTable() {
        if (m_Set) ::unsetenv("XCOMPOSEFILE");
    }
    WithoutComposeTable(const WithoutComposeTable&) = delete;
    WithoutComposeTable& operator=(const WithoutComposeTable&) = delete;

private:
    const bool m_Set;
};

float DisplayDpi(SDL_Window* window) {
    float dpi = 0;
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0)
        return dpi;
    return kFallbackDpi;
}

}  // namespace

Player::Player(PlayerOptions options) : m_Options(std::move(options)) {}

Player::~Player() {
    Shutdown();
}

int Player::Run() {
    if (!Start()) {
        Shutdown();
        return 1;
    }
    int code = 0;
    if (!m_Options.script.empty()) {
        m_ScriptDrivesPointer = true;
        ScriptResult r = ScriptRunner::RunFile(m_Options.script, *this);
        code = ScriptRunner::ExitCode(r);
        if (code != 0)
            std::fprintf(stderr, "tessaly: %s: %s\n", m_Options.script.c_str(), r.message.c_str());
    } else {
        if (m_Options.headless && !m_Options.frames)
            Log::Info("Player: headless without --frames or --script runs until stopped");
        while (StepFrame()) {
        }
    }
    if (!m_Options.screenshot.empty()) {
        std::string file = fs::absolute(m_Options.screenshot).string();
        if (m_FramesRun == 0) {
            std::fprintf(stderr, "tessaly: no frame ran, so there is no screenshot %s\n",
                         file.c_str());
            if (code == 0) code = 1;
        } else if (!m_Capture->WriteNow(file) && code == 0) {
            std::fprintf(stderr, "tessaly: cannot write the screenshot %s\n", file.c_str());
            code = 1;
        }
    }
    // The start-up error screen shows why; a run that ended on it did not succeed.
    if (GameManager* game = GameManager::Instance(); game && game->ErrorScreen() && code == 0) {
        std::fprintf(stderr,
                     "tessaly: the game could not start (its resource packs could not be "
                     "read; see the log)\n");
        code = 1;
    }
    Shutdown();
    return code;
}

bool Player::Start() {
    if (m_Options.headless)
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    else
        PreferSoftwareWithoutGraphicsDevice();
    {
        WithoutComposeTable compose(m_Options.headless || m_Options.debug);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            std::fprintf(stderr, "tessaly: SDL did not start: %s\n", SDL_GetError());
            return false;
        }
    }
    m_SdlStarted = true;

    Platform::SetHeadless(m_Options.headless);
    if (m_Options.offline) Platform::SetNetworkReachable(false);
    if (!m_Options.dataDir.empty() && !Platform::SetDataPath(m_Options.dataDir)) {
        std::fprintf(stderr, "tessaly: cannot use the data folder %s\n", m_Options.dataDir.c_str());
        return false;
    }
    std::string holder;
    if (!Platform::LockDataFolder(&holder)) {
        std::fprintf(stderr,
                     "tessaly: another Tessaly%s is already playing with the data folder %s; "
                     "close it first, or start this one with --data-dir DIR\n",
                     holder.empty() ? "" : (" (" + holder + ")").c_str(),
                     Platform::DataPath().c_str());
        return false;
    }
    Platform::SetAssetPath(m_Options.assetsDir.empty()
                               ? DefaultAssetPath()
                               : fs::absolute(m_Options.assetsDir).string());
    if (!Platform::SetLanguageOverride(m_Options.language)) {
        std::fprintf(stderr, "tessaly: '%s' is not a language code\n", m_Options.language.c_str());
        return false;
    }

    if (m_Options.headless) {
        m_Renderer = CreateOffscreenRenderer(m_Options.width, m_Options.height);
        Screen::Set(m_Options.width, m_Options.height, kFallbackDpi);
        if (m_Options.debug) Log::Warning("Player: --debug needs a window; ignored when headless");
    } else {
        m_Window = SDL_CreateWindow("Tessaly", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    m_Options.width, m_Options.height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (!m_Window) {
            std::fprintf(stderr, "tessaly: no window (%s); try --headless\n", SDL_GetError());
            return false;
        }
        m_Renderer = CreateWindowRenderer(m_Window);
        ApplyWindowSize();
        if (m_Renderer && m_Options.debug) {
            m_Debug = std::make_unique<DebugWindow>();
            if (m_Debug->Init(m_Window, SDL_GetRenderer(m_Window)))
                m_Renderer =
                    std::make_unique<DebugOverlayRenderer>(std::move(m_Renderer), *m_Debug);
            else
                m_Debug.reset();
        }
    }
    if (!m_Renderer) {
        std::fprintf(stderr, "tessaly: no renderer: %s\n", SDL_GetError());
        return false;
    }

    Audio::OpenDevice(m_Options.headless);
    m_World = std::make_unique<World>();
    RegisterUiTypes();
    RegisterAudioTypes();
    UiSystem::Install(*m_World);
    UiSystem::SetRenderer(m_Renderer.get());
    // Headless frames are drawn only when a screenshot reads them.
    UiSystem::SetDrawOnDemand(m_Options.headless);
    // Reads the renderer of the moment: a headless resize replaces it.
    auto readFrame = [this](std::vector<uint8_t>& rgba, int& w, int& h) {
        UiSystem::EnsureFrameDrawn();
        NoteFrameShown();
        return m_Renderer->ReadPixels(rgba, w, h);
    };
    m_Capture = std::make_unique<ScreenCapture>(*m_World, readFrame);
    m_LastFrameTicks = SDL_GetPerformanceCounter();
    if (m_Options.demo)
        DemoGameEntry(*m_World);
    else
        GameEntry(*m_World);
    return true;
}

void Player::Shutdown() {
    m_Capture.reset();
    if (m_World) {
        UiSystem::SetRenderer(nullptr);
        UiSystem::SetDrawOnDemand(false);
        m_World.reset();
        Audio::CloseDevice();
    }
    if (m_Debug) m_Debug->Shutdown();
    m_Renderer.reset();
    m_Debug.reset();
    if (m_Window) SDL_DestroyWindow(m_Window);
    m_Window = nullptr;
    if (m_SdlStarted) {
        Fonts::Shutdown();
        SDL_Quit();
        m_SdlStarted = false;
    }
}

void Player::ApplyWindowSize() {
    int w = m_Options.width, h = m_Options.height;
    if (m_Window) SDL_GetWindowSize(m_Window, &w, &h);
    if (w == Screen::Width() && h == Screen::Height() && UIRoot::Instance()) return;
    Screen::Set(w, h, m_Window ? DisplayDpi(m_Window) : kFallbackDpi);
    // The game fits itself to the new shape, so what shows and what a click hits agree again.
    if (UIRoot* root = UIRoot::Instance()) root->Refit();
}

bool Player::Resize(int width, int height) {
    if (width < 1 || height < 1) return false;
    if (m_Window) {
        SDL_SetWindowSize(m_Window, width, height);
        // The size the window got (a window manager may hold it to another); its change event
        // then finds the game fitted already.
        ApplyWindowSize();
        return true;
    }
    std::unique_ptr<Renderer> renderer = CreateOffscreenRenderer(width, height);
    if (!renderer) return false;
    m_Renderer = std::move(renderer);
    UiSystem::SetRenderer(m_Renderer.get());
    m_Options.width = width;
    m_Options.height = height;
    ApplyWindowSize();
    return true;
}

void Player::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (m_Debug && m_Debug->ProcessEvent(e)) continue;
        switch (e.type) {
            case SDL_QUIT:
                m_Quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        ApplyWindowSize();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        Platform::SetApplicationPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        Platform::SetApplicationPaused(false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        m_Quit = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEMOTION:
                if (!m_ScriptDrivesPointer)
                    m_Pointer = {static_cast<float>(e.motion.x),
                                 static_cast<float>(Screen::Height() - e.motion.y)};
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (!m_ScriptDrivesPointer && e.button.button == SDL_BUTTON_LEFT) {
                    m_Pointer = {static_cast<float>(e.button.x),
                                 static_cast<float>(Screen::Height() - e.button.y)};
                    m_PointerPressed = e.type == SDL_MOUSEBUTTONDOWN;
                    // Each change goes in as it came, so a click within one frame counts.
                    Input::FeedPointer(m_Pointer, m_PointerPressed);
                }
                break;
            default:
                break;
        }
    }
}

void Player::WaitForFrameTime() {
    int fps = m_World->TargetFrameRate();
    if (fps <= 0) return;
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t frameTicks = frequency / static_cast<uint64_t>(fps);
    for (;;) {
        uint64_t now = SDL_GetPerformanceCounter();
        uint64_t elapsed = now - m_LastFrameTicks;
        if (elapsed >= frameTicks) break;
        uint64_t leftMs = (frameTicks - elapsed) * 1000 / frequency;
        SDL_Delay(leftMs > 1 ? static_cast<uint32_t>(leftMs - 1) : 0);
    }
    uint64_t now = SDL_GetPerformanceCounter();
    // After a stall, start counting afresh instead of racing to catch up.
    m_LastFrameTicks =
        now - m_LastFrameTicks > 2 * frameTicks ? now : m_LastFrameTicks + frameTicks;
}

bool Player::StepFrame() {
    if (m_Quit || !m_World) return false;
    if (m_Options.frames && m_FramesRun >= *m_Options.frames) return false;
    PumpEvents();
    if (m_Quit) return false;
    if (m_Debug) m_Debug->BeginFrame();
    Input::FeedPointer(m_Pointer, m_PointerPressed);
    if (m_Options.headless) {
        m_World->Step(kHeadlessDelta);
    } else {
        WaitForFrameTime();
        m_World->StepFromClock();
    }
    ++m_FramesRun;
    NoteFrameShown();
    return true;
}

void Player::NoteFrameShown() {
    if (m_FirstFrameStamped || m_Options.firstFrameStamp.empty() || !UiSystem::FrameDrawn())
        return;
    GameManager* game = GameManager::Instance();
    if (!game || !game->Started()) return;
    m_FirstFrameStamped = true;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::ofstream out(m_Options.firstFrameStamp, std::ios::trunc);
    out << static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec << "\n";
    if (!out) Log::Error("Player: cannot write " + m_Options.firstFrameStamp);
}

void Player::SetPointer(Vector2 screenPos, bool pressed) {
    m_Pointer = screenPos;
    m_PointerPressed = pressed;
}

int Player::ScreenWidth() const {
    return Screen::Width();
}
int Player::ScreenHeight() const {
    return Screen::Height();
}
int Player::TargetFrameRate() const {
    return m_World ? m_World->TargetFrameRate() : 60;
}

bool Player::Screenshot(const std::string& file) {
    std::string path = fs::absolute(file).string();
    // Shared with the callback: a request that never comes due must not write into a gone frame.
    auto written = std::make_shared<std::optional<bool>>();
    m_Capture->Request(path, [written](bool ok, const std::string&) { *written = ok; });
    if (!StepFrame()) return m_Capture->WriteNow(path);
    return written->value_or(false);
}

}  // namespace tessaly
