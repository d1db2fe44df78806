#include "core/tankcontent.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tankcontent::Fill;
using tankcontent::walk;

// "E10 40|?? 10" with the shares rounded to 0.01 %.
QString shown(const std::vector<tankcontent::Share>& shares) {
    QStringList parts;
    for (const auto& s : shares)
        parts << s.product + QLatin1Char(' ') +
                     QString::number(std::round(s.percent * 100) / 100, 'g', 9);
    return parts.join(QLatin1Char('|'));
}

// The quantity may be less than the capacity: the flag says that the tank was full afterwards, and
// the difference is what it held before.
Fill full(const char* product, double quantity) {
    return {QString::fromLatin1(product), quantity, true};
}
Fill topUp(const char* product, double quantity) {
    return {QString::fromLatin1(product), quantity, false};
}

// In the second case 40 of E10 and 10 unknown fill the tank of 50. Adding 25 leaves room for 25 of
// the old mixture, which becomes 20 and 5, so the shares are 40, 10 and 50 percent. A quantity
// above the capacity counts as a full tank of that product.
TEST(TankContentTest, FillUpsDiluteWhatTheTankHolds) {
    const struct {
        const char* name;
        double capacity;
        std::vector<Fill> fills;
        const char* expected;
    } cases[] = {
        {"a first full fill-up leaves the rest unknown", 50, {full("E10", 40)}, "E10 80|?? 20"},
        {"a later fill-up halves what was there",
         50,
         {full("E10", 40), topUp("E5", 25)},
         "E10 40|?? 10|E5 50"},
        {"a full tank of one product replaces everything",
         50,
         {full("E10", 40), topUp("E5", 25), full("E10", 50)},
         "E10 100"},
        {"a first fill-up larger than the tank has no unknown rest",
         50,
         {full("E10", 60)},
         "E10 100"},
        {"a later fill-up larger than the tank leaves no negative amounts",
         50,
         {full("E10", 40), topUp("E5", 80)},
         "E5 100"},
        {"fill-ups before the first full one are ignored",
         50,
         {topUp("E5", 30), full("E10", 50), topUp("E5", 10)},
         "E10 80|E5 20"},
        {"no full fill-up: nothing is known", 50, {topUp("E10", 40), topUp("E5", 10)}, ""},
        {"a fill-up without product is unknown fuel",
         50,
         {full("", 40), topUp("E10", 25)},
         "?? 50|E10 50"},
        {"a full tank of unknown fuel is all unknown", 50, {full("", 20)}, "?? 100"},
        {"a tank without capacity holds nothing known", 0, {full("E10", 40)}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(walk(c.capacity, c.fills)), QLatin1String(c.expected));
    }
}

// A share below 0.5 % is not listed; the others keep their values and add up
// to less than 100.
TEST(TankContentTest, TinySharesAreDropped) {
    // 100 of E10 then 0.3 of E5 into a tank of 100: E5 holds 0.3 of 100.
    const auto shares = walk(100, {full("E10", 100), topUp("E5", 0.3)});
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].product, QStringLiteral("E10"));
    // The share stays at 99.7 and is not scaled up to 100 after the small one is dropped; the
    // tolerance allows for floating-point rounding.
    EXPECT_NEAR(shares[0].percent, 99.7, 1e-9);
}

} // namespace
