/*
 * Counts frames and shows their rate in a debug panel. Update adds up the frames and refreshes
 * m_FPS, which the panel callback added by OnEnable draws; OnDestroy or the destructor takes the
 * panel away.
 */
#include "framework/FPSCounter.h"

#include <imgui.h>

#include "engine/core/Time.h"
#include "engine/debug/DebugWindow.h"

namespace tessaly {

FPSCounter::~FPSCounter() {
    if (m_Panel) DebugWindow::RemovePanel(m_Panel);
}

void FPSCounter::OnEnable() {
    // The panel stays through a disable, when its callback just draws nothing, so enabling again
    // must not add a second one.
    if (m_Panel) return;
    Ref<FPSCounter> self(this);
    m_Panel = DebugWindow::AddPanel("FPS", [self] {
        FPSCounter* counter = self.Get();
        if (!counter || !counter->IsActiveAndEnabled()) return;
        ImGui::SetNextWindowPos(ImVec2(8, 180), ImGuiCond_FirstUseEver);
        ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoBackground;
        if (ImGui::Begin("FPS##tool", nullptr, flags)) {
            ImGui::SetWindowFontScale(40.0f / 13.0f);
            ImGui::TextColored(ImVec4(0, 1, 0, 1), "%d", counter->m_FPS);
        }
        ImGui::End();
    });
}

void FPSCounter::OnDestroy() {
    if (m_Panel) DebugWindow::RemovePanel(m_Panel);
    // Zero keeps the destructor from removing the panel again.
    m_Panel = 0;
}

void FPSCounter::Update() {
    ++m_FrameUpdate;
    double now = Time::RealTime();
    double elapsed = now - m_LastUpdateShowTime;
    if (elapsed >= m_UpdateShowDeltaTime) {
        // 7 frames in 0.105 s show 66; the fraction is cut off.
        m_FPS = static_cast<int>(m_FrameUpdate / elapsed);
        m_FrameUpdate = 0;
        m_LastUpdateShowTime = now;
    }
}

}  // namespace tessaly
