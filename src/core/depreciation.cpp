/*
 * Builds value tables by adding up one yearly loss after another, with the running loss held at
 * the new price. newVehicle and usedVehicle both walk the rates from year 1; newPriceOfUsed works
 * backwards from a present value to the new price, a figure usedVehicle needs.
 */
#include "core/depreciation.h"

#include "core/exceptions.h"

#include <algorithm>

namespace depreciation {

namespace {

void requireDivisor(double value) {
    if (value == 0)
        throw EZeroDivide(QStringLiteral("Division by zero"));
}

// The loss after year k, from the loss after year k - 1: never more than the
// new price.
double nextLoss(double loss, double price, double rate) {
    return std::min(loss + price * rate, price);
}

// Years outside the table lose nothing, so the value stays level after year 20.
double rateOf(const Rates& rates, int year) {
    return year >= 1 && year <= static_cast<int>(rates.size())
               ? rates[static_cast<std::size_t>(year - 1)]
               : 0.0;
}

} // namespace

Result newVehicle(double price, int years, const Rates& rates) {
    requireDivisor(price);
    Result result;
    result.rows.push_back({0, 0, 0, price});
    double loss = 0;
    for (int k = 1; k <= years; ++k) {
        loss = nextLoss(loss, price, rateOf(rates, k));
        result.rows.push_back({k, rateOf(rates, k), loss, price - loss});
    }
    if (years >= 1) {
        Statistics s;
        s.total = loss;
        s.totalPercent = loss / price * 100;
        s.annual = loss / years;
        s.annualPercent = loss / years / price * 100;
        s.finalAge = years;
        s.resale = price - loss;
        result.statistics = s;
    }
    return result;
}

double newPriceOfUsed(double value, int age, const Rates& rates) {
    double lost = 0;
    for (int k = 1; k <= age; ++k)
        lost += rateOf(rates, k);
    // A value of 6000 after rates of 0.25 and 0.15 leaves a divisor of 60 and a new price of
    // 10000.
    const double divisor = 100 - lost * 100;
    requireDivisor(divisor);
    if (divisor < 0)
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    return value / divisor * 100;
}

Result usedVehicle(double newPrice, double value, int age, int finalAge, const Rates& rates) {
    requireDivisor(value);
    Result result;
    result.rows.push_back({age, 0, 0, value});
    const double before = newPrice - value; // lost before the purchase
    double loss = 0;
    // Starts at year 1, not at `age`, because the cap on the loss applies to the vehicle's whole
    // life; the years already past only build up `loss`.
    for (int k = 1; k <= finalAge; ++k) {
        loss = nextLoss(loss, newPrice, rateOf(rates, k));
        if (k <= age)
            continue;
        const double cost = loss - before;
        result.rows.push_back({k, rateOf(rates, k), cost, newPrice - loss});
        // Overwritten each year so that the last one stays. The yearly averages divide by the
        // whole ownership and hold only for that last year.
        Statistics s;
        s.total = cost;
        s.totalPercent = cost / value * 100;
        s.annual = cost / (finalAge - age);
        s.annualPercent = cost / (finalAge - age) / value * 100;
        s.finalAge = k;
        s.resale = newPrice - loss;
        result.statistics = s;
    }
    return result;
}

} // namespace depreciation
