#pragma once
// Network time, which the battery refill runs on. For now nothing is asked: the time stays
// unknown and the battery does not refill.

#include <cstdint>
#include <memory>

namespace tessaly {

class TimeManager {
public:
    // The manager, made on first use.
    static TimeManager* Instance();

    // Once, at start-up, after the level-select screen exists.
    void Init();

    bool m_Inited = false;  // the time is known
    // Milliseconds since 1970-01-01 UTC; meaningful once m_Inited.
    int64_t m_TimeNow() const { return m_ServerTime; }

private:
    int64_t m_ServerTime = 0;
    bool m_Started = false;
    static std::unique_ptr<TimeManager> m_Instance;
};

}  // namespace tessaly
