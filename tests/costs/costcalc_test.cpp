/*
 * Checks the cost arithmetic on plain values, with no window and no database. Texts become
 * optional amounts, and the expense and income calculations turn those into a proposed tax, a base
 * and a flag that says whether the user should be asked about the tax. The total comes last, from
 * whichever tax the caller decides to keep. Most tests run a table of cases and print the case's
 * label or inputs when an expectation fails.
 */
#include "costs/costcalc.h"

#include "core/exceptions.h"
#include "core/formatsettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace costcalc;

const FormatSettings fs;

std::optional<double> amount(const char* text) {
    return readAmount(QString::fromLatin1(text), fs);
}

// An empty or blank text is no amount at all, which differs from zero, while a text that can't be
// read as a number throws instead of counting as blank. Spaces around a number don't matter.
TEST(CostCalc, AmountsAreReadFromTheirTexts) {
    EXPECT_EQ(amount(""), std::nullopt);
    EXPECT_EQ(amount("  "), std::nullopt);
    EXPECT_EQ(amount("12.5"), 12.5);
    EXPECT_EQ(amount(" 7 "), 7.0);
    EXPECT_THROW(amount("12,5x"), EConvertError);
}

TEST(CostCalc, ExpenseTaxAndTotal) {
    const struct {
        const char* what;
        std::optional<double> net, discount;
        bool netTaxable, discountTaxable;
        double shownTax;
        double computedTax, base;
        // True only where a computed tax other than 0 differs from the shown one. With nothing
        // taxable the computed tax is 0, so a shown 5 stays without a question; with 22 against 22
        // there is nothing to replace.
        bool ask;
    } cases[] = {
        // The discount's share is added to the tax, like the net's.
        {"both taxable", 100, 10, true, true, 0, 22, 90, true},
        {"net only", 100, 10, true, false, 0, 20, 90, true},
        {"discount only", 100, 10, false, true, 0, 2, 90, true},
        {"nothing taxable: the shown tax stays", 100, 10, false, false, 5, 0, 90, false},
        {"the shown tax already right", 100, 10, true, true, 22, 22, 90, false},
        {"no discount", 100, std::nullopt, true, true, 0, 20, 100, true},
        {"no net", std::nullopt, 10, true, true, 0, 2, -10, true},
        {"fractions of cents", 0.1, std::nullopt, true, false, 0.02, 0.02, 0.1, false},
    };
    for (const auto& c : cases) {
        ExpenseInput in;
        in.net = c.net;
        in.discount = c.discount;
        in.netTaxable = c.netTaxable;
        in.discountTaxable = c.discountTaxable;
        in.tax = c.shownTax;
        // Both rates are 20 percent, so a net of 100 gives 20 and a discount of 10 gives 2. The
        // discount lowers the base to 90 but raises the tax to 22.
        const ExpenseResult r = calculateExpense(in, {20, 20});
        EXPECT_NEAR(r.computedTax, c.computedTax, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(r.base, c.base) << c.what;
        EXPECT_EQ(r.askToReplaceTax, c.ask) << c.what;
    }
}

// The result holds no fixed total, because the tax is the user's choice after the calculation.
// total() adds the tax it is given to the base: 90 + 22 = 112, or 90 + 0 = 90.
TEST(CostCalc, ExpenseTotalIsTheTaxKeptPlusNetLessDiscount) {
    ExpenseInput in{100, 10, true, true, 0};
    const ExpenseResult r = calculateExpense(in, {20, 20});
    EXPECT_DOUBLE_EQ(r.total(r.computedTax), 112); // the computed tax taken
    EXPECT_DOUBLE_EQ(r.total(0), 90);              // the shown tax kept
}

TEST(CostCalc, IncomeTaxExtraAndTotal) {
    using C = CustomerCharges;
    // A customer without charges of its own, so the company's rates apply.
    C none;
    C customer; // part at 15 %, labor with 30 on top
    customer.value[Part] = 15;
    customer.percent[Part] = true;
    customer.value[Labor] = 30;
    // Rates in percent by component. With part and labor ticked, 100 at 20 % and 50 at 10 % give
    // the 25 of the first case.
    const PerComponent<double> company{20, 0, 10, 0, 0, 0};
    const struct {
        const char* what;
        PerComponent<std::optional<double>> amounts;
        PerComponent<bool> taxable;
        const C& customer;
        double computedTax, extra, base;
        // Customer values give a tax of 15 even with no box ticked, but the question is asked only
        // when a box is ticked. A base below zero, such as 150 - 200 = -50, clears both the tax
        // and the extra.
        bool ask;
    } cases[] = {
        {"company rates",
         {100, {}, 50, {}, {}, {}},
         {true, false, true, false, false, false},
         none,
         25,
         0,
         150,
         true},
        {"the customer's percent and fixed extra",
         {100, {}, 50, {}, {}, {}},
         {true, false, false, false, false, false},
         customer,
         15,
         30,
         150,
         true},
        {"customer values, no box ticked: no tax offered",
         {100, {}, 50, {}, {}, {}},
         {},
         customer,
         15,
         30,
         150,
         false},
        {"a discount above the rest: no tax, no extra",
         {100, {}, 50, {}, 200, {}},
         {true, false, true, false, false, false},
         customer,
         0,
         0,
         -50,
         false},
        {"freight counts, discount subtracts", {100, {}, {}, {}, 10, 5}, {}, none, 0, 0, 95, false},
    };
    for (const auto& c : cases) {
        IncomeInput in;
        in.amounts = c.amounts;
        in.taxable = c.taxable;
        const IncomeResult r = calculateIncome(in, c.customer, company);
        EXPECT_NEAR(r.computedTax, c.computedTax, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(r.extra, c.extra) << c.what;
        EXPECT_DOUBLE_EQ(r.base, c.base) << c.what;
        EXPECT_EQ(r.askToReplaceTax, c.ask) << c.what;
    }
}

// An income's total is base, extra and the chosen tax. Company rates give 150 + 0 + 25 = 175.
TEST(CostCalc, IncomeTotals) {
    IncomeInput in;
    in.amounts = {100, {}, 50, {}, {}, {}};
    in.taxable = {true, false, true, false, false, false};
    const IncomeResult company = calculateIncome(in, {}, {20, 0, 10, 0, 0, 0});
    EXPECT_DOUBLE_EQ(company.total(company.computedTax), 175);

    CustomerCharges customer;
    customer.value[Part] = 15;
    customer.percent[Part] = true;
    customer.value[Labor] = 30;
    in.taxable = {true, false, false, false, false, false};
    // Now 150 + 30 + 15 = 195. Declining the tax drops just the 15, and the fixed extra of 30
    // stays in the total.
    const IncomeResult charged = calculateIncome(in, customer, {20, 0, 10, 0, 0, 0});
    EXPECT_DOUBLE_EQ(charged.total(charged.computedTax), 195);
    // The tax shown is kept when the user declines the computed one.
    EXPECT_DOUBLE_EQ(charged.total(0), 180);
}

TEST(CostCalc, CostsCoveredComparesRoundedAmounts) {
    const struct {
        const char *cost, *own, *insurance, *other;
        // Sets the decimals used for the comparison. The three payments of 3.333 are added first
        // and rounded afterwards: 9.999 becomes 10.00 and covers 10, whereas rounding each part
        // first would give 9.99. With three decimals 9.999 stays short.
        const char* pattern;
        // Covered means equal after rounding, not at least as much: a payment of 5 against an
        // empty cost is not covered. Empty texts count as zero here.
        bool covered;
    } cases[] = {
        {"1000", "200", "800", "", "0.00", true},
        {"1000", "200", "799.99", "", "0.00", false},
        {"0.3", "0.1", "0.2", "", "0.00", true}, // 0.1 + 0.2 is not 0.3 in binary
        {"", "", "", "", "0.00", true},
        {"", "5", "", "", "0.00", false},
        {"10", "3.333", "3.333", "3.333", "0.00", true},
        {"10", "3.333", "3.333", "3.333", "0.000", false},
        {"100", "50", "25", "25", "0", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(costsCovered(QString::fromLatin1(c.cost),
                               {QString::fromLatin1(c.own), QString::fromLatin1(c.insurance),
                                QString::fromLatin1(c.other)},
                               QString::fromLatin1(c.pattern), fs),
                  c.covered)
            << c.cost << " " << c.own << " " << c.insurance << " " << c.other << " " << c.pattern;
    }
    EXPECT_THROW(costsCovered(QStringLiteral("abc"), {}, QStringLiteral("0.00"), fs),
                 EConvertError);
}

} // namespace
