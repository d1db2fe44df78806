/*
 * Pins how numbers are written and read: FormatFloat follows a pattern, FloatToStr writes the
 * shortest form within 15 significant digits, and the StrToFloat family reads text back. Each
 * table case names its decimal separator, from which withDecimal builds the settings handed to the
 * functions, so no case depends on the machine's locale. Writing and reading are tied together by
 * a round trip that must reproduce the same text.
 */
#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "core/numberformat.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

// GoogleTest finds this printer by argument-dependent lookup in the namespace of QString, the
// global one. Inside the unnamed namespace below it would not be found, and failures would not
// show the text in this form.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();

// Settings with the given decimal separator; the thousands separator is the
// other one of '.' and ','.
FormatSettings withDecimal(char decimal) {
    // Fields other than the two separators keep their defaults.
    FormatSettings fs;
    fs.DecimalSeparator = QLatin1Char(decimal);
    fs.ThousandSeparator = QLatin1Char(decimal == '.' ? ',' : '.');
    return fs;
}

TEST(FormatFloat, FormatsByPattern) {
    // The pattern is written with '.' for the decimals and ',' for grouping whatever the settings
    // are; decimal only changes the characters in the result. So "#,##0.00" gives "1.234.567,89"
    // when decimal is ','.
    struct Case {
        const char* pattern;
        double value;
        char decimal;
        const char* expected;
    };
    // Rounding works on the decimal form, not on the binary value: 2.675 is stored slightly below
    // 2.675, yet its 15-digit form is 2.67500000000000, which gives 2.68. The section is chosen
    // after rounding, so 0.4 with "0;(0);zero" becomes 0 and takes the third section. A negative
    // section brings its own sign, as in "(5)" for -5, while an empty one falls back to the first
    // section with a minus. Grouping follows rounding as well: 999.995 turns into "1,000.00".
    // Quoted text is copied as it is, even '#' or ';'.
    const std::vector<Case> cases = {
        // Rounding half away from zero on the 15-digit decimal form.
        {"0", 0.5, '.', "1"},
        {"0", -0.5, '.', "-1"},
        {"0", 1.5, '.', "2"},
        {"0", 2.5, '.', "3"},
        {"0", 9.5, '.', "10"},
        {"0", 0.49, '.', "0"},
        {"0.00", 2.675, '.', "2.68"},
        {"0.00", -2.675, '.', "-2.68"},
        {"0.00", 1.005, '.', "1.01"},
        {"0.0", 0.95, '.', "1.0"},
        {"0.000", 1.0005, '.', "1.001"},
        {"0.0000", 3.14159265, '.', "3.1416"},
        // Values that round to zero lose their sign.
        {"0.00", -0.001, '.', "0.00"},
        {"0", -0.49, '.', "0"},
        {"0", -0.0, '.', "0"},
        {"0.00", 0, '.', "0.00"},
        {"0.00", 1e-10, '.', "0.00"},
        // Integer digits beyond the placeholders, and only 15 significant ones.
        {"0", 1234567, '.', "1234567"},
        {"0.00", 1e20, '.', "100000000000000000000.00"},
        {"0", 123456789012345678.0, '.', "123456789012346000"},
        {"00.00", 1.5, '.', "01.50"},
        {"$0.00", -5, '.', "-$5.00"},
        // Optional digits.
        {"0.####", 1.5, '.', "1.5"},
        {"0.####", 2, '.', "2"},
        {"0.####", 1.23456, '.', "1.2346"},
        {"0.####", -0.00004, '.', "0"},
        {"0.0#", 1, '.', "1.0"},
        {"0.0#", 1.255, '.', "1.26"},
        {"#.##", 0.5, '.', ".5"},
        // Thousands grouping.
        {"#,##0.00", 1234567.891, '.', "1,234,567.89"},
        {"#,##0.00", 0, '.', "0.00"},
        {"#,##0.00", -1234.5, '.', "-1,234.50"},
        {"#,##0.00", 999.995, '.', "1,000.00"},
        {"#,##0", 123, '.', "123"},
        {"#,##0", 1000, '.', "1,000"},
        // Literal text.
        {"0.00 km", 12.345, '.', "12.35 km"},
        {"0.00 EUR", 5, '.', "5.00 EUR"},
        {"\"EUR \"0.00", 5, '.', "EUR 5.00"},
        {"0.00 'EUR'", 5, '.', "5.00 EUR"},
        {"'#'0", 7, '.', "#7"},
        {"0' sec;'", 3, '.', "3 sec;"},
        // Sections for positive, negative and zero values.
        {"0;(0);zero", 5, '.', "5"},
        {"0;(0);zero", -5, '.', "(5)"},
        {"0;(0);zero", 0, '.', "zero"},
        {"0;(0);zero", -0.4, '.', "zero"},
        {"0;(0);zero", 0.4, '.', "zero"},
        {"0.00;(0.00)", -3, '.', "(3.00)"},
        {"0.00;(0.00)", -0.001, '.', "0.00"},
        {"0.00;;nil", -2, '.', "-2.00"},
        {"0.00;;nil", 0, '.', "nil"},
        {"0.0;-0.0 neg", -1.25, '.', "-1.3 neg"},
        // Not a number.
        {"0.00", kNaN, '.', "Nan"},
        {"0.00", kInf, '.', "+Inf"},
        {"0.00", -kInf, '.', "-Inf"},
        // No pattern: as FloatToStr.
        {"", 0.1 + 0.2, '.', "0.3"},
        {"", 1.5, ',', "1,5"},
        // Comma as decimal separator, point for grouping.
        {"0.00", 2.5, ',', "2,50"},
        {"#,##0.00", 1234567.891, ',', "1.234.567,89"},
        {"0.####", 0.125, ',', "0,125"},
        {"0.00 km", -12.345, ',', "-12,35 km"},
    };
    for (const Case& c : cases) {
        // Adds the case to each failure message inside the loop body, since the line number is the
        // same for the whole table.
        SCOPED_TRACE(testing::Message() << "pattern \"" << c.pattern << "\", value " << c.value
                                        << ", decimal " << c.decimal);
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value, withDecimal(c.decimal)),
                  QString::fromUtf8(c.expected));
    }
}

