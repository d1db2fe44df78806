// The reminder rules without a database: the range values, the due tests of
// the due-item scan, the editor's refusals, the status colours and the limits.
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "core/reminderstatus.h"

#include <gtest/gtest.h>

using namespace reminderstatus;

namespace {
// Today is a fixed day, so the expected counts do not depend on the clock.
const QDate kToday(2026, 6, 15);
QDate day(int offset) {
    return kToday.addDays(offset);
}
} // namespace

// A range that has not begun keeps its whole length as the amount left: from day 1 to day 11 that
// is 10, not the 11 days until its end. After the end the amount stops at 0 instead of going
// negative.
TEST(ReminderDateStatus, FollowsTheRangeFromNotStartedToExpired) {
    const struct {
        const char* what;
        int start, end; // days from today
        // The fields are the amount left, the length of the range, the percentage left and whether
        // the range has begun. The percentage is rounded: 10 of 30 days is 33.3 and gives 33, 20
        // of 30 is 66.7 and gives 67.
        Computed expected;
    } cases[] = {
        {"starts tomorrow", 1, 11, {10, 10, 100, false}},
        {"started today", 0, 10, {10, 10, 100, true}},
        {"a third left", -20, 10, {10, 30, 33, true}},
        {"two thirds left", -10, 20, {20, 30, 67, true}},
        {"ends today", -10, 0, {0, 10, 0, true}},
        {"ended yesterday", -10, -1, {0, 9, 0, true}},
        // Start equal to end (never saved through the editor): no division.
        {"empty range today", 0, 0, {0, 0, 0, true}},
        {"empty range ahead", 3, 3, {0, 0, 100, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = dateStatus(day(c.start), day(c.end), kToday);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.expected);
    }
    // A null date at either end gives no result at all, which differs from a result with 0 days
    // left.
    EXPECT_FALSE(dateStatus(QDate(), day(3), kToday).has_value());
    EXPECT_FALSE(dateStatus(day(-3), QDate(), kToday).has_value());
}

// With 13000 read in the range 10000 to 14000, 1000 of 4000 is left, so 25 percent. A reading of 0
// counts as no reading and gives no result, where plain arithmetic would report a range not yet
// reached.
TEST(ReminderOdometerStatus, UsesTheVehiclesOdometerAndNeedsAReading) {
    const struct {
        const char* what;
        double start, end, current;
        std::optional<Computed> expected;
    } cases[] = {
        {"not reached", 11000, 12000, 10000, Computed{1000, 1000, 100, false}},
        {"at the start", 10000, 12000, 10000, Computed{2000, 2000, 100, true}},
        {"a quarter left", 10000, 14000, 13000, Computed{1000, 4000, 25, true}},
        {"due equals current", 10000, 12000, 12000, Computed{0, 2000, 0, true}},
        {"one unit past due", 10000, 12000, 12001, Computed{0, 2000, 0, true}},
        {"empty range", 10000, 10000, 10000, Computed{0, 0, 0, true}},
        {"no reading", 10000, 12000, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(odometerStatus(c.start, c.end, c.current), c.expected);
    }
}

// An item is due once today or the reading has reached its due value less the margin. The overdue
// side has no limit, so an item 400 days late is still listed.
TEST(ReminderDueTests, ListWithinTheMarginsAndOverdue) {
    // Dates, with the default margin of 15 days.
    EXPECT_TRUE(dateDue(day(15), kToday, 15));
    EXPECT_FALSE(dateDue(day(16), kToday, 15));
    EXPECT_TRUE(dateDue(day(0), kToday, 15));
    EXPECT_TRUE(dateDue(day(-400), kToday, 15));
    EXPECT_FALSE(dateDue(QDate(), kToday, 15));
    EXPECT_TRUE(dateDue(day(0), kToday, 0));
    EXPECT_FALSE(dateDue(day(1), kToday, 0));
    // Odometers, with the default margin of 500.
    EXPECT_TRUE(odometerDue(10000, 9500, 500));
    EXPECT_FALSE(odometerDue(10000, 9499, 500));
    EXPECT_TRUE(odometerDue(10000, 12000, 500));
    // The due value 100 less the margin is -400, which a reading of 0 already passes, so 0 has to
    // be ruled out on its own.
    EXPECT_FALSE(odometerDue(100, 0, 500)); // no reading, never due
}

// The first broken rule decides, in the order name, start, mixed kinds, end, end after start. The
// case without a start also mixes a due date with a due odometer, yet it is the missing start that
// is reported.
TEST(ReminderSaveRefusal, ChecksInOrder) {
    const FormatSettings fs; // dd/mm/yyyy
    const struct {
        const char* what;
        // The texts are the name, start date, due date, start odometer and due odometer.
        Editor editor;
        std::optional<Refusal> expected;
    } cases[] = {
        {"no name", {"", "01/06/2026", "01/07/2026", "", ""}, Refusal::MissingName},
        {"blank name", {"  ", "01/06/2026", "01/07/2026", "", ""}, Refusal::MissingName},
        {"no start", {"Oil", "", "01/07/2026", "", "2000"}, Refusal::MissingStart},
        {"start date, due odometer", {"Oil", "01/06/2026", "", "", "2000"}, Refusal::MixedKinds},
        {"both kinds", {"Oil", "01/06/2026", "01/07/2026", "1000", "2000"}, Refusal::MixedKinds},
        {"due date, start odometer", {"Oil", "", "01/07/2026", "1000", ""}, Refusal::MixedKinds},
        {"date without end", {"Oil", "01/06/2026", "", "", ""}, Refusal::MissingEnd},
        {"odometer without end", {"Oil", "", "", "1000", ""}, Refusal::MissingEnd},
        {"same dates", {"Oil", "01/06/2026", "01/06/2026", "", ""}, Refusal::EndNotAfterStart},
        {"end before start",
         {"Oil", "02/06/2026", "01/06/2026", "", ""},
         Refusal::EndNotAfterStart},
        {"same odometers", {"Oil", "", "", "1000", "1000"}, Refusal::EndNotAfterStart},
        // Read as numbers, not as texts ("900" sorts after "1000").
        {"odometers as numbers", {"Oil", "", "", "900", "1000"}, std::nullopt},
        {"date kind", {"Oil", "01/06/2026", "02/06/2026", "", ""}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(saveRefusal(c.editor, fs, kToday), c.expected);
    }
    EXPECT_STREQ(refusalTextId(Refusal::MixedKinds), "msg_239");
    EXPECT_STREQ(refusalTextId(Refusal::EndNotAfterStart), "msg_238");
    EXPECT_STREQ(refusalTextId(Refusal::MissingEnd), "msg_39");
}

// A limit belongs to the lower state: 75 is already yellow, 25 already red and 0 grey. With the
// limits 40, 60 and 0, a status of 50 fails the yellow test but passes the later red one, so it is
// red.
TEST(ReminderStatusColour, DefaultLimitsGiveTheStates) {
    const Limits limits;
    const struct {
        double status;
        StatusColour expected;
    } cases[] = {
        {100, StatusColour::Green}, {80, StatusColour::Green}, {75, StatusColour::Yellow},
        {26, StatusColour::Yellow}, {25, StatusColour::Red},   {1, StatusColour::Red},
        {0, StatusColour::Grey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(statusColour(c.status, limits), c.expected);
    }
    // The last test that holds wins, also with limits out of order.
    EXPECT_EQ(statusColour(50, Limits{40, 60, 0}), StatusColour::Red);
}

TEST(ReminderRowBackground, InactiveGreyKindlessUncoloured) {
    const Limits limits;
    // One of the two middle flags is enough for a colour taken from the status. The value for the
    // red state has its FF in the lowest byte, so read as RRGGBB it would be a blue.
    EXPECT_EQ(rowBackground({true, true, false, 80}, limits), 0x8EE69Bu);
    EXPECT_EQ(rowBackground({true, false, true, 20}, limits), 0x6262FFu);
    // With the first flag off the row is grey, although a status of 80 would otherwise make it
    // green.
    EXPECT_EQ(rowBackground({false, true, false, 80}, limits), 0xD4D4D4u);
    EXPECT_EQ(rowBackground({true, false, false, 80}, limits), std::nullopt);
}

TEST(ReminderLimitEdit, StoresValuesUpTo100AsTyped) {
    const FormatSettings fs;
    // Typing "150" stores 1, then 15, and leaves 15.
    EXPECT_EQ(storedLimit(QStringLiteral("1"), fs), 1.0);
    EXPECT_EQ(storedLimit(QStringLiteral("15"), fs), 15.0);
    // No value means that there is nothing to store, so the limit stored last stays in force; it
    // is not an error.
    EXPECT_EQ(storedLimit(QStringLiteral("150"), fs), std::nullopt);
    EXPECT_EQ(storedLimit(QStringLiteral("100"), fs), 100.0);
    EXPECT_EQ(storedLimit(QStringLiteral("12.5"), fs), 12.5);
    // An empty text throws just as a word does; it is read neither as 0 nor as a value that is too
    // large.
    EXPECT_THROW(storedLimit(QString(), fs), EConvertError);
    EXPECT_THROW(storedLimit(QStringLiteral("abc"), fs), EConvertError);
}
