/*
 * Thins line, bar and pie charts to what the picture can show. For lines and bars, groupOf splits
 * the indices into runs of neighbours, and a walk from run to run keeps the points that stand for
 * them. Pies have no fixed number of groups: runs of small neighbours are merged there instead.
 */
#include "core/chartthinning.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace chartthinning {

namespace {

std::vector<std::size_t> everyIndex(std::size_t n) {
    std::vector<std::size_t> all(n);
    std::iota(all.begin(), all.end(), std::size_t(0));
    return all;
}

// The group of point `i` when `n` points are shared out to `groups` groups.
std::size_t groupOf(std::size_t i, std::size_t n, std::size_t groups) {
    // Multiplying before dividing spreads the remainder: 10 points in 4 groups make groups of 3,
    // 2, 3 and 2. The result does not fall as `i` grows, which the walks below rely on. `n` must
    // not be 0.
    return static_cast<std::size_t>(static_cast<unsigned long long>(i) * groups / n);
}

} // namespace

std::vector<std::size_t> lineIndices(std::span<const double> values, int columns) {
    const std::size_t n = values.size();
    // The sign is tested first, since the cast would turn a negative count into a huge one.
    if (columns <= 0 || n <= std::size_t(columns) * 4)
        return everyIndex(n);
    std::vector<std::size_t> kept;
    kept.reserve(std::size_t(columns) * 4);
    std::size_t begin = 0;
    while (begin < n) {
        const std::size_t group = groupOf(begin, n, std::size_t(columns));
        std::size_t end = begin + 1;
        while (end < n && groupOf(end, n, std::size_t(columns)) == group)
            ++end;
        std::size_t low = begin;
        std::size_t high = begin;
        for (std::size_t i = begin + 1; i < end; ++i) {
            if (values[i] < values[low])
                low = i;
            if (values[i] > values[high])
                high = i;
        }
        // Sorting restores the order of the points and puts equal indices side by side, so a look
        // at the last kept one drops repeats. A column holding 1, 5, 9 gives 0, 0, 2, 2 and keeps
        // 0 and 2.
        std::size_t four[] = {begin, low, high, end - 1};
        std::sort(std::begin(four), std::end(four));
        for (std::size_t i : four)
            if (kept.empty() || kept.back() != i)
                kept.push_back(i);
        begin = end;
    }
    return kept;
}

std::vector<std::size_t> barIndices(std::span<const double> values, int slots) {
    const std::size_t n = values.size();
    if (slots <= 0 || n <= std::size_t(slots))
        return everyIndex(n);
    std::vector<std::size_t> kept;
    kept.reserve(std::size_t(slots));
    std::size_t begin = 0;
    while (begin < n) {
        const std::size_t group = groupOf(begin, n, std::size_t(slots));
        std::size_t best = begin;
        std::size_t i = begin + 1;
        for (; i < n && groupOf(i, n, std::size_t(slots)) == group; ++i)
            if (std::fabs(values[i]) > std::fabs(values[best]))
                best = i;
        kept.push_back(best);
        begin = i;
    }
    return kept;
}

std::vector<Slice> pieSlices(std::span<const double> values, double minShare) {
    double whole = 0;
    for (double v : values)
        whole += std::fabs(v);
    std::vector<Slice> slices;
    // With a whole of 0 no value counts as small, and each point keeps its own slice.
    const auto small = [&](double v) { return whole > 0 && std::fabs(v) < minShare * whole; };
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A slice grows while both its first point and the new one are small. The values 50, 1, 1,
        // 48 with a minShare of 0.02 give three slices, the middle one holding two points.
        if (small(values[i]) && !slices.empty() && small(values[slices.back().first]) &&
            slices.back().first + slices.back().count == i)
            ++slices.back().count;
        else
            slices.push_back({i, 1});
    }
    return slices;
}

} // namespace chartthinning
