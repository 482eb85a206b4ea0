#pragma once
// The runtime listeners of a UI control: an Event with the names game code calls.
// Template bindings live beside it (PersistentCall lists) and are untouched by these.

#include <functional>

#include "engine/core/Event.h"

namespace tessaly {

template <class... Args>
class UiEvent : public Event<Args...> {
public:
    using Token = typename Event<Args...>::Token;
    Token AddListener(std::function<void(Args...)> fn) { return this->Add(std::move(fn)); }
    void RemoveListener(Token token) { this->Remove(token); }
    void RemoveAllListeners() { this->Clear(); }
};

}  // namespace tessaly
