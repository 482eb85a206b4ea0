/*
 * Brings up an SDL window and software renderer without a display and checks when debug panels are
 * drawn. Panels belong to the DebugWindow class rather than to one window, so they can be added
 * before a window exists and stay after it is gone. A window draws them between BeginFrame and
 * Render once Init has succeeded, and one window at a time can be active.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/debug/DebugWindow.h"

namespace tessaly {
namespace {

// SDL's dummy video driver gives a window and a software renderer without a display.
class DebugWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        // A failed assertion here skips the test body, but TearDown still runs, which is why it
        // checks both pointers.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_Window = SDL_CreateWindow("t", 0, 0, 200, 100, 0);
        ASSERT_NE(m_Window, nullptr) << SDL_GetError();
        m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(m_Renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // The renderer belongs to the window and goes first, and the video subsystem last.
        if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
        if (m_Window) SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
};

TEST_F(DebugWindowTest, PanelsDrawOnlyWhileAWindowIsUp) {
    int drawn = 0;
    // The panel refers to the local counter, so it has to be removed before this test returns.
    auto id = DebugWindow::AddPanel("Counter", [&drawn] {
        ImGui::Begin("Counter");
        ImGui::Text("%d", drawn);
        ImGui::End();
        ++drawn;
    });
    {
        DebugWindow idle;  // never initialised: frames do nothing
        idle.BeginFrame();
        idle.Render();
        EXPECT_EQ(drawn, 0);
    }
    {
        DebugWindow debug;
        ASSERT_TRUE(debug.Init(m_Window, m_Renderer));
        EXPECT_EQ(DebugWindow::Active(), &debug);
        DebugWindow second;
        EXPECT_FALSE(second.Init(m_Window, m_Renderer));  // one ImGui context at a time
        for (int i = 0; i < 2; ++i) {
            debug.BeginFrame();
            debug.Render();
        }
        EXPECT_EQ(drawn, 2);
    }
    // Leaving the scope destroyed the active window, which must clear the shared pointer.
    EXPECT_EQ(DebugWindow::Active(), nullptr);
    size_t before = DebugWindow::PanelCount();
    DebugWindow::RemovePanel(id);
    EXPECT_EQ(DebugWindow::PanelCount(), before - 1);
}

}  // namespace
}  // namespace tessaly
