#include "core/freedmemory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                      \
    __has_feature(memory_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

long freshPages() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Writes every byte of a block the size of a list's rows, and frees it; the
// compiler must neither keep the block nor leave out the writes.
long freshPagesOfABlock(std::size_t size) {
    const long before = freshPages();
    char* block = static_cast<char*>(std::malloc(size));
    std::memset(block, 1, size);
    asm volatile("" : : "r"(block) : "memory");
    std::free(block);
    return freshPages() - before;
}

TEST(FreedMemory, ALargeBlockFreedServesTheNextOneWithoutFreshPages) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the C library keeps its own way";
#endif
    if (kOwnAllocator)
        GTEST_SKIP() << "the sanitizer brings its own allocator";
    reuseFreedMemory();
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Blocks the C library would otherwise map afresh each time, the
    // largest a fleet's due items take at login among them.
    for (const std::size_t size : {std::size_t{256} << 10, std::size_t{6} << 20,
                                   std::size_t{24} << 20}) {
        SCOPED_TRACE(size);
        const long pages = static_cast<long>(size / page);
        freshPagesOfABlock(size);
        EXPECT_LT(freshPagesOfABlock(size), pages / 10);
    }
}

} // namespace
