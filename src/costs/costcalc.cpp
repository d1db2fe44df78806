/*
 * Does the sums behind the cost pages without touching a control: callers pass amounts in and get
 * a result struct or a yes or no back. For an income, customerCharges() reads the partner's terms
 * first and calculateIncome() then applies them. Both calculations leave the shown tax alone and
 * just report whether to ask about replacing it.
 */
#include "costs/costcalc.h"

#include "core/numberformat.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/value.h"

#include <algorithm>
#include <cmath>

namespace costcalc {

// Blanks alone count as empty. Callers can thus tell a missing amount from a typed 0.
std::optional<double> readAmount(const QString& text, const FormatSettings& fs) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return StrToFloat(trimmed, fs);
}

// The tolerance is relative above 1 and fixed at 1e-9 below: for 1000 it is 0.000001, so a
// difference of one cent still counts.
bool taxDiffers(double computed, double shown) {
    return std::abs(computed - shown) > 1e-9 * std::max(1.0, std::abs(computed));
}

// Net 100 and discount 10, both taxable at 20 percent, give base 90, tax 20 + 2 = 22 and total(22)
// = 112.
ExpenseResult calculateExpense(const ExpenseInput& input, const ExpensePercents& percents) {
    ExpenseResult r;
    r.base = input.net.value_or(0.0) - input.discount.value_or(0.0);
    if (input.netTaxable && input.net)
        r.computedTax += *input.net * percents.expense / 100.0;
    if (input.discountTaxable && input.discount)
        r.computedTax += *input.discount * percents.discount / 100.0;
    r.askToReplaceTax =
        (input.netTaxable || input.discountTaxable) && taxDiffers(r.computedTax, input.tax);
    return r;
}

CustomerCharges customerCharges(Connection& db, const QString& customer) {
    CustomerCharges c;
    if (customer.isEmpty())
        return c;
    Statement st = db.prepare(QStringLiteral(
        "SELECT PARTCOST, MATERIALCOST, LABORCOST, OTHERCOST, DISCOUNTCOST, FREIGHTCOST, "
        "PERCENT1, PERCENT2, PERCENT3, PERCENT4, PERCENT5, PERCENT6 FROM PARTNER "
        "WHERE NAME = :name"));
    st.bind(u":name", Value(customer));
    if (!st.step())
        return c;
    // The query lists six amounts and then six percent flags, both in Component order, so the flag
    // of column i is at i + 6.
    for (int i = 0; i < ComponentCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        c.value[at] = st.value(i).number().value_or(0.0);
        c.percent[at] = st.value(i + ComponentCount).isTrue();
    }
    return c;
}

IncomeResult calculateIncome(const IncomeInput& input, const CustomerCharges& customer,
                             const PerComponent<double>& companyPercents) {
    IncomeResult r;
    bool anyTaxable = false;
    for (int i = 0; i < ComponentCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        anyTaxable = anyTaxable || input.taxable[at];
        if (input.amounts[at])
            r.base += i == Discount ? -*input.amounts[at] : *input.amounts[at];
    }
    // Below or at zero the computed tax stays 0, yet a taxable box with a non-zero shown tax still
    // sets askToReplaceTax.
    if (r.base > 0) {
        for (int i = 0; i < ComponentCount; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const std::optional<double>& amount = input.amounts[at];
            if (!amount)
                continue;
            // For an amount of 200, a value of 5 adds 10 to the tax as a percent, or 5 to extra as
            // a fixed charge.
            if (customer.value[at] != 0) {
                if (customer.percent[at])
                    r.computedTax += *amount * customer.value[at] / 100.0;
                else
                    r.extra += customer.value[at];
            } else if (input.taxable[at]) {
                r.computedTax += *amount * companyPercents[at] / 100.0;
            }
        }
    }
    r.askToReplaceTax = anyTaxable && taxDiffers(r.computedTax, input.tax);
    return r;
}

// Comparing the formatted texts hides binary rounding noise. It tests equality, so paying too much
// returns false as well.
bool costsCovered(const QString& cost, const std::array<QString, 3>& paid, const QString& pattern,
                  const FormatSettings& fs) {
    double sum = 0;
    for (const QString& p : paid)
        sum += readAmount(p, fs).value_or(0.0);
    return FormatFloat(pattern, readAmount(cost, fs).value_or(0.0), fs) ==
           FormatFloat(pattern, sum, fs);
}

} // namespace costcalc
