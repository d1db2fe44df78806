/*
 * Finds a one-way ratio by exact, case-sensitive match of both names and applies it to a typed
 * amount.
 */
#include "core/exchange.h"

#include "core/numberformat.h"

namespace exchange {

std::optional<Ratio> findRatio(const std::vector<Ratio>& ratios, const QString& from,
                               const QString& to) {
    for (const Ratio& r : ratios) {
        if (r.from == from && r.to == to)
            return r;
    }
    return std::nullopt;
}

Conversion convert(const Ratio& ratio, const QString& paidText, const QString& pattern,
                   const FormatSettings& fs) {
    const double paid = StrToFloat(paidText, fs);
    Conversion c;
    c.ratioLine =
        QStringLiteral("1 %1 = %2 %3").arg(ratio.from, FloatToStr(ratio.ratio, fs), ratio.to);
    // A paid 10 at ratio 0.9 gives 9; the pattern shapes only this product, while ratioLine gets
    // its number from FloatToStr.
    c.amount = FormatFloat(pattern, paid * ratio.ratio, fs);
    c.note = ratio.note;
    return c;
}

} // namespace exchange
