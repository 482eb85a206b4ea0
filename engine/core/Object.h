#pragma once
// Base of everything a generational handle can point at, and the handle itself.
//
// A Ref<T> is an index and a generation into one table of live objects. When the object dies
// its slot's generation moves on, so every Ref to it reads as null from then on; a reused
// slot never aliases an old Ref. Refs are main-thread only.

#include <cstdint>
#include <string>

namespace tessaly {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t HandleIndex() const { return m_HandleIndex; }
    uint32_t HandleGeneration() const { return m_HandleGeneration; }

    // Looks a handle up; nullptr once the object is gone.
    static Object* Resolve(uint32_t index, uint32_t generation);
    // Live objects right now (for tests and the debug window).
    static size_t LiveCount();

private:
    uint32_t m_HandleIndex = 0;
    uint32_t m_HandleGeneration = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit, like a pointer
    Ref(T* target) {        // NOLINT: implicit, like a pointer
        if (target) {
            const Object* o = target;
            m_Index = o->HandleIndex();
            m_Generation = o->HandleGeneration();
        }
    }
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT: upcast like a pointer

    T* Get() const {
        if (m_Index == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(m_Index, m_Generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Same target (or both pointing at dead or no objects of the same slot).
    bool operator==(const Ref& o) const {
        return m_Index == o.m_Index && m_Generation == o.m_Generation;
    }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { m_Index = m_Generation = 0; }
    bool IsUnset() const { return m_Index == 0; }

private:
    uint32_t m_Index = 0;
    uint32_t m_Generation = 0;
};

}  // namespace tessaly
