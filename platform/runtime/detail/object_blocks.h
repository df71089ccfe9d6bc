#pragma once
// Where scene objects and components live: in blocks the engine keeps, one run of blocks per
// size (rounded up to whole cache lines), each object on lines of its own.
//
// A frame walks thousands of components and their objects. From the general heap they come
// scattered among strings, lists and each other, and what one Update reads of them spans
// two cache lines as often as not; here the components of one class lie side by side, line
// after line, and so do the objects, so the walk streams through memory. A place is always
// taken at the lowest free address of its size, so what is made after a teardown (a scene
// reloaded, a herd made again) lies in creation order again, not in the order things went.
// Blocks are kept for the whole run; what is larger than LARGEST comes from the heap.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace mc::detail {

class ObjectBlocks {
  public:
    static constexpr std::size_t LINE = 64;
    static constexpr std::size_t LARGEST = 512;
    static constexpr std::size_t BLOCK = 64 * 1024;

    ObjectBlocks() = default;
    ~ObjectBlocks();
    ObjectBlocks(const ObjectBlocks&) = delete;
    ObjectBlocks& operator=(const ObjectBlocks&) = delete;

    // `size` bytes on cache lines of their own (throws std::bad_alloc when out of memory).
    void* Allocate(std::size_t size);
    // Gives back what Allocate(size) returned, with the same size.
    void Free(void* p, std::size_t size) noexcept;
    // The room a request of `size` takes: a whole number of lines, or 0 when it comes from
    // the heap.
    static std::size_t SlotSize(std::size_t size);
    std::size_t BlockCount() const;

    // The blocks every Object is made in (never destroyed: an object may outlive statics).
    static ObjectBlocks& ForObjects();

  private:
    struct Block;
    struct SizeClass {
        std::vector<Block*> Blocks;  // by address
        std::size_t FirstWithRoom = 0;
    };
    Block* NewBlock(SizeClass& c, std::size_t slot);

    mutable std::mutex _lock;
    SizeClass _classes[LARGEST / LINE];
};

}  // namespace mc::detail
