/*
 * Checks the arithmetic behind a form that takes and returns texts. Of quantity, unit price and
 * cost, two are read and the third is computed and formatted with the given pattern. An empty
 * input means that there is nothing to compute, whereas a word or a zero divisor throws.
 */
#include "core/tirecalc.h"

#include "core/exceptions.h"
#include "core/formatsettings.h"

#include <gtest/gtest.h>

namespace {

using tirecalc::Result;

TEST(TireCalc, TheEqualsButtonsFillTheThirdAmount) {
    const FormatSettings fs;
    struct Case {
        Result result;
        tirecalc::AmountTexts texts; // quantity, unit price, cost
        // No value differs from a text of "0.00": it tells that a needed input was empty.
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {Result::UnitPrice, {"4", "", "120"}, QStringLiteral("30.00")},
        {Result::Quantity, {"", "30", "120"}, QStringLiteral("4.00")},
        {Result::Cost, {"4", "30.5", ""}, QStringLiteral("122.00")},
        {Result::UnitPrice, {"3", "", "100"}, QStringLiteral("33.33")},
        // A text it needs is empty: nothing is computed.
        {Result::UnitPrice, {"", "", "120"}, std::nullopt},
        {Result::Quantity, {"4", "", "120"}, std::nullopt},
        {Result::Cost, {"4", "", "120"}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tirecalc::calculate(c.result, c.texts, QStringLiteral("0.00"), fs), c.expected)
            << c.texts.quantity.toStdString() << "/" << c.texts.unitPrice.toStdString() << "/"
            << c.texts.cost.toStdString();
}

TEST(TireCalc, ADivisorOfZeroOrAWordIsReported) {
    const FormatSettings fs;
    const QString p = QStringLiteral("0.00");
    // The unit price divides by the quantity and the quantity divides by the unit price, so the
    // zero that matters is in a different field for each.
    EXPECT_THROW(tirecalc::calculate(Result::UnitPrice, {"0", "", "120"}, p, fs), EZeroDivide);
    EXPECT_THROW(tirecalc::calculate(Result::Quantity, {"", "0", "120"}, p, fs), EZeroDivide);
    EXPECT_THROW(tirecalc::calculate(Result::Cost, {"four", "3", ""}, p, fs), EConvertError);
}

TEST(TireCalc, DistanceIsEndMinusStart) {
    const FormatSettings fs;
    EXPECT_EQ(tirecalc::distance(QStringLiteral("10000"), QStringLiteral("25000"), fs),
              QStringLiteral("15000"));
    // An empty end gives 0 and not -10000; in the next check an empty start gives 0 and not 5.
    EXPECT_EQ(tirecalc::distance(QStringLiteral("10000"), QString(), fs), QStringLiteral("0"));
    EXPECT_EQ(tirecalc::distance(QString(), QStringLiteral("5"), fs), QStringLiteral("0"));
    EXPECT_EQ(tirecalc::distance(QStringLiteral("100.5"), QStringLiteral("101"), fs),
              QStringLiteral("0.5"));
}

} // namespace
