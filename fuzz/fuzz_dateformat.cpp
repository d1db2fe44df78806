// Date parsing and formatting with formats taken from the input: the two ways
// of reading agree, no format or date crashes the writers, and a date written
// in a day-month-year format reads back as the same date.
#include "core/dateformat.h"
#include "core/exceptions.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString consumeText(FuzzedDataProvider& in, std::size_t maxBytes) {
    return QString::fromStdString(in.ConsumeRandomLengthString(maxBytes));
}

QChar consumeChar(FuzzedDataProvider& in) {
    return QChar(in.ConsumeIntegral<char16_t>());
}

QDate consumeDate(FuzzedDataProvider& in, int firstYear, int lastYear) {
    const qint64 first = QDate(firstYear, 1, 1).toJulianDay();
    const qint64 last = QDate(lastYear, 12, 31).toJulianDay();
    return QDate::fromJulianDay(in.ConsumeIntegralInRange<qint64>(first, last));
}

// A short date format of day, month and four-digit year in an order and
// width from the input.
QString consumeNumericDateFormat(FuzzedDataProvider& in) {
    static const std::array<std::array<const char*, 3>, 6> orders = {{
        {"d", "m", "y"},
        {"d", "y", "m"},
        {"m", "d", "y"},
        {"m", "y", "d"},
        {"y", "d", "m"},
        {"y", "m", "d"},
    }};
    QString format;
    for (const char* field : orders[in.ConsumeIntegralInRange<std::size_t>(0, 5)]) {
        if (!format.isEmpty())
            format += QLatin1Char('/');
        const QString letter = QLatin1String(field);
        format += letter == QLatin1String("y") ? QStringLiteral("yyyy")
                                               : letter.repeated(in.ConsumeBool() ? 2 : 1);
    }
    return format;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    FormatSettings fs;
    fs.ShortDateFormat = consumeText(in, 24);
    fs.LongTimeFormat = consumeText(in, 24);
    fs.DateSeparator = consumeChar(in);
    fs.TimeSeparator = consumeChar(in);
    fs.TwoDigitYearCenturyWindow = in.ConsumeIntegralInRange(0, 100);
    const QDate today = consumeDate(in, 1, 9999);
    const QDate date = consumeDate(in, -100000, 100000);
    const QTime time = QTime::fromMSecsSinceStartOfDay(in.ConsumeIntegralInRange(0, 86399999));
    const QString format = consumeText(in, 32);
    FormatSettings numeric = fs;
    numeric.ShortDateFormat = consumeNumericDateFormat(in);
    const QDate stored = consumeDate(in, 1, 9999);
    const QString text = in.ConsumeRemainingBytesAsString().c_str();

    QDate tried;
    const bool ok = TryStrToDate(text, tried, fs, today);
    if (ok && !tried.isValid())
        std::abort();
    try {
        if (StrToDate(text, fs, today) != tried || !ok)
            std::abort();
    } catch (const EConvertError&) {
        if (ok)
            std::abort();
    }

    (void)FormatDateTime(format, QDateTime(date, time), fs);
    (void)FormatDateTime(format, date, fs);
    (void)DateToStr(date, fs);
    (void)TimeToStr(time, fs);
    (void)DateTimeToStr(QDateTime(date, time), fs);

    // Any date of the years a record holds, in any numeric order, with any
    // separator that is not a digit.
    const QChar separator = fs.DateSeparator;
    if (!separator.isNull() && !(separator >= QLatin1Char('0') && separator <= QLatin1Char('9'))) {
        QDate back;
        if (!TryStrToDate(DateToStr(stored, numeric), back, numeric, today) || back != stored)
            std::abort();
    }
    return 0;
}
