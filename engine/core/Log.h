#pragma once
// The log: plain, warning and error entries; hooks receive every entry from any thread.

#include <functional>
#include <string>
#include <string_view>

namespace tessaly {

enum class LogKind { Info, Warning, Error };

struct LogEntry {
    LogKind kind = LogKind::Info;
    std::string text;
    std::string context;  // the object the entry is about ("" when none)
};

class Log {
public:
    using Hook = std::function<void(const LogEntry&)>;

    static void Info(std::string_view text, std::string_view context = {});
    static void Warning(std::string_view text, std::string_view context = {});
    static void Error(std::string_view text, std::string_view context = {});
    static void Write(LogKind kind, std::string_view text, std::string_view context = {});

    // Hooks run on the thread that wrote the entry, under the log's lock: keep them short.
    static int AddHook(Hook hook);
    static void RemoveHook(int id);
    // How many hooks are in place (for tests that an owner took its hook away).
    static size_t HookCount();

    // Entries go to stderr unless silenced (tests silence the expected noise).
    static void SetEcho(bool echo);
};

}  // namespace tessaly
