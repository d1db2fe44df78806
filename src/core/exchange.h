#pragma once

#include "core/formatsettings.h"

#include <QString>

#include <optional>
#include <vector>

// Currency conversion by the stored exchange ratios. A ratio works in one
// direction only: 1 of `from` is `ratio` of `to`; converting back needs a
// ratio of its own.
namespace exchange {

struct Ratio {
    QString from;
    QString to;
    double ratio = 0;
    QString note;
};

// The first ratio of `ratios` for exactly this pair, in this direction.
std::optional<Ratio> findRatio(const std::vector<Ratio>& ratios, const QString& from,
                               const QString& to);

struct Conversion {
    QString ratioLine; // "1 USD = 0.9 EUR"
    QString amount;    // the converted amount written with the pattern
    QString note;      // the ratio's note
};

// Converts the paid amount, typed as `paidText`, by the ratio; the amount is
// written with `pattern` (the DefaultDecimal one). Throws EConvertError when
// the paid text is not a number.
Conversion convert(const Ratio& ratio, const QString& paidText, const QString& pattern,
                   const FormatSettings& fs);

} // namespace exchange
