#include "core/freedmemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void reuseFreedMemory() {
#if defined(__GLIBC__)
    // Blocks up to the library's largest threshold come from the heap, and a
    // freed block's pages stay there for the next requests. These are the
    // thresholds the library itself moves to once it has seen such a block
    // freed; the program starts with them.
    constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, 2 * kLargestHeapBlock);
#endif
}
