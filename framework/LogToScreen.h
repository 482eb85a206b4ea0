#pragma once
// A development console: every log entry of the game in a draggable "Console" window of the
// debug window, with Clear, Close and Collapse. An error opens it again after it was closed.
// It draws only while the debug window exists.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace tessaly {

class LogToScreen : public Component {
    TESSALY_COMPONENT(LogToScreen, Component)

public:
    struct Entry {
        std::string message;
        std::string stackTrace;  // the object the entry is about
        LogKind type = LogKind::Info;
    };
    struct Label {
        const char* text;
        const char* hint;
    };

    LogToScreen();
    ~LogToScreen() override;

    // Moves the entries logged since the last call (from any thread) into logs.
    void Drain();
    // The entries the console shows: with collapse on, one that repeats the message of the
    // entry before it is left out.
    std::vector<const Entry*> VisibleEntries() const;
    void Clear() { logs.clear(); }

    std::map<LogKind, Color> logTypeColors;
    std::vector<Entry> logs;
    Vector2 scrollPosition;
    bool collapse = false;
    bool m_DrawWindow = true;

    static Rect windowRect;
    static const Label clearLabel;
    static const Label collapseLabel;
    static const Label closeLabel;

protected:
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override { Drain(); }

private:
    struct Inbox;
    void Draw();

    std::shared_ptr<Inbox> m_Inbox;
    int m_LogHook = -1;
    int m_Panel = 0;
    bool m_Subscribed = false;
};

}  // namespace tessaly
