/*
 * Serves blocks of exactly sizeof(Element) from a linked list kept per thread and sends every
 * other size to the global operator new and delete. The size given at release picks the route
 * back, so it must equal the size given at allocation.
 */
#include "ui/element_pool.h"

#include "ui/element.h"

#include <new>

namespace ui::detail {

namespace {

struct FreeBlock {
    FreeBlock* next;
};

// A free block stores its link in its own bytes, so a block must be large enough for either use.
constexpr std::size_t kBlock = sizeof(Element) > sizeof(FreeBlock) ? sizeof(Element) : sizeof(FreeBlock);
constexpr std::size_t kBlocksPerSlab = 4096;

// Slabs are never given back: blocks are reused, and an element freed on another thread simply joins
// that thread's list.
struct Pool {
    FreeBlock* free = nullptr;

    void refill() {
        auto* slab = static_cast<std::byte*>(
            ::operator new (kBlock* kBlocksPerSlab, std::align_val_t{alignof(Element)}));
        for (std::size_t i = 0; i < kBlocksPerSlab; ++i) {
            auto* block = reinterpret_cast<FreeBlock*>(slab + i * kBlock);
            // Each push goes to the head, so the slab's last block, index 4095, is handed out
            // first.
            block->next = free;
            free = block;
        }
    }
};

thread_local Pool pool;

} // namespace

void* allocate_element(std::size_t size) {
    if (size != sizeof(Element))
        return ::operator new(size);
    if (!pool.free)
        pool.refill();
    FreeBlock* block = pool.free;
    pool.free = block->next;
    return block;
}

void release_element(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    if (size != sizeof(Element)) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free;
    pool.free = freed;
}

} // namespace ui::detail
