#include "gridlib/GlobalMemory.h"

#include <memory>
#include <new>
#include <vector>

namespace gridlib {
namespace {

// A handle is the slot's index + 1 in its low 20 bits and the slot's
// generation above them, so a handle of a freed block no longer matches.
constexpr std::uint32_t kIndexBits = 20;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr std::uint32_t kMaxGeneration = 0xFFFFFFFFu >> kIndexBits;

struct Slot {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
    std::uint32_t generation = 0;
    std::uint32_t locks = 0;
    bool used = false;
};

struct Blocks {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

Blocks& Table() {
    static Blocks blocks;
    return blocks;
}

Slot* Find(HGLOBAL h) {
    const std::uint32_t index = (h & kIndexMask);
    if (index == 0) return nullptr;
    Blocks& t = Table();
    if (index > t.slots.size()) return nullptr;
    Slot& s = t.slots[index - 1];
    if (!s.used || s.generation != (h >> kIndexBits)) return nullptr;
    return &s;
}

}  // namespace

HGLOBAL GlobalAlloc(std::uint32_t, std::size_t bytes) {
    Blocks& t = Table();
    if (t.free.empty() && t.slots.size() >= kIndexMask) return 0;
    // One byte at least, so that even an empty block has an address.
    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[bytes == 0 ? 1 : bytes]());
    if (!data) return 0;
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        t.slots.emplace_back();
        index = static_cast<std::uint32_t>(t.slots.size() - 1);
    }
    Slot& s = t.slots[index];
    s.data = std::move(data);
    s.size = bytes;
    s.locks = 0;
    s.used = true;
    ++t.live;
    return (s.generation << kIndexBits) | (index + 1);
}

void* GlobalLock(HGLOBAL h) {
    Slot* s = Find(h);
    if (!s) return nullptr;
    ++s->locks;
    return s->data.get();
}

BOOL GlobalUnlock(HGLOBAL h) {
    Slot* s = Find(h);
    if (!s || s->locks == 0) return SS_FALSE;
    --s->locks;
    return s->locks > 0 ? SS_TRUE : SS_FALSE;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    Slot* s = Find(h);
    if (!s) return h;
    s->data.reset();
    s->size = 0;
    s->used = false;
    Blocks& t = Table();
    // A slot whose generations are spent is never used again: its next
    // generation would be its first, and a handle freed long ago would name
    // the new block.
    if (s->generation < kMaxGeneration) {
        ++s->generation;
        t.free.push_back((h & kIndexMask) - 1);
    }
    --t.live;
    return 0;
}

std::size_t GlobalSize(HGLOBAL h) {
    const Slot* s = Find(h);
    return s ? s->size : 0;
}

std::size_t GlobalBlockCount() { return Table().live; }

}  // namespace gridlib
