#pragma once

#include <QStringList>

#include <array>
#include <set>
#include <vector>

// The wheel positions of a vehicle. Axle k (1 at the front, 12 at the back)
// has four places, from left to right: 4k-3 (left outer), 4k-2 (left inner),
// 4k-1 (right inner) and 4k (right outer). The outer pair exists on every
// enabled axle, the inner pair only on an enabled axle with twin tires.
namespace wheels {

inline constexpr int kAxles = 12;
inline constexpr int kPositions = 4 * kAxles;

struct Axle {
    bool enabled = false;
    bool dual = false;
    bool drive = false;
    bool steer = false;
};
// Index 0 is axle 1.
using Configuration = std::array<Axle, kAxles>;

// The configuration a vehicle starts with: axles 1 and 2, single tires, the
// front one driven and steered.
Configuration defaultConfiguration();

// The axle (1 to 12) of a position; 0 for a number outside 1 to 48.
int axleOf(int position);
// Whether the position is one of its axle's inner pair.
bool isInner(int position);
// Whether the configuration has a wheel at the position.
bool exists(const Configuration& config, int position);

// The positions the configuration has, axle by axle from the front: the
// outer pair (left, right), then the inner pair (left, right).
std::vector<int> existingPositions(const Configuration& config);

// The positions no tire stands at, as the mount list offers them: numbers
// as texts, sorted as texts ("1", "12", "4" ...).
QStringList freePositions(const Configuration& config, const std::set<int>& taken);

// The taken positions `next` would have no wheel for: a tire stands there.
std::vector<int> lostTakenPositions(const Configuration& next, const std::set<int>& taken);

} // namespace wheels
