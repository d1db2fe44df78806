/*
 * Checks how chart data is thinned to what the drawing has room for. lineIndices and barIndices
 * return the positions of the points to keep, in ascending order, and pieSlices returns runs of
 * neighbouring values as a first position and a count. The small tables fix the exact choice, ties
 * and empty input included, while the large inputs check that outliers survive and the output
 * stays within its limit.
 */
#include "core/chartthinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Indices = std::vector<std::size_t>;

TEST(ChartThinning, ALineKeepsTheEndsAndExtremesOfEveryColumn) {
    struct Case {
        const char* what;
        std::vector<double> values;
        int columns;
        Indices kept;
    };
    // Up to four points a column, the line is returned whole. In the third case 4, 2, 2, 8 has
    // only three ends and extremes, yet all four points stay. The last case shows that a point
    // which is both end and extreme is listed once.
    const Case cases[] = {
        {"nothing", {}, 10, {}},
        {"fewer points than columns", {3, 1, 2}, 10, {0, 1, 2}},
        {"four points a column", {5, 1, 9, 3, 4, 2, 2, 8}, 2, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"no columns", {5, 1, 9, 3, 4, 2, 2, 8, 0, 7}, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // Points 0-4 in the first column, 5-9 in the second: the middle
        // point of each, neither an end nor an extreme, goes.
        {"five a column", {5, 1, 9, 3, 4, 2, 2, 8, 0, 7}, 2, {0, 1, 2, 4, 5, 7, 8, 9}},
        // Equal values: the first is the lowest and the highest.
        {"flat", {3, 3, 3, 3, 3, 3}, 1, {0, 5}},
        {"the lowest is the last", {4, 5, 6, 7, 8, 1}, 1, {0, 4, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chartthinning::lineIndices(c.values, c.columns), c.kept) << c.what;
}

// A long line with a spike and a dip somewhere inside a column: both are
// drawn, and no column draws more than four points.
TEST(ChartThinning, ALongLineKeepsItsSpikesInOrder) {
    std::vector<double> values(100000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = std::sin(double(i) / 500.0);
    // The sine stays within -1 and 1, so these two are the extremes of their columns, each about
    // 143 points wide.
    values[63717] = 100;
    values[41113] = -50;
    const int columns = 700;
    const Indices kept = chartthinning::lineIndices(values, columns);
    EXPECT_LE(kept.size(), std::size_t(columns) * 4);
    EXPECT_GE(kept.size(), std::size_t(columns));
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    // adjacent_find sees only neighbouring duplicates, which is enough because the order was
    // checked just before.
    EXPECT_EQ(std::adjacent_find(kept.begin(), kept.end()), kept.end()) << "an index twice";
    for (std::size_t must :
         {std::size_t(0), std::size_t(41113), std::size_t(63717), values.size() - 1})
        EXPECT_TRUE(std::binary_search(kept.begin(), kept.end(), must)) << must;
}

TEST(ChartThinning, BarsKeepTheTallestOfEachGroup) {
    struct Case {
        const char* what;
        std::vector<double> values;
        int slots;
        Indices kept;
    };
    // In the fourth case the pairs are (1, -7), (3, 3) and (2, 5), giving positions 1, 2 and 5.
    // Without any slots, nothing is thinned.
    const Case cases[] = {
        {"nothing", {}, 3, {}},
        {"room for every bar", {1, 2, 3}, 3, {0, 1, 2}},
        {"no slots", {1, 2, 3}, 0, {0, 1, 2}},
        // Groups of two; the bar farthest from zero, below zero too, and the
        // first of equal ones.
        {"two a slot", {1, -7, 3, 3, 2, 5}, 3, {1, 2, 5}},
        {"uneven groups", {9, 1, 1, 1, 8}, 2, {0, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chartthinning::barIndices(c.values, c.slots), c.kept) << c.what;

    // About eight bars share a slot and all but two are equal, so the tall bar and the deep one
    // must each win their group. Every slot yields exactly one bar.
    std::vector<double> many(5000, 1.0);
    many[1234] = 40;
    many[4321] = -30;
    const Indices kept = chartthinning::barIndices(many, 600);
    EXPECT_EQ(kept.size(), 600u);
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    EXPECT_TRUE(std::binary_search(kept.begin(), kept.end(), std::size_t(1234)));
    EXPECT_TRUE(std::binary_search(kept.begin(), kept.end(), std::size_t(4321)));
}

TEST(ChartThinning, APieJoinsNeighbouringSlicesTooSmallToTellApart) {
    using chartthinning::Slice;
    struct Case {
        const char* what;
        std::vector<double> values;
        double minShare;
        std::vector<std::pair<std::size_t, std::size_t>> slices; // first, count
    };
    // A share is a value's size over the sum of all sizes. In the last case 2, 3, 4 and 1 are each
    // below 5 % of 100 and become one slice, although together they make 10 %. When everything is
    // zero there are no shares, and the slices stay separate.
    const Case cases[] = {
        {"nothing", {}, 0.05, {}},
        {"two small neighbours", {50, 1, 1, 48}, 0.05, {{0, 1}, {1, 2}, {3, 1}}},
        {"below zero counts by its size", {-50, 1, -1, 48}, 0.05, {{0, 1}, {1, 2}, {3, 1}}},
        {"small ones apart stay", {1, 50, 1, 48}, 0.05, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {"every slice large enough", {30, 30, 40}, 0.05, {{0, 1}, {1, 1}, {2, 1}}},
        {"all zero", {0, 0, 0}, 0.05, {{0, 1}, {1, 1}, {2, 1}}},
        {"a small one after a large one", {90, 2, 3, 4, 1}, 0.05, {{0, 1}, {1, 4}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::size_t, std::size_t>> got;
        for (const Slice& s : chartthinning::pieSlices(c.values, c.minShare))
            got.emplace_back(s.first, s.count);
        EXPECT_EQ(got, c.slices) << c.what;
    }
}

} // namespace
