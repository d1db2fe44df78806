/*
 * Estimates blood alcohol by the Widmark formula. drinkAlcohol and poundsOfKg bring the input into
 * US units, which calculate expects without checking. calculate then sorts the drinks, gets the
 * content by the cumulative or the simple method and derives from it the hours until sober and
 * until the legal limit. duration turns such hours into text.
 */
#include "core/bloodalcohol.h"

#include "core/exceptions.h"
#include "core/numberformat.h"

#include <algorithm>
#include <cmath>

namespace bloodalcohol {

namespace {

constexpr double kWidmark = 5.14;

double ratio(bool female) {
    return female ? 0.66 : 0.73;
}

} // namespace

double drinkAlcohol(double quantity, double percent, double volume, VolumeUnit unit) {
    double ounces = volume;
    switch (unit) {
    case VolumeUnit::Ml:
        ounces = volume * 0.033814022558919;
        break;
    case VolumeUnit::Dl:
        ounces = volume * 3.3814022558919;
        break;
    case VolumeUnit::L:
        ounces = volume * 33.814022558919;
        break;
    case VolumeUnit::FlOz:
        break;
    }
    // Example: 2 drinks of 500 ml at 5 % are 16.907 fl oz apiece, so 5 * 2 * 16.907 / 100 gives
    // about 1.69 fl oz of alcohol.
    const double alcohol = percent * quantity * ounces / 100;
    if (!std::isfinite(alcohol))
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return alcohol;
}

double poundsOfKg(double kg) {
    return kg * 2.20462262;
}

double eliminationRate(bool female, Metabolism metabolism) {
    switch (metabolism) {
    case Metabolism::Slow:
        return female ? 0.014 : 0.013;
    case Metabolism::Normal:
        return female ? 0.017 : 0.015;
    case Metabolism::Fast:
        return female ? 0.021 : 0.017;
    }
    return 0.015;
}

double Result::legalShown() const {
    // Both durations are divided by the same positive beta, so the legal one is the longer just
    // when the limit is below 0.
    if (hoursLegal > hoursSober)
        return hoursSober;
    if (hoursLegal < 0)
        return 0;
    return hoursLegal;
}

int CompareNumberCells(const QString& first, const QString& second, const FormatSettings& formats) {
    double a = 0;
    double b = 0;
    if (!TryStrToFloat(first, a, formats) || !TryStrToFloat(second, b, formats))
        return 0;
    if (a > b)
        return 1;
    if (a < b)
        return -1;
    return 0;
}

Result calculate(std::vector<Drink> drinks, const Person& person, bool cumulative) {
    if (drinks.empty())
        throw ERangeError(QStringLiteral("No drink data"));
    if (person.weightLb == 0)
        throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    // The weight is a divisor below. A nan passes both comparisons with 0 and is caught by
    // isfinite.
    if (person.weightLb < 0 || !std::isfinite(person.weightLb))
        throw ERangeError(QStringLiteral("The body weight is out of range"));
    // The cumulative walk and drinks.back() below both need the most recent drink last. Drinks of
    // equal hours keep their given order.
    std::stable_sort(drinks.begin(), drinks.end(),
                     [](const Drink& a, const Drink& b) { return a.hours > b.hours; });
    Result r;
    r.beta = eliminationRate(person.female, person.metabolism);
    const double spread = person.weightLb * ratio(person.female);
    const auto contentOf = [&](double alcohol) { return alcohol * kWidmark / spread; };
    if (cumulative) {
        double previousHours = 0;
        double b = 0;
        for (std::size_t i = 0; i < drinks.size(); ++i) {
            const Drink& d = drinks[i];
            if (i == 0) {
                b = contentOf(d.alcohol);
            } else {
                // What is left of the earlier drinks: with b = 0.05, a gap of 2 hours and a rate
                // of 0.015, 0.05 - 0.03 = 0.02 remains and the new drink adds to it. A negative
                // rest means sober in between, so the new drink counts from 0.
                const double x = b - (previousHours - d.hours) * r.beta;
                b = x >= 0 ? x + contentOf(d.alcohol) : contentOf(d.alcohol);
            }
            b = std::max(b, 0.0);
            r.rowBac.push_back(b);
            previousHours = d.hours;
        }
        r.bac = b;
        // The inverse of contentOf: the amount that would give this content if drunk at once.
        r.alcohol = spread * b / kWidmark;
    } else {
        for (const Drink& d : drinks)
            r.alcohol += d.alcohol;
        r.bac = contentOf(r.alcohol);
    }
    r.elapsed = drinks.back().hours;
    r.now = r.bac - r.beta * r.elapsed;
    r.hoursSober = r.bac / r.beta;
    r.hoursLegal = (r.bac - person.legalLimit) / r.beta;
    // Moved last, because elapsed is read from drinks above.
    r.drinks = std::move(drinks);
    return r;
}

QString duration(double hours) {
    if (!std::isfinite(hours) || std::abs(hours) > 1.0e9)
        throw ERangeError(QStringLiteral("The duration is out of range"));
    const bool negative = hours < 0;
    // Rounding to milliseconds first keeps a tiny binary error from costing a whole second in the
    // truncation below. 1.5 hours are 5400000 ms, 5400 s and so "1:30:00".
    const auto ms = static_cast<long long>(std::llround(std::abs(hours) * 3600000.0));
    const long long seconds = ms / 1000;
    return QStringLiteral("%1%2:%3:%4")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace bloodalcohol
