#include "platform/runtime/detail/object_blocks.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <new>

namespace mc::detail {

namespace {
constexpr std::size_t WORDS = ObjectBlocks::BLOCK / ObjectBlocks::LINE / 64;
}

// A block starts with which of its places are free (a set bit each), then the places. A
// block is aligned to its own size, so a place finds its block by its address.
struct ObjectBlocks::Block {
    std::uint64_t Free[WORDS];
    std::uint32_t Slot;   // bytes
    std::uint32_t Slots;  // places in the block
    std::uint32_t FreeCount;

    static constexpr std::size_t HEADER =
        (sizeof(std::uint64_t) * WORDS + 12 + LINE - 1) / LINE * LINE;
    char* Place(std::size_t i) { return reinterpret_cast<char*>(this) + HEADER + i * Slot; }
    static Block* Of(const void* p) {
        return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(BLOCK - 1));
    }
};

ObjectBlocks::~ObjectBlocks() {
    for (SizeClass& c : _classes)
        for (Block* b : c.Blocks) ::operator delete (b, std::align_val_t{BLOCK});
}

std::size_t ObjectBlocks::SlotSize(std::size_t size) {
    if (size > LARGEST) return 0;
    return size == 0 ? LINE : (size + LINE - 1) / LINE * LINE;
}

ObjectBlocks::Block* ObjectBlocks::NewBlock(SizeClass& c, std::size_t slot) {
    c.Blocks.reserve(c.Blocks.size() + 1);  // before the block, so a throw loses nothing
    auto* b = static_cast<Block*>(::operator new (BLOCK, std::align_val_t{BLOCK}));
    b->Slot = std::uint32_t(slot);
    b->Slots = std::uint32_t((BLOCK - Block::HEADER) / slot);
    b->FreeCount = b->Slots;
    for (std::size_t w = 0; w < WORDS; ++w) {
        const std::size_t first = w * 64;
        const std::size_t n = b->Slots > first ? std::min<std::size_t>(64, b->Slots - first) : 0;
        b->Free[w] = n == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << n) - 1;
    }
    const auto at = std::lower_bound(c.Blocks.begin(), c.Blocks.end(), b, std::less<Block*>{});
    c.FirstWithRoom = std::min(c.FirstWithRoom, std::size_t(at - c.Blocks.begin()));
    c.Blocks.insert(at, b);
    return b;
}

void* ObjectBlocks::Allocate(std::size_t size) {
    const std::size_t slot = SlotSize(size);
    if (slot == 0) return ::operator new(size);
    std::lock_guard<std::mutex> hold(_lock);
    SizeClass& c = _classes[slot / LINE - 1];
    while (c.FirstWithRoom < c.Blocks.size() && c.Blocks[c.FirstWithRoom]->FreeCount == 0)
        ++c.FirstWithRoom;
    if (c.FirstWithRoom == c.Blocks.size()) NewBlock(c, slot);
    Block* b = c.Blocks[c.FirstWithRoom];
    for (std::size_t w = 0; w < WORDS; ++w) {
        if (b->Free[w] == 0) continue;
        const int bit = std::countr_zero(b->Free[w]);
        b->Free[w] &= b->Free[w] - 1;
        --b->FreeCount;
        return b->Place(w * 64 + std::size_t(bit));
    }
    return nullptr;  // not reached: the block had room
}

void ObjectBlocks::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t slot = SlotSize(size);
    if (slot == 0) {
        ::operator delete(p);
        return;
    }
    std::lock_guard<std::mutex> hold(_lock);
    SizeClass& c = _classes[slot / LINE - 1];
    Block* b = Block::Of(p);
    const std::size_t i = std::size_t(static_cast<char*>(p) - b->Place(0)) / b->Slot;
    b->Free[i / 64] |= std::uint64_t(1) << (i % 64);
    ++b->FreeCount;
    const auto at = std::lower_bound(c.Blocks.begin(), c.Blocks.end(), b, std::less<Block*>{});
    c.FirstWithRoom = std::min(c.FirstWithRoom, std::size_t(at - c.Blocks.begin()));
}

std::size_t ObjectBlocks::BlockCount() const {
    std::lock_guard<std::mutex> hold(_lock);
    std::size_t n = 0;
    for (const SizeClass& c : _classes) n += c.Blocks.size();
    return n;
}

ObjectBlocks& ObjectBlocks::ForObjects() {
    static ObjectBlocks* blocks = new ObjectBlocks;
    return *blocks;
}

}  // namespace mc::detail
