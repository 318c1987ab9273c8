#pragma once

#include <cstddef>

namespace ui::detail {

// Elements are made and freed by the hundred thousand when lists are rebuilt; a free list of
// element-sized blocks per thread keeps that off the general allocator.
void* allocate_element(std::size_t size);
void release_element(void* block, std::size_t size) noexcept;

} // namespace ui::detail
