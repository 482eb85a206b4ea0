/*
 * Hands out the index and generation that identify an object. The constructor claims a slot in one
 * shared table, the destructor retires it, and Resolve compares generations to tell the current
 * occupant from an earlier one.
 */
#include "engine/core/Object.h"

#include <vector>

namespace tessaly {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct HandleTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used: a zero index means "no object"
    std::vector<uint32_t> free;
    size_t live = 0;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Object::Object() {
    HandleTable& t = Table();
    if (!t.free.empty()) {
        m_HandleIndex = t.free.back();
        t.free.pop_back();
    } else {
        m_HandleIndex = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    // Taken only after the push_back above, which may move the slots and leave an earlier
    // reference dangling.
    Slot& s = t.slots[m_HandleIndex];
    s.object = this;
    m_HandleGeneration = s.generation;
    ++t.live;
}

Object::~Object() {
    HandleTable& t = Table();
    Slot& s = t.slots[m_HandleIndex];
    s.object = nullptr;
    ++s.generation;
    // Zero is skipped on wrap-around, so generations in use start at 1.
    if (s.generation == 0) s.generation = 1;
    t.free.push_back(m_HandleIndex);
    --t.live;
}

Object* Object::Resolve(uint32_t index, uint32_t generation) {
    HandleTable& t = Table();
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace tessaly
