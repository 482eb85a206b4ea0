/*
 * A hook registered with the log copies each entry into a vector, and the queries read that vector
 * under the same mutex, so entries may arrive while a test asserts.
 */
#pragma once
// Collects log entries while alive, for tests that assert on what was logged.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace tessaly::testing {

// The hook holds this object's address, so the object must stay where it is; the mutex member
// already rules out copying and moving.
class LogCapture {
public:
    LogCapture() {
        m_Hook = Log::AddHook([this](const LogEntry& e) {
            std::lock_guard lock(m_Mutex);
            m_Entries.push_back(e);
        });
    }
    // Unhooks before the members the hook writes to are destroyed.
    ~LogCapture() { Log::RemoveHook(m_Hook); }

    // Returns a copy, so the caller can walk it without holding the lock.
    std::vector<LogEntry> Entries() const {
        std::lock_guard lock(m_Mutex);
        return m_Entries;
    }
    // Whether an entry of this kind contains the text.
    bool Has(LogKind kind, const std::string& text) const {
        std::lock_guard lock(m_Mutex);
        return std::any_of(m_Entries.begin(), m_Entries.end(), [&](const LogEntry& e) {
            return e.kind == kind && e.text.find(text) != std::string::npos;
        });
    }
    size_t Count(LogKind kind) const {
        std::lock_guard lock(m_Mutex);
        return static_cast<size_t>(std::count_if(m_Entries.begin(), m_Entries.end(),
                                                 [&](const LogEntry& e) { return e.kind == kind; }));
    }
    void Clear() {
        std::lock_guard lock(m_Mutex);
        m_Entries.clear();
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<LogEntry> m_Entries;
    int m_Hook = 0;
};

}  // namespace tessaly::testing