// The decimals of a pattern made optional: a sum of amounts that carries
// binary noise is written as the amount it is, a whole number without
// decimals; the pattern's other parts are kept.
TEST(OptionalDecimals, RoundsToThePatternsDecimalsWithoutTrailingZeros) {
    // Holds both the rewritten pattern and the text it yields, so a failure shows whether the
    // rewriting or the formatting went wrong.
    struct Case {
        const char* pattern;
        const char* optional;
        double value;
        char decimal;
        const char* expected;
    };
    // Zeros after the decimal point turn into '#', in every section; zeros before the point and
    // those inside quotes stay. "0.00;(0.00)" becomes "0.##;(0.##)", and -3.1 then gives "(3.1)".
    // A pattern without decimals is unchanged and still rounds, 12.5 to "13".
    const std::vector<Case> cases = {
        {"0.00", "0.##", 44881.7800000001, '.', "44881.78"},
        {"0.00", "0.##", 44881.7800000001, ',', "44881,78"},
        {"0.00", "0.##", 0.1 + 0.2, '.', "0.3"},
        {"0.00", "0.##", 128500, '.', "128500"},
        {"0.00", "0.##", -2.675, ',', "-2,68"},
        {"0.000", "0.###", 1.6589999999, '.', "1.659"},
        {"0", "0", 12.5, '.', "13"},
        {"#,##0.00", "#,##0.##", 1234567.8, ',', "1.234.567,8"},
        {"0.00 'x0.0'", "0.## 'x0.0'", 1.5, '.', "1.5 x0.0"},
        {"0.00;(0.00)", "0.##;(0.##)", -3.1, '.', "(3.1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern \"" << c.pattern << "\", value " << c.value);
        const QString optional = optionalDecimals(QString::fromUtf8(c.pattern));
        EXPECT_EQ(optional, QString::fromUtf8(c.optional));
        EXPECT_EQ(FormatFloat(optional, c.value, withDecimal(c.decimal)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(FloatToStr, WritesFifteenSignificantDigits) {
    struct Case {
        double value;
        char decimal;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {3, '.', "3"},
        {100, '.', "100"},
        {0, '.', "0"},
        {-0.0, '.', "0"},
        {0.1 + 0.2, '.', "0.3"},
        {1.0 / 3, '.', "0.333333333333333"},
        {2.0 / 3, '.', "0.666666666666667"},
        {123.456, '.', "123.456"},
        {-2.5, '.', "-2.5"},
        {0.0001, '.', "0.0001"},
        {0.00012345, '.', "0.00012345"},
        {1e-5, '.', "1E-5"},
        {1.5e-5, '.', "1.5E-5"},
        {-1e-7, '.', "-1E-7"},
        {123456789012345, '.', "123456789012345"},
        {1e15, '.', "1E15"},
        {1234567890123456, '.', "1.23456789012346E15"},
        {999999999999999.9, '.', "1E15"},
        {1e20, '.', "1E20"},
        {kNaN, '.', "Nan"},
        {kInf, '.', "+Inf"},
        {-kInf, '.', "-Inf"},
        {1.5, ',', "1,5"},
        {-1234.5678, ',', "-1234,5678"},
        {1.5e-5, ',', "1,5E-5"},
        // Rounded up, these would pass the largest double: cut instead.
        {kMax, '.', "1.79769313486231E308"},
        {-kMax, ',', "-1,79769313486231E308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << ", decimal " << c.decimal);
        EXPECT_EQ(FloatToStr(c.value, withDecimal(c.decimal)), QString::fromUtf8(c.expected));
    }
}

// What FloatToStr writes reads back as the same 15-digit number, up to the
// ends of the range (the largest values once came back as "invalid float").
TEST(FloatToStr, ReadsBackAsTheSameText) {
    // Covers both ends of the range: near the largest double, ordinary rounding to 15 digits can
    // give a number too big to read back, and near zero the denormal values must not be refused as
    // underflow. The last two have more digits than the text keeps.
    const double values[] = {kMax,
                             -kMax,
                             std::nextafter(kMax, 0.0),
                             1.797693134862315e308,
                             1.79769313486231e308,
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             1.0 / 3,
                             123456789012345678.0};
    for (const char decimal : {'.', ','}) {
        const FormatSettings fs = withDecimal(decimal);
        for (const double value : values) {
            SCOPED_TRACE(testing::Message() << "value " << value << ", decimal " << decimal);
            const QString text = FloatToStr(value, fs);
            double back = 0;
            // Must be an ASSERT: if the text can't be read, back holds no result and the
            // comparison below would mean nothing.
            ASSERT_TRUE(TryStrToFloat(text, back, fs)) << text.toStdString();
            // Compares texts and not doubles, because 15 digits don't identify each double: 1.0 /
            // 3 is read back from 0.333333333333333 as a slightly different number, which still
            // writes the same text.
            EXPECT_EQ(FloatToStr(back, fs), text);
        }
    }
}

// Blanks around the number, a leading plus, and a missing digit group on one side of the separator
// are accepted, so ".5" and "5." both read. The four functions run on each text because they have
// to agree on what a number is.
TEST(StrToFloat, ReadsNumbersWithTheDecimalSeparator) {
    struct Case {
        const char* text;
        char decimal;
        double expected;
    };
    const std::vector<Case> cases = {
        {"1.5", '.', 1.5},      {"  -2.25  ", '.', -2.25},
        {"\t4.0\n", '.', 4},    {"+3", '.', 3},
        {"7", '.', 7},          {".5", '.', 0.5},
        {"5.", '.', 5},         {"1e3", '.', 1000},
        {"1.5E-2", '.', 0.015}, {"1E+2", '.', 100},
        {"2,5", ',', 2.5},      {" -0,125 ", ',', -0.125},
        {"7", ',', 7},          {"1,5e2", ',', 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\", decimal " << c.decimal);
        const QString text = QString::fromUtf8(c.text);
        const FormatSettings fs = withDecimal(c.decimal);
        EXPECT_DOUBLE_EQ(StrToFloat(text, fs), c.expected);
        // No expected value is 0, so a match shows that the function has stored its result.
        double value = 0;
        EXPECT_TRUE(TryStrToFloat(text, value, fs));
        EXPECT_DOUBLE_EQ(value, c.expected);
        // The fallback -99 is not among the expected values either; getting it would reveal a
        // refused text.
        EXPECT_DOUBLE_EQ(StrToFloatDef(text, -99, fs), c.expected);
        EXPECT_TRUE(IsFloat(text, fs));
    }
}

// The whole text must be one number. Grouping is refused even where it would be correct, as in
// "1,234.5", because a comma could as well be meant as the decimal separator. The other separator,
// hexadecimal, an exponent without digits, a value too large for a double (1e400) and a character
// outside ASCII are refused too.
TEST(StrToFloat, RejectsWhatIsNotANumber) {
    struct Case {
        const char* text;
        char decimal;
    };
    const std::vector<Case> cases = {
        {"", '.'},    {"   ", '.'},     {"abc", '.'},     {"12abc", '.'}, {"1.5", ','},
        {"2,5", '.'}, {"1,234.5", '.'}, {"1.234,5", ','}, {"1 000", '.'}, {"1.2.3", '.'},
        {"-", '.'},   {"+", '.'},       {".", '.'},       {"--1", '.'},   {"e5", '.'},
        {"1e", '.'},  {"1e+", '.'},     {"0x10", '.'},    {"1e400", '.'}, {"\xd9\xa1", '.'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\", decimal " << c.decimal);
        const QString text = QString::fromUtf8(c.text);
        const FormatSettings fs = withDecimal(c.decimal);
        // The same refusal shows in four ways: an exception, a false result, the caller's default
        // and a false IsFloat.
        EXPECT_THROW(StrToFloat(text, fs), EConvertError);
        double value = 42;
        EXPECT_FALSE(TryStrToFloat(text, value, fs));
        EXPECT_DOUBLE_EQ(StrToFloatDef(text, -99, fs), -99);
        EXPECT_FALSE(IsFloat(text, fs));
    }
}

TEST(StrToFloat, ErrorNamesTheText) {
    try {
        // The blanks around "1x" must come back in the message, which quotes the text as given and
        // not its trimmed form.
        StrToFloat(QStringLiteral(" 1x "), FormatSettings());
        // Without this line the test would pass when nothing is thrown, since its only comparison
        // is in the catch block.
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("\" 1x \" is an invalid float"));
    }
}

} // namespace
