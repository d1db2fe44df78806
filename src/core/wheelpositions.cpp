/*
 * Relates wheel position numbers to axles and tells which positions a configuration has. The
 * arithmetic of axleOf and isInner is the base: exists combines both with the axle's flags, and
 * lostTakenPositions asks exists. existingPositions applies the same rule axle by axle and feeds
 * freePositions.
 */
#include "core/wheelpositions.h"

namespace wheels {

Configuration defaultConfiguration() {
    Configuration c{};
    c[0] = {.enabled = true, .dual = false, .drive = true, .steer = true};
    c[1].enabled = true;
    return c;
}

int axleOf(int position) {
    if (position < 1 || position > kPositions)
        return 0;
    // Rounds up to the axle: position 5 gives 8 / 4 = 2, position 8 gives 11 / 4 = 2.
    return (position + 3) / 4;
}

bool isInner(int position) {
    // Position 6 gives 5 % 4 = 1, the left inner place.
    const int place = (position - 1) % 4; // 0 left outer ... 3 right outer
    return place == 1 || place == 2;
}

bool exists(const Configuration& config, int position) {
    const int axle = axleOf(position);
    if (axle == 0)
        return false;
    const Axle& a = config[static_cast<std::size_t>(axle - 1)];
    return a.enabled && (!isInner(position) || a.dual);
}

std::vector<int> existingPositions(const Configuration& config) {
    std::vector<int> positions;
    for (int k = 1; k <= kAxles; ++k) {
        const Axle& a = config[static_cast<std::size_t>(k - 1)];
        if (!a.enabled)
            continue;
        positions.push_back(4 * k - 3);
        positions.push_back(4 * k);
        if (a.dual) {
            positions.push_back(4 * k - 2);
            positions.push_back(4 * k - 1);
        }
    }
    return positions;
}

QStringList freePositions(const Configuration& config, const std::set<int>& taken) {
    QStringList free;
    for (int position : existingPositions(config)) {
        if (!taken.contains(position))
            free << QString::number(position);
    }
    free.sort();
    return free;
}

std::vector<int> lostTakenPositions(const Configuration& next, const std::set<int>& taken) {
    std::vector<int> lost;
    for (int position : taken) {
        // A number outside 1 to 48 belongs to no axle, so it is not reported as lost.
        if (axleOf(position) != 0 && !exists(next, position))
            lost.push_back(position);
    }
    return lost;
}

} // namespace wheels
