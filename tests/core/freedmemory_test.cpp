#include "core/freedmemory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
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
    for (const std::size_t size :
         {std::size_t{256} << 10, std::size_t{6} << 20, std::size_t{24} << 20}) {
        SCOPED_TRACE(size);
        const long pages = static_cast<long>(size / page);
        freshPagesOfABlock(size);
        EXPECT_LT(freshPagesOfABlock(size), pages / 10);
    }
}

// What the system's smaps say of the mapping that holds `address`: whether
// the system may back it with large pages; nullopt when not told.
std::optional<bool> largePagesAllowedAt(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("THPeligible:", 0) == 0)
            return line.find('1') != std::string::npos;
    }
    return std::nullopt;
}

// The blocks the window takes as it starts and opens its first pages lie
// in memory the system may back with large pages, where it gives them on
// request: a fresh 2 MB is one page to clear and map instead of 512, which
// made opening the Fuel page of a large fleet a quarter faster.
TEST(FreedMemory, TheHeapsNextBlocksMayTakeLargePages) {
#if !defined(__GLIBC__) || !defined(__linux__)
    GTEST_SKIP() << "large pages on request are Linux's";
#endif
    if (kOwnAllocator)
        GTEST_SKIP() << "the sanitizer brings its own allocator";
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(mode, modes);
    if (modes.find("[madvise]") == std::string::npos)
        GTEST_SKIP() << "the system gives large pages " << (modes.empty() ? "never" : modes);
    reuseFreedMemory();
    // The rows of a list, then a window's picture beside them.
    std::vector<char*> blocks;
    for (const std::size_t size : {std::size_t{4} << 20, std::size_t{4} << 20}) {
        char* block = static_cast<char*>(std::malloc(size));
        ASSERT_NE(block, nullptr);
        blocks.push_back(block);
        const std::optional<bool> allowed = largePagesAllowedAt(block + size / 2);
        ASSERT_TRUE(allowed.has_value()) << "the system does not tell";
        EXPECT_TRUE(*allowed);
    }
    for (char* block : blocks)
        std::free(block);
}

} // namespace
