#include "core/freedmemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

#if defined(__GLIBC__)
// Blocks up to this size come from the heap (the library's largest
// threshold).
constexpr std::size_t kLargestHeapBlock = 32 * 1024 * 1024;
#endif

#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
constexpr std::size_t kLargePage = 2 * 1024 * 1024;
// What the window takes as it starts and opens its pages on a large fleet
// (about 55 MB by the first Fuel page of a thousand vehicles), and more,
// taken as heap blocks.
constexpr std::size_t kLargePagedBlock = kLargestHeapBlock - kLargePage;
constexpr std::size_t kLargePagedBlocks = 3;

// The heap's next blocks are taken from its top: blocks taken there and
// given back at once leave their place the top again, now marked for large
// pages. Nothing is written, so nothing is resident yet.
void markHeapTopForLargePages() {
    std::array<void*, kLargePagedBlocks> blocks{};
    for (void*& block : blocks) {
        block = std::malloc(kLargePagedBlock);
        if (!block)
            break;
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        const std::uintptr_t begin = (at + kLargePage - 1) & ~std::uintptr_t(kLargePage - 1);
        const std::uintptr_t end = (at + kLargePagedBlock) & ~std::uintptr_t(kLargePage - 1);
        if (end > begin)
            madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
    for (void* block : blocks)
        std::free(block);
}
#endif

} // namespace

void reuseFreedMemory() {
#if defined(__GLIBC__)
    // Blocks up to the library's largest threshold come from the heap, and a
    // freed block's pages stay there for the next requests. These are the
    // thresholds the library itself moves to once it has seen such a block
    // freed; the program starts with them, and keeps more at the top, where
    // the place marked for large pages lies.
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, 4 * kLargestHeapBlock);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    markHeapTopForLargePages();
#endif
#endif
}
