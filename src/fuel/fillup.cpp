/*
 * Works out the checks, proposals, alarms and calculator results of a fill-up from typed texts and
 * stored rows, and writes nothing to the database. The distribution check and the mileage proposal
 * tolerate text that is not a number, while calculateFuel lets the conversion error reach its
 * caller. checkConsumptionAlarms only fetches the values; the comparison itself is in
 * consumptionAlarms, which needs no connection.
 */
#include "fuel/fillup.h"

#include "core/exceptions.h"
#include "core/numberformat.h"
#include "data/connection.h"

bool distributionExceedsMileage(const QString& mileageText, const QStringList& distanceTexts,
                                const FormatSettings& fs) {
    double mileage = 0;
    if (mileageText.isEmpty() || !TryStrToFloat(mileageText, mileage, fs))
        return false;
    double sum = 0;
    for (const QString& text : distanceTexts) {
        double d = 0;
        if (!text.isEmpty() && TryStrToFloat(text, d, fs))
            sum += d;
    }
    // Strictly less, so distances that add up to exactly the mileage pass. A mileage of 100
    // against "60", "" and "50" gives 110 and returns true.
    return mileage < sum;
}

std::optional<MileageProposal> proposeMileage(Connection& db, const QString& vehicle,
                                              const QString& odometerText,
                                              const FormatSettings& fs) {
    double odometer = 0;
    if (odometerText.isEmpty() || odometerText == u"0" ||
        !TryStrToFloat(odometerText, odometer, fs))
        return std::nullopt;
    Statement st = db.prepare(
        QStringLiteral("SELECT MAX(ODOMETER) FROM FUEL WHERE ODOMETER < ? AND VEHICLEID = ?"));
    st.bind(1, Value(odometer));
    st.bind(2, Value(vehicle));
    std::optional<double> previous;
    // MAX without a matching row still yields one row, holding NULL, so previous stays unset. With
    // fill-ups at 15000 and 16000, a typed 15500 finds 15000 and proposes 500.
    if (st.step())
        previous = st.value(0).number();
    if (previous && *previous != 0 && odometer > *previous)
        return MileageProposal{FloatToStr(odometer - *previous, fs), true};
    return MileageProposal{QStringLiteral("0"), false};
}

ConsumptionAlarms consumptionAlarms(const Value& consumption, const Value& alarm1,
                                    const Value& alarm2) {
    ConsumptionAlarms alarms;
    const std::optional<double> c = consumption.number();
    // The recomputation stores 0 on fill-ups that close no interval; without this test each of
    // them would fall below a positive ALARM1.
    if (!c || *c == 0)
        return alarms;
    // Both comparisons are strict: with bounds 5 and 9, a consumption of 4.8 raises below, and
    // exactly 9 raises nothing.
    if (const std::optional<double> low = alarm1.number())
        alarms.below = *c < *low;
    if (const std::optional<double> high = alarm2.number())
        alarms.above = *c > *high;
    return alarms;
}

ConsumptionAlarms checkConsumptionAlarms(Connection& db, const QString& vehicle,
                                         std::int64_t fillUpId) {
    Statement bounds =
        db.prepare(QStringLiteral("SELECT ALARM1, ALARM2 FROM VEHICLE WHERE IDNAME = ?"));
    bounds.bind(1, Value(vehicle));
    if (!bounds.step())
        return {};
    // Looked up by ID alone, so the caller has to pass the vehicle that the fill-up belongs to.
    Statement fillUp = db.prepare(QStringLiteral("SELECT CONSUMPTION FROM FUEL WHERE ID = ?"));
    fillUp.bind(1, Value(fillUpId));
    if (!fillUp.step())
        return {};
    return consumptionAlarms(fillUp.value(0), bounds.value(0), bounds.value(1));
}

std::optional<QString> calculateFuel(FuelCalculation calculation, const FuelAmountTexts& texts,
                                     const QString& pattern, const FormatSettings& fs) {
    const auto both = [](const QString& a, const QString& b) {
        return !a.isEmpty() && !b.isEmpty();
    };
    // Floating-point division by 0 would yield infinity or NaN instead of an error, so the divisor
    // is tested first.
    const auto divide = [](double dividend, double divisor) {
        if (divisor == 0)
            throw EZeroDivide(QStringLiteral("Division by zero"));
        return dividend / divisor;
    };
    double result = 0;
    switch (calculation) {
    case FuelCalculation::Cost:
        // Each case tests for empty texts before converting, since StrToFloat would throw on them.
        if (!both(texts.quantity, texts.unitPrice))
            return std::nullopt;
        result = StrToFloat(texts.quantity, fs) * StrToFloat(texts.unitPrice, fs);
        break;
    case FuelCalculation::Quantity:
        if (!both(texts.cost, texts.unitPrice))
            return std::nullopt;
        result = divide(StrToFloat(texts.cost, fs), StrToFloat(texts.unitPrice, fs));
        break;
    case FuelCalculation::UnitPrice:
        if (!both(texts.cost, texts.quantity))
            return std::nullopt;
        result = divide(StrToFloat(texts.cost, fs), StrToFloat(texts.quantity, fs));
        break;
    }
    return FormatFloat(pattern, result, fs);
}
