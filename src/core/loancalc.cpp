/*
 * Works out an annuity loan's equal monthly payments: first the payment from the amount, the
 * months and the rate, then month by month its split into interest on the balance still owed and
 * principal that lowers it.
 */
#include "core/loancalc.h"

#include "core/exceptions.h"

#include <cmath>

namespace loancalc {

Plan annuityPlan(double amount, int months, double yearlyRate) {
    Plan plan;
    if (months <= 0)
        return plan;
    if (months > kMostMonths)
        throw ERangeError(
            QStringLiteral("The number of months is out of range (1 to %1)").arg(kMostMonths));
    if (amount == 0 || yearlyRate == 0)
        throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    if (amount < 0 || yearlyRate < 0 || !std::isfinite(amount) || !std::isfinite(yearlyRate))
        throw ERangeError(QStringLiteral("The loan amount and the rate must be above zero"));
    // For 1200 over 12 months at 12 percent, q is 0.01, the factor about 11.255 and the payment
    // about 106.62, of which 12 is interest in the first month.
    const double q = yearlyRate / 12 / 100;
    const double factor = 1 / q - 1 / (q * std::pow(1 + q, months));
    const double payment = amount / factor;
    if (!std::isfinite(payment) || factor == 0)
        throw EOverflow(QStringLiteral("Floating point overflow"));
    double balance = amount;
    for (int k = 1; k <= months; ++k) {
        const double interest = balance * q;
        const double principal = payment - interest;
        balance -= principal;
        // Rounding can take the last balance slightly below zero.
        if (balance < 0)
            balance = 0;
        plan.totalPayment += payment;
        plan.totalInterest += interest;
        plan.totalPrincipal += principal;
        plan.rows.push_back({k, payment, interest, principal, balance});
    }
    return plan;
}

} // namespace loancalc
