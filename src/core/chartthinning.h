#pragma once

#include <cstddef>
#include <span>
#include <vector>

// A chart of more points than its plot has pixels draws many of them on top
// of each other. These rules choose what is drawn so that the picture stays
// the same: each returns the indices of the points kept, ascending, so the
// order of the points is kept.
namespace chartthinning {

// A line through points spaced evenly along x, drawn `columns` pixel columns
// wide: the points are shared out to the columns in order, and of each
// column's points the first, the lowest, the highest and the last stay (the
// first of equal values; a point that is two of them stays once). So every
// extreme and every step from one column to the next is still drawn. With
// at most four points a column, or no columns, every point stays.
std::vector<std::size_t> lineIndices(std::span<const double> values, int columns);

// Bars, at most `slots` of them: the bars are shared out to `slots` groups of
// neighbours in order, and each group is shown by its bar farthest from zero
// (the first of equals), so the highest and the lowest bar stay. With at
// most `slots` bars, or no slots, every bar stays.
std::vector<std::size_t> barIndices(std::span<const double> values, int slots);

// The slices of a pie, of which those under `minShare` of the whole (by
// their size, the sign left aside) cannot be told apart: each run of such
// neighbours is drawn as one slice. A slice stands for the points from
// `first` on, `count` of them; `merged` when it holds more than one.
struct Slice {
    std::size_t first;
    std::size_t count;
    bool merged() const { return count > 1; }
};
std::vector<Slice> pieSlices(std::span<const double> values, double minShare);

} // namespace chartthinning
