/*
 * Draws a debug button that takes a screenshot without appearing in it. OnEnable registers one
 * panel, which stays registered while the component is disabled and draws nothing then. Shot
 * relies on this: it disables the component, queues the capture, and queues the enabling after it.
 */
#include "framework/ScreenShot.h"

#include <imgui.h>

#include <chrono>
#include <ctime>

#include "engine/debug/DebugWindow.h"
#include "engine/platform/ScreenCapture.h"
#include "framework/CoroutineManager.h"

namespace tessaly {

namespace {
constexpr float kShowAgainSeconds = 0.1f;
}

// OnDestroy zeroes m_Panel, so the panel is not removed a second time here.
ScreenShot::~ScreenShot() {
    if (m_Panel) DebugWindow::RemovePanel(m_Panel);
}

std::string ScreenShot::FileNameNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The part of the second that time_t drops. At 01:02:03.5 the sum is 3723 * 10,000,000 +
    // 5,000,000, giving "37235000000.png". The date plays no part, so names can recur on another
    // day.
    auto sinceSecond = duration_cast<nanoseconds>(now - system_clock::from_time_t(t)).count();
    long long ticks =
        (static_cast<long long>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) *
            10'000'000LL +
        sinceSecond / 100;
    return std::to_string(ticks) + ".png";
}

void ScreenShot::OnEnable() {
    // Shot's re-enabling may lead here again; the panel is still registered and must not be added
    // twice.
    if (m_Panel) return;
    Ref<ScreenShot> self(this);
    m_Panel = DebugWindow::AddPanel("Screenshot", [self] {
        ScreenShot* shot = self.Get();
        // Disabled between a press and its capture, so the button is not in the picture.
        if (!shot || !shot->IsActiveAndEnabled()) return;
        ImGui::SetNextWindowPos(ImVec2(8, 120), ImGuiCond_FirstUseEver);
        if (ImGui::Begin("Shot##tool", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            if (ImGui::Button("Shot")) shot->Shot();
        }
        // ImGui needs End even when Begin returns false.
        ImGui::End();
    });
}

void ScreenShot::OnDestroy() {
    if (m_Panel) DebugWindow::RemovePanel(m_Panel);
    m_Panel = 0;
}

void ScreenShot::Shot() {
    SetEnabled(false);
    CoroutineManager* timers = CoroutineManager::Instance();
    timers->DelayFrame([] { ScreenCapture::CaptureScreenshot(FileNameNow()); });
    Ref<ScreenShot> self(this);
    timers->DelayTime(kShowAgainSeconds, [self] {
        if (ScreenShot* shot = self.Get()) shot->SetEnabled(true);
    });
}

}  // namespace tessaly
