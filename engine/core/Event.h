#pragma once
// Multicast events. Adding the same handler twice makes it run twice; Remove takes away the
// last added copy, like the delegates the game was written against. A handler bound to an
// Object is skipped once that object is gone.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace tessaly {

template <class... Args>
class Event {
public:
    using Token = uint64_t;

    template <class C>
    void Add(C* target, void (C::*method)(Args...)) {
        Handler h = Bound(target, method);
        h.fn = [target, method](Args... args) { (target->*method)(args...); };
        m_Handlers.push_back(std::move(h));
    }
    template <class C>
    void Remove(C* target, void (C::*method)(Args...)) {
        Handler key = Bound(target, method);
        for (size_t i = m_Handlers.size(); i-- > 0;) {
            if (m_Handlers[i].SameAs(key)) {
                m_Handlers.erase(m_Handlers.begin() + static_cast<long>(i));
                return;
            }
        }
    }
    // A free handler; the token removes it.
    Token Add(std::function<void(Args...)> fn) {
        Handler h;
        h.token = ++m_NextToken;
        h.fn = std::move(fn);
        Token token = h.token;
        m_Handlers.push_back(std::move(h));
        return token;
    }
    void Remove(Token token) {
        std::erase_if(m_Handlers, [token](const Handler& h) { return h.token == token; });
    }
    void Clear() { m_Handlers.clear(); }
    size_t Count() const { return m_Handlers.size(); }
    bool Empty() const { return m_Handlers.empty(); }

    // Runs the handlers present when the call starts, in the order they were added.
    void Invoke(Args... args) {
        std::vector<Handler> snapshot = m_Handlers;
        for (auto& h : snapshot) {
            if (h.hasOwner && !h.owner) continue;
            h.fn(args...);
        }
    }

private:
    struct Handler {
        Token token = 0;
        const void* target = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        bool hasOwner = false;
        Ref<Object> owner;
        std::function<void(Args...)> fn;

        bool SameAs(const Handler& o) const {
            return token == 0 && o.token == 0 && target == o.target && method == o.method;
        }
    };

    template <class C>
    static Handler Bound(C* target, void (C::*method)(Args...)) {
        static_assert(sizeof(method) <= 2 * sizeof(void*));
        Handler h;
        h.target = target;
        std::memcpy(h.method.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, C>) {
            h.hasOwner = true;
            h.owner = static_cast<Object*>(target);
        }
        return h;
    }

    std::vector<Handler> m_Handlers;
    Token m_NextToken = 0;
};

}  // namespace tessaly
