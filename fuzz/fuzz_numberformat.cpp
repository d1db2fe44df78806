// Number parsing and formatting with formats taken from the input: the three
// ways of reading agree, no pattern or value crashes FormatFloat, and what
// FloatToStr writes reads back as the same 15-digit number.
#include "core/exceptions.h"
#include "core/numberformat.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

QString consumeText(FuzzedDataProvider& in, std::size_t maxBytes) {
    return QString::fromStdString(in.ConsumeRandomLengthString(maxBytes));
}

QChar consumeChar(FuzzedDataProvider& in) {
    return QChar(in.ConsumeIntegral<char16_t>());
}

// A separator a number can be read back with: not part of a number itself.
bool readableSeparator(QChar c) {
    return !c.isSpace() && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) &&
           c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('e') &&
           c != QLatin1Char('E');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    FormatSettings fs;
    fs.DecimalSeparator = in.ConsumeBool() ? consumeChar(in) : QChar(QLatin1Char(','));
    fs.ThousandSeparator = consumeChar(in);
    const double value = in.ConsumeFloatingPoint<double>();
    const QString pattern = consumeText(in, 64);
    const QString text = in.ConsumeRemainingBytesAsString().c_str();

    double tried = std::numeric_limits<double>::quiet_NaN();
    const bool ok = TryStrToFloat(text, tried, fs);
    if (IsFloat(text, fs) != ok)
        std::abort();
    try {
        const double read = StrToFloat(text, fs);
        if (!ok || std::memcmp(&read, &tried, sizeof read) != 0)
            std::abort();
    } catch (const EConvertError&) {
        if (ok)
            std::abort();
    }
    const double def = StrToFloatDef(text, -1.5, fs);
    if (ok ? std::memcmp(&def, &tried, sizeof def) != 0 : def != -1.5)
        std::abort();

    for (const double v : {value, ok ? tried : 0.0}) {
        (void)FormatFloat(pattern, v, fs);
        (void)FormatFloat(text, v, fs);
        const QString written = FloatToStr(v, fs);
        if (!std::isfinite(v) || !readableSeparator(fs.DecimalSeparator))
            continue;
        double back = 0;
        if (!TryStrToFloat(written, back, fs) || FloatToStr(back, fs) != written)
            std::abort();
    }
    return 0;
}
