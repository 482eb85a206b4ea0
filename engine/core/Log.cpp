/*
 * Sends log entries to stderr and to the registered hooks. Info, Warning and Error only pick a
 * kind and pass on to Write, which does the work. One mutex in a single shared state guards the
 * hook list, the id counter and the echo switch, so calls from several threads take turns.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace tessaly {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Hook>> hooks;
    int nextId = 1;
    bool echo = true;
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: threads may log during exit
    return *state;
}

const char* KindName(LogKind kind) {
    switch (kind) {
        case LogKind::Info:
            return "info";
        case LogKind::Warning:
            return "warning";
        case LogKind::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Info(std::string_view text, std::string_view context) {
    Write(LogKind::Info, text, context);
}
void Log::Warning(std::string_view text, std::string_view context) {
    Write(LogKind::Warning, text, context);
}
void Log::Error(std::string_view text, std::string_view context) {
    Write(LogKind::Error, text, context);
}

void Log::Write(LogKind kind, std::string_view text, std::string_view context) {
    // Copied into owned strings before the lock is taken: a string_view need not end in a null
    // character, which the %s output needs, and copying outside keeps the lock short.
    LogEntry entry{kind, std::string(text), std::string(context)};
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        if (entry.context.empty())
            std::fprintf(stderr, "[%s] %s\n", KindName(kind), entry.text.c_str());
        else
            std::fprintf(stderr, "[%s] %s (%s)\n", KindName(kind), entry.text.c_str(),
                         entry.context.c_str());
    }
    // Hooks run in the order they were added. The mutex is not recursive, so a hook must not log
    // or add or remove hooks itself.
    for (auto& [id, hook] : s.hooks) hook(entry);
}

int Log::AddHook(Hook hook) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.hooks.emplace_back(id, std::move(hook));
    return id;
}

void Log::RemoveHook(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.hooks, [id](const auto& h) { return h.first == id; });
}

size_t Log::HookCount() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.hooks.size();
}

void Log::SetEcho(bool echo) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

}  // namespace tessaly
