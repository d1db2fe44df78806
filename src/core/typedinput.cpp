/*
 * Turns typed text into numbers and dates, and builds the refusal for what cannot be used. The
 * number readers that require a value sit on top of the optional ones: an empty text comes back as
 * nullopt and is then refused as missing. Functions returning ERefused only build it, and the
 * caller throws. The range checks hand the value back, so they can stand inside an expression.
 */
#include "core/typedinput.h"

#include "core/dateformat.h"
#include "core/numberformat.h"
#include "core/plausiblevalues.h"

#include <cmath>

namespace typed {

namespace {

const QString kWholeNumberHint = QStringLiteral("1234");

// The first of `args` must be the caption: it opens the message, which is built before `args` is
// moved away.
ERefused refusal(const char* textId, const QString& why, QStringList args) {
    const QString message = args.front() + QStringLiteral(": ") + why;
    return ERefused(message, QByteArrayLiteral("msg_93"), QByteArray(textId), std::move(args));
}

ERefused notANumber(const QString& caption, const QString& text, const QString& format) {
    // Both texts go in through one arg() call, so a "%2" typed by the user is not taken for a
    // placeholder.
    return refusal("input_3",
                   QStringLiteral("\"%1\" is not a value of the form %2").arg(text, format),
                   {caption, text, format});
}

ERefused missing(const QString& caption, const QString& format) {
    return refusal("input_5", QStringLiteral("no value given"), {caption, format});
}

} // namespace

QString numberFormatHint(const FormatSettings& fs) {
    return FloatToStr(1234.5, fs);
}

QString dateFormatHint(const FormatSettings& fs, const QString& letters) {
    const QString dmy = letters.size() == 3 ? letters : QStringLiteral("DMY");
    QString hint = fs.ShortDateFormat.toUpper();
    // Each character is looked at once, so a letter put in is not translated again: with letters
    // "MDY", a D turned into M stays M.
    for (QChar& c : hint) {
        if (c == u'/')
            c = fs.DateSeparator;
        else if (c == u'D')
            c = dmy[0];
        else if (c == u'M')
            c = dmy[1];
        else if (c == u'Y')
            c = dmy[2];
    }
    return hint;
}

double number(const QString& caption, const QString& text, const FormatSettings& fs) {
    if (const std::optional<double> value = amount(caption, text, fs))
        return *value;
    throw missing(caption, numberFormatHint(fs));
}

std::optional<double> amount(const QString& caption, const QString& text,
                             const FormatSettings& fs) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    double value = 0;
    // The isfinite test turns away infinity and NaN, should the conversion yield them.
    if (!TryStrToFloat(text, value, fs) || !std::isfinite(value))
        throw notANumber(caption, text, numberFormatHint(fs));
    return value;
}

Pair pair(const Field& first, const Field& second, bool divides, const FormatSettings& fs) {
    // Braces evaluate left to right, so when both texts are bad the first field is the one named.
    Pair pair{amount(first.caption, first.text, fs), amount(second.caption, second.text, fs)};
    // An empty second amount passes here and is left to the caller.
    if (divides && pair.first && pair.second && *pair.second == 0)
        throw notAbove(second.caption, *pair.second, 0, fs);
    return pair;
}

std::optional<double> odometer(const QString& caption, const QString& text,
                               const FormatSettings& fs) {
    const std::optional<double> value = amount(caption, text, fs);
    if (value)
        within(caption, *value, plausible::kLowest, plausible::kHighest, fs);
    return value;
}

int integer(const QString& caption, const QString& text, const FormatSettings& /*fs*/) {
    if (const std::optional<int> value = wholeNumber(caption, text))
        return *value;
    throw missing(caption, kWholeNumberHint);
}

std::optional<int> wholeNumber(const QString& caption, const QString& text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    bool whole = false;
    // toInt also fails on "12.5" and on numbers beyond the range of int; both are refused as
    // malformed, not as out of range.
    const int value = text.trimmed().toInt(&whole);
    if (!whole)
        throw notANumber(caption, text, kWholeNumberHint);
    return value;
}

QDate date(const QString& caption, const QString& text, const FormatSettings& fs,
           const QDate& today, const QString& letters) {
    if (text.trimmed().isEmpty())
        throw missing(caption, dateFormatHint(fs, letters));
    QDate date;
    if (!TryStrToDate(text, date, fs, today) || !date.isValid())
        throw notANumber(caption, text, dateFormatHint(fs, letters));
    return date;
}

ERefused notAbove(const QString& caption, double value, double bound, const FormatSettings& fs) {
    return refusal("input_6", QStringLiteral("not above %1").arg(FloatToStr(bound, fs)),
                   {caption, FloatToStr(value, fs), FloatToStr(bound, fs)});
}

ERefused outOfRange(const QString& caption, double value, double lowest, double highest,
                    const FormatSettings& fs) {
    return refusal(
        "input_4",
        QStringLiteral("not within %1 to %2").arg(FloatToStr(lowest, fs), FloatToStr(highest, fs)),
        {caption, FloatToStr(value, fs), FloatToStr(lowest, fs), FloatToStr(highest, fs)});
}

double above(const QString& caption, double value, double bound, const FormatSettings& fs) {
    // The comparison is negated so that NaN is refused as well; a value equal to the bound is
    // refused too.
    if (!(value > bound))
        throw notAbove(caption, value, bound, fs);
    return value;
}

ERefused noResult() {
    // Carries no caption, since the result belongs to no single field.
    return ERefused(QStringLiteral("the values typed give no number"), QByteArrayLiteral("msg_93"),
                    QByteArrayLiteral("input_8"), {});
}

double result(double value) {
    if (!std::isfinite(value))
        throw noResult();
    return value;
}

double within(const QString& caption, double value, double lowest, double highest,
              const FormatSettings& fs) {
    // Both ends belong to the range; NaN fails the comparisons and is refused.
    if (!(value >= lowest && value <= highest))
        throw outOfRange(caption, value, lowest, highest, fs);
    return value;
}

} // namespace typed
