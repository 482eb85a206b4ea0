/*
 * Shows log messages in a console window drawn with Dear ImGui. A log hook queues each message in
 * a mutex-guarded inbox, and a debug panel callback calls Draw, which first moves the queue into
 * the console's own list and then draws from that list without the lock. An incoming error opens
 * the window; closing it only hides it, and messages are still collected.
 */
#include "framework/LogToScreen.h"

#include <imgui.h>

#include <mutex>

#include "engine/debug/DebugWindow.h"
#include "engine/render/Screen.h"

namespace tessaly {

namespace {

constexpr float kLabelFontSize = 30;
constexpr float kButtonFontSize = 40;
constexpr float kScrollbarSize = 50;
constexpr float kToggleWidth = 200;
// The sizes above are for a phone screen of this height; the console scales them to ours.
constexpr float kReferenceHeight = 1334;
// Divisor that turns a wanted pixel size into an ImGui font scale, which is a factor and not a
// size.
constexpr float kImGuiFontSize = 13;

// Full width and the top quarter of the screen; the division is on integers, so a height of 1334
// gives 333.
Rect InitialWindowRect() {
    return Rect{0, 0, static_cast<float>(Screen::Width()),
                static_cast<float>(Screen::Height() / 4)};
}

// On a screen 667 high, size 30 gives 30 * 0.5 / 13, about 1.15. A height of zero or less counts
// as the reference height, so the scale never becomes 0.
float FontScale(float size) {
    float screen = Screen::Height() > 0 ? static_cast<float>(Screen::Height()) : kReferenceHeight;
    return size * (screen / kReferenceHeight) / kImGuiFontSize;
}

ImVec4 ToImGui(Color c) {
    return ImVec4(c.r, c.g, c.b, c.a);
}

}  // namespace

// Shared between the component and its log hook; the mutex guards entries, which writing threads
// fill and Drain empties.
struct LogToScreen::Inbox {
    std::mutex mutex;
    std::vector<Entry> entries;
};

Rect LogToScreen::windowRect = InitialWindowRect();
const LogToScreen::Label LogToScreen::clearLabel{"Clear", "Clear the contents of the console."};
const LogToScreen::Label LogToScreen::collapseLabel{"Collapse", "Hide repeated messages."};
const LogToScreen::Label LogToScreen::closeLabel{"Close", "Hide Consolo."};

LogToScreen::LogToScreen() : m_Inbox(std::make_shared<Inbox>()) {
    logTypeColors = {{LogKind::Error, Color::Red()},
                     {LogKind::Warning, Color{1, 0.92f, 0.016f, 1}},
                     {LogKind::Info, Color::White()}};
}

LogToScreen::~LogToScreen() {
    if (m_LogHook >= 0) Log::RemoveHook(m_LogHook);
    if (m_Panel) DebugWindow::RemovePanel(m_Panel);
}

void LogToScreen::OnEnable() {
    // Enabling again must not add a second hook, which would queue each message twice.
    if (m_Subscribed) return;
    m_Subscribed = true;
    windowRect = InitialWindowRect();
    // Hooks run on the writing thread: they only queue, and hold the inbox, not this.
    std::shared_ptr<Inbox> inbox = m_Inbox;
    m_LogHook = Log::AddHook([inbox](const LogEntry& e) {
        std::lock_guard lock(inbox->mutex);
        inbox->entries.push_back({e.text, e.context, e.kind});
    });
    Ref<LogToScreen> self(this);
    m_Panel = DebugWindow::AddPanel("Console", [self] {
        if (LogToScreen* console = self.Get(); console && console->IsActiveAndEnabled())
            console->Draw();
    });
}

void LogToScreen::OnDestroy() {
    if (m_LogHook >= 0) Log::RemoveHook(m_LogHook);
    // Marks the hook as gone, so the destructor does not remove it again; the panel's 0 below does
    // the same.
    m_LogHook = -1;
    if (m_Panel) DebugWindow::RemovePanel(m_Panel);
    m_Panel = 0;
}

void LogToScreen::Drain() {
    std::vector<Entry> fresh;
    {
        std::lock_guard lock(m_Inbox->mutex);
        // Swapping keeps the lock short: writers do not wait while the entries are handled.
        fresh.swap(m_Inbox->entries);
    }
    for (Entry& e : fresh) {
        if (e.type == LogKind::Error) m_DrawWindow = true;
        logs.push_back(std::move(e));
    }
}

// Collapsing compares neighbours only: A, A, B, A is shown as A, B, A. The pointers go into logs
// and hold only until that list changes.
std::vector<const LogToScreen::Entry*> LogToScreen::VisibleEntries() const {
    std::vector<const Entry*> out;
    for (size_t i = 0; i < logs.size(); ++i) {
        if (collapse && i > 0 && logs[i].message == logs[i - 1].message) continue;
        out.push_back(&logs[i]);
    }
    return out;
}

void LogToScreen::Draw() {
    // Must come before the visibility test, or an error could not open a hidden window.
    Drain();
    if (!m_DrawWindow) return;
    ImGuiStyle& style = ImGui::GetStyle();
    // FontScale(kImGuiFontSize) is just screen height over reference height, so the bar is 25 wide
    // on a screen 667 high.
    style.ScrollbarSize = kScrollbarSize * FontScale(kImGuiFontSize);
    ImGui::SetNextWindowPos(ImVec2(windowRect.x, windowRect.y), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(windowRect.width, windowRect.height), ImGuiCond_FirstUseEver);
    bool open = true;
    if (ImGui::Begin("Console##1", &open)) {
        ImVec2 pos = ImGui::GetWindowPos();
        ImVec2 size = ImGui::GetWindowSize();
        windowRect = Rect{pos.x, pos.y, size.x, size.y};
        float rowHeight = ImGui::GetFrameHeightWithSpacing() * 1.5f;
        // The negative height leaves rowHeight free below the list for the buttons.
        ImGui::BeginChild("entries", ImVec2(0, -rowHeight), false,
                          ImGuiWindowFlags_HorizontalScrollbar);
        ImGui::SetWindowFontScale(FontScale(kLabelFontSize));
        for (const Entry* e : VisibleEntries()) {
            auto colour = logTypeColors.find(e->type);
            ImGui::PushStyleColor(
                ImGuiCol_Text,
                ToImGui(colour != logTypeColors.end() ? colour->second : Color::White()));
            if (e->type == LogKind::Error && !e->stackTrace.empty())
                ImGui::TextUnformatted((e->message + "\n" + e->stackTrace).c_str());
            else
                ImGui::TextUnformatted(e->message.c_str());
            ImGui::PopStyleColor();
        }
        scrollPosition = {ImGui::GetScrollX(), ImGui::GetScrollY()};
        ImGui::EndChild();
        ImGui::SetWindowFontScale(FontScale(kButtonFontSize));
        if (ImGui::Button(clearLabel.text)) Clear();
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", clearLabel.hint);
        ImGui::SameLine();
        if (ImGui::Button(closeLabel.text)) m_DrawWindow = false;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", closeLabel.hint);
        ImGui::SameLine();
        ImGui::SetNextItemWidth(kToggleWidth);
        ImGui::Checkbox(collapseLabel.text, &collapse);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", collapseLabel.hint);
        // The scale stays with the window between frames, so without this the next rowHeight would
        // be measured with the button font.
        ImGui::SetWindowFontScale(1);
    }
    // ImGui needs End after each Begin, even when Begin returned false.
    ImGui::End();
    if (!open) m_DrawWindow = false;
}

}  // namespace tessaly
