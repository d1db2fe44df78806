/*
 * Computes one tire amount from the other two, going from typed texts to a formatted text. Each
 * case checks that its two inputs are filled in before parsing them, so an empty field ends
 * quietly while a malformed one throws from the conversion.
 */
#include "core/tirecalc.h"

#include "core/exceptions.h"
#include "core/numberformat.h"

namespace tirecalc {

namespace {

double divide(double dividend, double divisor) {
    // Floating-point division would give infinity or NaN here instead of an error.
    if (divisor == 0)
        throw EZeroDivide(QStringLiteral("Division by zero"));
    return dividend / divisor;
}

bool both(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty();
}

} // namespace

// The text of the amount asked for is not read, so its field may hold anything.
std::optional<QString> calculate(Result result, const AmountTexts& texts, const QString& pattern,
                                 const FormatSettings& fs) {
    double value = 0;
    switch (result) {
    case Result::Quantity:
        if (!both(texts.cost, texts.unitPrice))
            return std::nullopt;
        value = divide(StrToFloat(texts.cost, fs), StrToFloat(texts.unitPrice, fs));
        break;
    case Result::UnitPrice:
        if (!both(texts.cost, texts.quantity))
            return std::nullopt;
        value = divide(StrToFloat(texts.cost, fs), StrToFloat(texts.quantity, fs));
        break;
    case Result::Cost:
        if (!both(texts.quantity, texts.unitPrice))
            return std::nullopt;
        value = StrToFloat(texts.quantity, fs) * StrToFloat(texts.unitPrice, fs);
        break;
    }
    return FormatFloat(pattern, value, fs);
}

QString distance(const QString& start, const QString& end, const FormatSettings& fs) {
    if (!both(start, end))
        return QStringLiteral("0");
    // Not clamped: from 500 to 300 gives -200.
    return FloatToStr(StrToFloat(end, fs) - StrToFloat(start, fs), fs);
}

} // namespace tirecalc
