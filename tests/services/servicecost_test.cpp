/*
 * Checks the cost calculation of a service: net sum, tax computed from the taxable amounts, and
 * the total. `readInput` turns control texts into a CostInput, `calculate` makes a CostResult from
 * it and the percentages, and the total is asked for last, with whichever tax the user settles on.
 * The result therefore holds no final total of its own. A separate test covers when a stored cost
 * counts as different from the sum of its lines.
 */
#include "services/servicecost.h"

#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "core/refusal.h"

#include <gtest/gtest.h>

namespace {

using namespace servicecost;

std::optional<double> amount(double v) {
    return v;
}

// A part cost of 100 and a labor cost of 50, material and other empty; both taxable at
// 20 % and 10 %.
CostInput partAndLabor() {
    CostInput in;
    in.amounts[Part] = amount(100);
    in.amounts[Labor] = amount(50);
    in.taxable[Part] = true;
    in.taxable[Labor] = true;
    return in;
}

// The percentages stand in the order of the amounts: part, material, labor, other, discount.
constexpr TaxPercents kPercents{20, 0, 10, 0, 0};

// The tax is 100 * 20 % + 50 * 10 % = 25 and the net 150. It differs from the shown tax of 0, so
// the question is asked, and the total is 175 or 150 depending on the answer.
TEST(ServiceCost, TaxableAmountsGiveTheirTaxAndTheUserDecidesWhetherItReplacesTheShownOne) {
    const CostResult r = calculate(partAndLabor(), kPercents);
    EXPECT_DOUBLE_EQ(r.net, 150);
    ASSERT_TRUE(r.computedTax.has_value());
    EXPECT_DOUBLE_EQ(*r.computedTax, 25);
    EXPECT_TRUE(r.askToReplaceTax);
    EXPECT_DOUBLE_EQ(r.total(*r.computedTax), 175); // Yes
    EXPECT_DOUBLE_EQ(r.total(0), 150);              // No: the shown tax 0 stays
}

TEST(ServiceCost, CasesOfTheCalculation) {
    const struct {
        const char* what;
        CostInput input;
        TaxPercents percents;
        double net;
        std::optional<double> tax;
        bool ask;
        // The total if the tax in the input is kept, whether or not a question is due.
        double totalWithShownTax;
    } cases[] = {
        {"the shown tax equals the computed one: no question",
         [] {
             CostInput in = partAndLabor();
             in.tax = 25;
             return in;
         }(),
         kPercents, 150, 25, false, 175},
        {"no taxable box: no question, total is shown tax plus net",
         [] {
             // The computed tax is 0 and differs from the shown 7, yet no question follows,
             // because nothing is taxable. The total is 150 + 7 = 157.
             CostInput in = partAndLabor();
             in.taxable = {};
             in.tax = 7;
             return in;
         }(),
         kPercents, 150, 0, false, 157},
        {"a discount larger than the costs keeps the typed tax",
         [] {
             // The net is 150 - 200 = -50. Below zero no tax is computed at all, which is an empty
             // value and not 0, and the typed 3 gives -47.
             CostInput in = partAndLabor();
             in.amounts[Discount] = amount(200);
             in.tax = 3;
             return in;
         }(),
         kPercents, -50, std::nullopt, false, -47},
        {"a taxable discount adds its own percentage",
         [] {
             // The discount lowers the net to 100 - 10 = 90, but its tax of 10 * 20 % = 2 is
             // added. The part is not taxable, so its 20 % plays no role.
             CostInput in;
             in.amounts[Part] = amount(100);
             in.amounts[Discount] = amount(10);
             in.taxable[Discount] = true;
             return in;
         }(),
         TaxPercents{20, 0, 10, 0, 20}, 90, 2, true, 90},
        {"an empty taxable amount adds nothing",
         [] {
             // The part is ticked but has no amount; only 40 * 5 % = 2 is left.
             CostInput in;
             in.amounts[Material] = amount(40);
             in.taxable[Part] = true;
             in.taxable[Material] = true;
             return in;
         }(),
         TaxPercents{20, 5, 0, 0, 0}, 40, 2, true, 40},
    };
    for (const auto& c : cases) {
        const CostResult r = calculate(c.input, c.percents);
        EXPECT_DOUBLE_EQ(r.net, c.net) << c.what;
        EXPECT_EQ(r.computedTax.has_value(), c.tax.has_value()) << c.what;
        // Whether both are present was compared just above; this guards against reading an empty
        // optional after such a failure.
        if (r.computedTax && c.tax) {
            EXPECT_DOUBLE_EQ(*r.computedTax, *c.tax) << c.what;
        }
        EXPECT_EQ(r.askToReplaceTax, c.ask) << c.what;
        EXPECT_DOUBLE_EQ(r.total(c.input.tax), c.totalWithShownTax) << c.what;
    }
}

TEST(ServiceCost, InWarrantyTheTotalIsZeroWhateverTheAmounts) {
    CostInput in = partAndLabor();
    in.inWarranty = true;
    const CostResult r = calculate(in, kPercents);
    EXPECT_FALSE(r.askToReplaceTax);
    // Even a tax passed in by the caller is dropped.
    EXPECT_DOUBLE_EQ(r.total(99), 0);
}

TEST(ServiceCost, TheInputIsReadFromTheControlTexts) {
    FormatSettings fs;
    // The decimal separator comes from the settings, so '100,5' reads as 100.5. Blanks around a
    // number are ignored, an empty amount stays empty, and an empty tax becomes 0.
    fs.DecimalSeparator = QLatin1Char(',');
    const CostInput in = readInput(
        {QStringLiteral("100,5"), QString(), QStringLiteral(" 50 "), QString(), QString()},
        {true, false, true, false, false}, QString(), false, fs);
    EXPECT_EQ(in.amounts[Part], std::optional<double>(100.5));
    EXPECT_EQ(in.amounts[Material], std::nullopt);
    EXPECT_EQ(in.amounts[Labor], std::optional<double>(50));
    EXPECT_DOUBLE_EQ(in.tax, 0);
}

TEST(ServiceCost, AnAmountOrTaxThatIsNoNumberStopsTheCalculation) {
    FormatSettings fs;
    // A bad amount and a bad tax are refused alike, with an exception in place of a partly filled
    // input.
    EXPECT_THROW(readInput({QStringLiteral("12x"), {}, {}, {}, {}}, {}, QString(), false, fs),
                 ERefused);
    EXPECT_THROW(
        readInput({QStringLiteral("12"), {}, {}, {}, {}}, {}, QStringLiteral("tax"), false, fs),
        ERefused);
    // In warranty nothing is read.
    EXPECT_NO_THROW(readInput({QStringLiteral("12x"), {}, {}, {}, {}}, {}, QString(), true, fs));
}

TEST(StoredCost, DisagreesWithTheSumOnlyAsShownWithTheNumberPattern) {
    FormatSettings fs;
    const QString pattern = QStringLiteral("0.00");
    // Values are compared as they look with two decimals: 150.501 and 150.5 both show 150.50 and
    // agree, 150.51 does not. Without a stored cost there is nothing to disagree with, while a
    // missing sum counts as 0, so a stored 5 disagrees and a stored 0 does not.
    const struct {
        std::optional<double> stored, sum;
        bool disagrees;
    } cases[] = {
        {150.5, 150.5, false},    {std::nullopt, 150.5, false}, {100, 150.5, true},
        {0, std::nullopt, false}, {5, std::nullopt, true},      {150.501, 150.5, false},
        {150.51, 150.5, true},
    };
    // The -1 in the failure message stands for an empty value.
    for (const auto& c : cases)
        EXPECT_EQ(storedCostDisagrees(c.stored, c.sum, pattern, fs), c.disagrees)
            << (c.stored ? *c.stored : -1) << " / " << (c.sum ? *c.sum : -1);
}

} // namespace
