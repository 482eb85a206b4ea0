#pragma once
// Network time, which the battery refill runs on. Asked once of the time service at start-up
// and from then on moved by real time, so winding the device clock gains nothing.
//
// Without network (or on a network error, a time limit among them) the player is asked to
// connect and OK asks again; an HTTP error or an unreadable answer falls back to the device
// clock with log entries only. No time service configured counts as an HTTP error. Once the
// time is known it stays fixed for the run. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "services/HttpClient.h"

namespace tessaly {

class TimeManager {
public:
    // The manager, made on first use.
    static TimeManager* Instance();

    // Once, at start-up, after the level-select screen exists: starts TimeRequest.
    void Init();
    // One request of the time service, with its fallbacks.
    Routine TimeRequest();
    // The time is fixed now: m_Inited, then the battery is shown and starts refilling.
    void LoadFinish();
    // The device clock as the time, then LoadFinish.
    void UseLocalTime();

    bool m_Inited = false;  // the time is known
    // Milliseconds since 1970-01-01 UTC; meaningful once m_Inited.
    // Summed in checked 64 bits: a reading that would not fit stays at the nearest end.
    int64_t m_TimeNow() const;

    int64_t m_ServerTime = 0;  // milliseconds since 1970 when the time was fixed
    int64_t m_WasteTime = 0;   // milliseconds of real time since start-up at that moment

    // The stamp of a time answer, with the parse log entries on the way; nullopt when the
    // answer holds none, or one that is no plausible time (the caller falls back to the
    // device clock). "t" may be a text of digits or a whole number.
    static std::optional<int64_t> ReadStamp(const std::string& answer);
    // "http://<host>/rest/api3.do?api=mtop.common.getTimestamp"; "" without a host. A host
    // given with its scheme keeps it.
    static std::string RequestUrl(const std::string& host);

    // What the time request does beside itself; tests put their own in. askAgain shows the
    // no-network-time dialog whose OK runs retry; timeKnown shows the battery and starts its
    // refill.
    std::function<void(std::function<void()> retry)> m_AskAgain;
    std::function<void()> m_TimeKnown;
    HttpOptions m_HttpOptions;

    // Forgets the instance (tests).
    static void Reset();

private:
    static int64_t RealMilliseconds();
    void AskAgain();
    bool m_Started = false;
    static std::unique_ptr<TimeManager> m_Instance;
};

}  // namespace tessaly
