/*
 * Works out a service's net amount and tax from plain values, without touching the form or the
 * database. readInput turns the control texts into a CostInput, calculate makes a CostResult from
 * it, and total then takes the tax finally chosen. Amounts, tax boxes, percentages and captions
 * all follow the order of the Amount enum, so they have to change together.
 */
#include "services/servicecost.h"

#include "core/numberformat.h"
#include "core/typedinput.h"

#include <algorithm>
#include <cmath>

namespace servicecost {

namespace {

// The captions of the amounts on the service form, in their order.
constexpr const char* kAmountCaptions[AmountCount] = {"Part cost", "Material cost", "Labor cost",
                                                      "Other cost", "Discount"};

} // namespace

CostInput readInput(const std::array<QString, AmountCount>& amountTexts,
                    const std::array<bool, AmountCount>& taxable, const QString& taxText,
                    bool inWarranty, const FormatSettings& fs) {
    CostInput input;
    input.inWarranty = inWarranty;
    input.taxable = taxable;
    if (inWarranty)
        return input; // the amounts are not read
    for (std::size_t a = 0; a < AmountCount; ++a)
        input.amounts[a] = typed::amount(QString::fromUtf8(kAmountCaptions[a]), amountTexts[a], fs);
    input.tax = typed::amount(QStringLiteral("Tax"), taxText, fs).value_or(0.0);
    return input;
}

CostResult calculate(const CostInput& input, const TaxPercents& percents) {
    CostResult result;
    if (input.inWarranty) {
        result.inWarranty = true;
        return result;
    }
    for (int a = 0; a < AmountCount; ++a) {
        const auto& amount = input.amounts[static_cast<std::size_t>(a)];
        // Parts of 100, labor of 50 and a discount of 30 give a net amount of 120.
        if (amount)
            result.net += a == Discount ? -*amount : *amount;
    }
    if (result.net <= 0)
        return result;

    double tax = 0;
    bool anyTaxable = false;
    for (int a = 0; a < AmountCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        // A ticked box counts even when its amount is empty. With a positive net amount and a
        // shown tax of 5, the computed tax of 0 then still leads to the question.
        anyTaxable = anyTaxable || input.taxable[i];
        if (input.taxable[i] && input.amounts[i])
            tax += *input.amounts[i] * percents[i] / 100.0;
    }
    result.computedTax = tax;
    // Sums of fractions carry rounding noise a typed tax does not.
    const double noise = 1e-9 * std::max(1.0, std::abs(tax));
    result.askToReplaceTax = anyTaxable && std::abs(tax - input.tax) > noise;
    return result;
}

// With the pattern "0.00", 10.001 and 10.004 count as equal, while 10.00 and 10.01 differ.
bool amountsDiffer(double a, double b, const QString& pattern, const FormatSettings& fs) {
    return FormatFloat(pattern, a, fs) != FormatFloat(pattern, b, fs);
}

bool storedCostDisagrees(const std::optional<double>& stored, const std::optional<double>& sum,
                         const QString& pattern, const FormatSettings& fs) {
    if (!stored)
        return false;
    return amountsDiffer(*stored, sum.value_or(0.0), pattern, fs);
}

} // namespace servicecost
