#pragma once

#include <QString>

#include <optional>

struct FormatSettings;

// The "=" buttons of a tire record: quantity, unit price and cost from the
// other two, and the distance between two odometers.
namespace tirecalc {

struct AmountTexts {
    QString quantity;
    QString unitPrice;
    QString cost;
};

enum class Result { Quantity, UnitPrice, Cost };

// The result formatted with `pattern`; nullopt when a text it needs is
// empty. A text that is no number throws EConvertError, a divisor of 0
// EZeroDivide.
std::optional<QString> calculate(Result result, const AmountTexts& texts, const QString& pattern,
                                 const FormatSettings& fs);

// End minus start as a plain number; "0" when either text is empty.
QString distance(const QString& start, const QString& end, const FormatSettings& fs);

} // namespace tirecalc
