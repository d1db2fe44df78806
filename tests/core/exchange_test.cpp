/*
 * Checks that a ratio is found by the exact texts of its two currencies, first match first, and
 * that a paid text becomes an amount formatted by the pattern, a line stating the ratio and the
 * ratio's note. The separators come from settings built for each case, so one ratio prints as 0.9
 * or 0,9.
 */
#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "core/exchange.h"

#include <vector>

using namespace exchange;

namespace {

// The thousand separator takes the other of the two characters, so that ',' as decimal separator
// never stands for both.
FormatSettings withDecimal(char decimal) {
    FormatSettings fs;
    fs.DecimalSeparator = QLatin1Char(decimal);
    fs.ThousandSeparator = QLatin1Char(decimal == '.' ? ',' : '.');
    return fs;
}

// Order matters: the lookup must meet 0.9 before 0.8, and the conversion cases pick rows 0 and 2
// by index.
const std::vector<Ratio> kRatios = {
    {QStringLiteral("USD"), QStringLiteral("EUR"), 0.9, QStringLiteral("bank, May")},
    {QStringLiteral("USD"), QStringLiteral("EUR"), 0.8, QStringLiteral("second row")},
    {QStringLiteral("HUF"), QStringLiteral("EUR"), 0.0025, {}},
};

TEST(Exchange, FindsTheFirstRatioOfThePairInItsDirection) {
    struct Case {
        const char* from;
        const char* to;
        std::optional<double> ratio;
    };
    const Case cases[] = {
        {"USD", "EUR", 0.9},          // the first of two rows
        {"EUR", "USD", std::nullopt}, // the reverse needs its own row
        {"HUF", "EUR", 0.0025},
        {"usd", "EUR", std::nullopt}, // currencies are compared as written
        {"", "EUR", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + "->" + c.to);
        const std::optional<Ratio> r =
            findRatio(kRatios, QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        // Ends the test on a mismatch, so *c.ratio below is read only when it holds a value.
        ASSERT_EQ(r.has_value(), c.ratio.has_value());
        if (r) {
            EXPECT_DOUBLE_EQ(r->ratio, *c.ratio);
        }
    }
}

TEST(Exchange, ConvertsWithThePattern) {
    struct Case {
        std::size_t ratio;
        const char* paid;
        const char* pattern;
        char decimal;
        const char* amount;
        const char* line;
    };
    const Case cases[] = {
        {0, "100", "0.00", '.', "90.00", "1 USD = 0.9 EUR"},
        {0, "100", "0.##", '.', "90", "1 USD = 0.9 EUR"},
        {0, "12,5", "0.00", ',', "11,25", "1 USD = 0,9 EUR"},
        {2, "40000", "0.00", '.', "100.00", "1 HUF = 0.0025 EUR"},
        {0, "-10", "0.00", '.', "-9.00", "1 USD = 0.9 EUR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        // For "12,5" at 0.9 the product is 11.25, which "0.00" and a decimal comma turn into
        // "11,25".
        const Conversion conv = convert(kRatios[c.ratio], QString::fromLatin1(c.paid),
                                        QString::fromLatin1(c.pattern), withDecimal(c.decimal));
        EXPECT_EQ(conv.amount.toStdString(), c.amount);
        EXPECT_EQ(conv.ratioLine.toStdString(), c.line);
        EXPECT_EQ(conv.note, kRatios[c.ratio].note);
    }
}

TEST(Exchange, PaidAmountMustBeANumber) {
    // "1,5" fails although the comma is the thousand separator here: grouping is not accepted in
    // the input.
    for (const char* paid : {"", "abc", "1,5"}) {
        SCOPED_TRACE(paid);
        EXPECT_THROW(convert(kRatios[0], QString::fromLatin1(paid), QStringLiteral("0.00"),
                             withDecimal('.')),
                     EConvertError);
    }
}

} // namespace
