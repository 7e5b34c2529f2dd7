/*
 * Keeps a table of live objects so that an id can be checked without touching the object. The
 * Object constructor takes a slot and stores the id it gets; the destructor gives the slot back,
 * and Find answers from the table alone. Nothing here locks.
 */
#include "engine/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// The engine's object database: slots reused through a free list, each reuse bumping the
// generation so an old id never answers for a new object.
struct Registry {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    size_t live = 0;

    InstanceId Add(Object* object) {
        uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = uint32_t(slots.size());
            slots.emplace_back();
        }
        slots[index].object = object;
        ++live;
        // Index + 1 keeps the low half non-zero: slot 0 in generation 1 gives 0x100000001.
        return InstanceId(slots[index].generation) << 32 | (InstanceId(index) + 1);
    }

    void Remove(InstanceId id) {
        uint32_t index = uint32_t(id & 0xFFFFFFFFu) - 1;
        Slot& slot = slots[index];
        slot.object = nullptr;
        // Bumped on removal, so old ids go stale at once, before the slot is reused. Zero is
        // skipped when the counter wraps.
        if (++slot.generation == 0) slot.generation = 1;
        freeList.push_back(index);
        --live;
    }

    Object* Find(InstanceId id) const {
        uint32_t low = uint32_t(id & 0xFFFFFFFFu);
        // low is index + 1, so low == slots.size() is the last valid slot.
        if (low == 0 || low > slots.size()) return nullptr;
        const Slot& slot = slots[low - 1];
        return slot.generation == uint32_t(id >> 32) ? slot.object : nullptr;
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

const std::string kNoName;

}  // namespace

Object::Object() : id_(TheRegistry().Add(this)) {}
Object::~Object() { TheRegistry().Remove(id_); }

const std::string& Object::Name() const { return kNoName; }
void Object::SetName(std::string_view) {}

Object* Object::Find(InstanceId id) { return TheRegistry().Find(id); }
size_t Object::LiveCount() { return TheRegistry().live; }

}  // namespace engine
