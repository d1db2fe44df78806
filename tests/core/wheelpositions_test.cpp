/*
 * Checks how tire positions follow from the axles of a vehicle: which are free, which axle each
 * belongs to, and which occupied ones a changed configuration loses. Axle k owns positions 4k-3 to
 * 4k; the outer two exist when it is enabled, the inner two only when it is also dual. The tables
 * build their configurations with one helper.
 */
#include "core/wheelpositions.h"

#include <gtest/gtest.h>

namespace {

using wheels::Configuration;

// Axles are numbered from 1 but stored from 0; passing 0 would wrap to a huge index. Listing an
// axle under dual does not enable it, which one case below relies on.
Configuration axles(std::initializer_list<int> enabled, std::initializer_list<int> dual = {}) {
    Configuration c{};
    for (int k : enabled)
        c[static_cast<std::size_t>(k - 1)].enabled = true;
    for (int k : dual)
        c[static_cast<std::size_t>(k - 1)].dual = true;
    return c;
}

struct FreeCase {
    const char* name;
    Configuration config;
    std::set<int> taken;
    // In text order, so "12" comes before "4".
    QStringList expected;
};

TEST(WheelPositions, FreePositionsAreTheExistingUntakenOnesSortedAsText) {
    const FreeCase cases[] = {
        {"first opening", wheels::defaultConfiguration(), {}, {"1", "4", "5", "8"}},
        {"three single axles", axles({1, 2, 3}), {}, {"1", "12", "4", "5", "8", "9"}},
        {"dual on axle 2", axles({1, 2}, {2}), {}, {"1", "4", "5", "6", "7", "8"}},
        {"dual on axle 9 adds 34 and 35",
         axles({1, 2, 9}, {9}),
         {},
         {"1", "33", "34", "35", "36", "4", "5", "8"}},
        {"taken positions are left out", axles({1, 2}), {1, 8}, {"4", "5"}},
        {"every position taken", axles({1}), {1, 4}, {}},
        {"dual without enabled offers nothing", axles({}, {3}), {}, {}},
        {"a position of an axle that is off does not matter", axles({1}), {9}, {"1", "4"}},
        {"the last axle", axles({12}, {12}), {}, {"45", "46", "47", "48"}},
    };
    for (const FreeCase& c : cases)
        EXPECT_EQ(wheels::freePositions(c.config, c.taken), c.expected) << c.name;
}

// Position 27 lies in 25 to 28, hence axle 7, and is one of the middle two, hence inner.
TEST(WheelPositions, PositionsBelongToTheirAxleAndPlace) {
    struct Case {
        int position, axle;
        bool inner;
    };
    const Case cases[] = {{1, 1, false},   {2, 1, true},  {3, 1, true},
                          {4, 1, false},   {5, 2, false}, {27, 7, true},
                          {48, 12, false}, {0, 0, false}, {49, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(wheels::axleOf(c.position), c.axle) << c.position;
        // Axle 0 marks a number outside 1 to 48, for which inner or outer is not asked.
        if (c.axle) {
            EXPECT_EQ(wheels::isInner(c.position), c.inner) << c.position;
        }
    }
}

// Only occupied positions that the next configuration lacks are lost: when axle 2 stops being
// dual, 6 goes but the outer 8 stays.
TEST(WheelPositions, TakingAwayAnAxleOrItsTwinsLosesTheTiresStandingThere) {
    struct Case {
        const char* name;
        Configuration next;
        std::set<int> taken;
        std::vector<int> lost;
    };
    const Case cases[] = {
        {"axle 3 turned off under a tire", axles({1, 2}), {1, 9}, {9}},
        {"dual 2 turned off under an inner tire", axles({1, 2}), {6, 8}, {6}},
        {"dual turned off, only outer tires", axles({1, 2}), {5, 8}, {}},
        {"nothing taken", axles({}), {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wheels::lostTakenPositions(c.next, c.taken), c.lost) << c.name;
}

} // namespace
