/*
 * Checks how texts typed into a form are read, and which message a user gets when one is refused.
 * A refusal is an exception that carries a caption id, a text id and the arguments of that text;
 * told catches it and turns it into a value that the tables can compare. The arguments name the
 * field and, depending on the refusal, the typed text, the bounds or an example in the user's own
 * notation.
 */
#include <gtest/gtest.h>

#include "core/refusal.h"
#include "core/typedinput.h"

#include <functional>
#include <string>

namespace {

// What a refusal tells: the text id under "User input" and its arguments.
struct Told {
    std::string textId;
    QStringList args;
};

// Runs one read and returns its refusal as a value. "accepted" is used when nothing was thrown and
// cannot be confused with the text ids expected here. Exceptions of other types are not caught and
// fail the test.
Told told(const std::function<void()>& read) {
    try {
        read();
    } catch (const ERefused& refused) {
        // Checked here, so that every refusal going through this helper must carry the same
        // caption.
        EXPECT_STREQ(refused.captionId(), "msg_93");
        return {refused.textId(), refused.args()};
    }
    return {"accepted", {}};
}

TEST(TypedInput, ATextThatIsNoNumberIsRefusedNamingItsField) {
    FormatSettings point;
    FormatSettings comma;
    comma.DecimalSeparator = QLatin1Char(',');
    const QString field = QStringLiteral("Distance");
    const struct {
        const char* text;
        // A reference, so the two settings above have to outlive the table.
        const FormatSettings& fs;
        const char* textId;
        // An empty or blank text has its own message, which leaves out the typed text. The example
        // follows the decimal separator, 1234.5 or 1234,5. A number too large for a double, such
        // as 1e999, is refused like a word.
        QStringList args;
    } cases[] = {
        {"40,5", point, "input_3", {"Distance", "40,5", "1234.5"}},
        {"40.5", comma, "input_3", {"Distance", "40.5", "1234,5"}},
        {"abc", point, "input_3", {"Distance", "abc", "1234.5"}},
        {"1e999", point, "input_3", {"Distance", "1e999", "1234.5"}},
        {"", point, "input_5", {"Distance", "1234.5"}},
        {"  ", comma, "input_5", {"Distance", "1234,5"}},
        {" 40.5 ", point, "accepted", {}},
        {"40,5", comma, "accepted", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const Told t = told([&] { typed::number(field, text, c.fs); });
        EXPECT_EQ(t.textId, c.textId);
        EXPECT_EQ(t.args, c.args);
    }
    // The decimal comma is really read as one: the result is 40.5, not 405 or 40.
    EXPECT_DOUBLE_EQ(typed::number(field, QStringLiteral("40,5"), comma), 40.5);
    // An amount may be left empty; a text in it must still be a number.
    EXPECT_EQ(typed::amount(field, QStringLiteral(" "), point), std::nullopt);
    // Only emptiness is forgiven in an amount; a comma where a point is expected is refused as in
    // any number.
    EXPECT_EQ(told([&] { typed::amount(field, QStringLiteral("40,5"), point); }).textId, "input_3");
}

TEST(TypedInput, WholeNumbersAndDates) {
    FormatSettings fs;
    const QDate today(2026, 3, 5);
    const QString f = QStringLiteral("F");
    EXPECT_EQ(typed::integer(f, QStringLiteral(" 12 "), fs), 12);
    // The three letters stand for day, month and year in the user's language. They change only the
    // format named in a message, not how a date is read.
    const QString dmy = QStringLiteral("DMY");
    EXPECT_EQ(typed::date(f, QStringLiteral("01/03/2026"), fs, today, dmy), QDate(2026, 3, 1));
    // The example for a whole number is 1234, without decimals. 31/02/2026 has the right form but
    // is no real day, so it is refused and not moved on into March.
    const struct {
        std::function<void()> read;
        const char* textId;
        QStringList args;
    } cases[] = {
        {[&] { typed::integer(f, QStringLiteral("12.5"), fs); }, "input_3", {"F", "12.5", "1234"}},
        {[&] { typed::integer(f, QString(), fs); }, "input_5", {"F", "1234"}},
        {[&] { typed::date(f, QStringLiteral("31/02/2026"), fs, today, dmy); },
         "input_3",
         {"F", "31/02/2026", "DD/MM/YYYY"}},
        {[&] { typed::date(f, QString(), fs, today, dmy); }, "input_5", {"F", "DD/MM/YYYY"}},
        // The format is named with the letters of the user's language.
        {[&] { typed::date(f, QString(), fs, today, QStringLiteral("TMJ")); },
         "input_5",
         {"F", "TT/MM/JJJJ"}},
        // A translation that gives no three letters is read as English.
        {[&] { typed::date(f, QString(), fs, today, QStringLiteral("TM")); },
         "input_5",
         {"F", "DD/MM/YYYY"}},
    };
    // The cases have no names, so a failure is identified by its index.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Told t = told(cases[i].read);
        EXPECT_EQ(t.textId, cases[i].textId) << i;
        EXPECT_EQ(t.args, cases[i].args) << i;
    }
}

// A divisor must lie above 0; a range includes its ends.
TEST(TypedInput, BoundsAndRanges) {
    FormatSettings fs;
    // With a comma as separator the arguments show whether numbers in messages follow the
    // settings: -2.5 must appear as -2,5.
    fs.DecimalSeparator = QLatin1Char(',');
    const QString f = QStringLiteral("Speed");
    const struct {
        std::function<void()> check;
        const char* textId;
        QStringList args;
    } cases[] = {
        {[&] { typed::above(f, 0, 0, fs); }, "input_6", {"Speed", "0", "0"}},
        {[&] { typed::above(f, -2.5, 0, fs); }, "input_6", {"Speed", "-2,5", "0"}},
        {[&] { typed::above(f, 0.1, 0, fs); }, "accepted", {}},
        {[&] { typed::within(f, 100, 0, 99, fs); }, "input_4", {"Speed", "100", "0", "99"}},
        {[&] { typed::within(f, 0, 0, 99, fs); }, "accepted", {}},
        {[&] { typed::within(f, 99, 0, 99, fs); }, "accepted", {}},
        // The two amounts of a "=" button: the second divides.
        {[&] {
             // The flag says that the second amount divides, so its 0 is refused under the name of
             // that field and not of the first.
             typed::pair({"Cost", "60"}, {"Quantity", "0"}, true, fs);
         },
         "input_6",
         {"Quantity", "0", "0"}},
        {[&] {
             // The same two texts pass when the second amount does not divide, since 0 is then an
             // ordinary factor.
             typed::pair({"Cost", "60"}, {"Quantity", "0"}, false, fs);
         },
         "accepted",
         {}},
        {[&] {
             // Both amounts are wrong here: 6.5 is no number with a decimal comma, and the divisor
             // is 0. The unreadable text is reported first.
             typed::pair({"Cost", "6.5"}, {"Quantity", "0"}, true, fs);
         },
         "input_3",
         {"Cost", "6.5", "1234,5"}},
        {[&] {
             // With one amount empty there is nothing to compute, so even a zero divisor is
             // accepted.
             typed::pair({"Cost", ""}, {"Quantity", "0"}, true, fs);
         },
         "accepted",
         {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Told t = told(cases[i].check);
        EXPECT_EQ(t.textId, cases[i].textId) << i;
        EXPECT_EQ(t.args, cases[i].args) << i;
    }
}

// An odometer may be left empty; a reading outside the plausible range is a
// slip of the keyboard. A whole number takes no decimals.
TEST(TypedInput, OdometersAndOptionalWholeNumbers) {
    FormatSettings fs;
    const QString f = QStringLiteral("Odometer");
    // An empty odometer gives no value, while a typed 0 gives the number 0, so the two stay
    // distinct for the caller.
    EXPECT_EQ(typed::odometer(f, QStringLiteral(" "), fs), std::nullopt);
    EXPECT_EQ(typed::odometer(f, QStringLiteral("0"), fs), 0.0);
    EXPECT_EQ(typed::odometer(f, QStringLiteral("1000.5"), fs), 1000.5);
    // This reader takes no format settings, because a whole number has no decimal separator;
    // blanks around the digits are ignored.
    EXPECT_EQ(typed::wholeNumber(f, QString()), std::nullopt);
    EXPECT_EQ(typed::wholeNumber(f, QStringLiteral(" 30 ")), 30);
    // A text that is no number and a number outside 0 to 1000000000 get different messages. 2e9
    // can be read as a number, so it fails on the range and is shown in plain digits as
    // 2000000000. 1.5 is refused as a whole number and not rounded.
    const struct {
        std::function<void()> read;
        const char* textId;
        QStringList args;
    } cases[] = {
        {[&] { typed::odometer(f, QStringLiteral("abc"), fs); },
         "input_3",
         {"Odometer", "abc", "1234.5"}},
        {[&] { typed::odometer(f, QStringLiteral("-1"), fs); },
         "input_4",
         {"Odometer", "-1", "0", "1000000000"}},
        {[&] { typed::odometer(f, QStringLiteral("2e9"), fs); },
         "input_4",
         {"Odometer", "2000000000", "0", "1000000000"}},
        {[&] { typed::wholeNumber(f, QStringLiteral("1.5")); },
         "input_3",
         {"Odometer", "1.5", "1234"}},
        {[&] { typed::wholeNumber(f, QStringLiteral("zehn")); },
         "input_3",
         {"Odometer", "zehn", "1234"}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Told t = told(cases[i].read);
        EXPECT_EQ(t.textId, cases[i].textId) << i;
        EXPECT_EQ(t.args, cases[i].args) << i;
    }
}

} // namespace
