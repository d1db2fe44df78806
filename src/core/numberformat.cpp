/*
 * Converts between doubles and text, with the separators taken from FormatSettings. For output,
 * toDecimal first turns the value into 15 decimal digits, and all rounding and layout then work on
 * those digits, not on the binary value. FormatFloat picks a pattern section, analyse counts its
 * placeholders, roundDecimal rounds to its decimals and render writes the result; FloatToStr lays
 * the digits out without a pattern. For input, parseFloat checks the text and rewrites it for
 * std::from_chars, and the four reading functions differ only in how they report a failure.
 */
#include "core/numberformat.h"

#include "core/exceptions.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// Fifteen digits are what a double holds reliably in decimal, so 0.1 + 0.2 is written as 0.3 and
// not as 0.30000000000000004.
constexpr int kSignificantDigits = 15;

// A finite value as its decimal form in 15 significant digits:
// |value| = 0.d1d2...d15 * 10^(exponent + 1), digits[0] is not zero.
// Zero has no digits.
struct Decimal {
    std::string digits;
    // The power of ten of the first digit: 1234.5 has exponent 3, 0.05 has -2.
    int exponent = 0;
    bool negative = false;
};

Decimal toDecimal(double value) {
    Decimal d;
    // The sign bit is also set for negative zero, so callers test for zero before they use the
    // sign.
    d.negative = std::signbit(value);
    if (value == 0)
        return d;
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                std::chars_format::scientific, kSignificantDigits - 1);
    // The largest values round up past the largest double, and the text would
    // not read back: those are cut to 15 digits instead of rounded.
    double back = 0;
    // The largest double, 1.7976931348623157e308, would round to 1.79769313486232e308, which is
    // out of range. Written with 17 digits and cut by two, it becomes 1.79769313486231e308.
    const bool cut = std::fabs(value) > 1e308 &&
                     std::from_chars(buffer, result.ptr, back).ec == std::errc::result_out_of_range;
    if (cut)
        result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                               std::chars_format::scientific, kSignificantDigits + 1);
    // "d.dddddddddddddde+XX", two more digits when cut
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    d.digits.push_back(text[0]);
    // Skips the first digit and the point, and stops before the "e".
    d.digits.append(text.substr(2, e - 2 - (cut ? 2 : 0)));
    std::size_t exponentStart = e + 1;
    // std::from_chars accepts a minus sign but not a plus.
    if (text[exponentStart] == '+')
        ++exponentStart;
    std::from_chars(text.data() + exponentStart, text.data() + text.size(), d.exponent);
    return d;
}

QString nonFinite(double value) {
    if (std::isnan(value))
        return QStringLiteral("Nan");
    return value > 0 ? QStringLiteral("+Inf") : QStringLiteral("-Inf");
}

QString latin(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// |value| rounded half away from zero to `decimals` places: the integer
// digits without leading zeros (empty for 0) and exactly `decimals` fraction
// digits.
struct Rounded {
    std::string integer;
    std::string fraction;
    bool zero = true;
};

// Keeps the digits down to the last wanted place and looks at the next one. For 2.345 and two
// decimals it keeps "234", sees the 5 and gets "235", so 2 and "35". As the digits are decimal,
// 1.005 gives 1.01 although its binary value lies slightly below.
Rounded roundDecimal(const Decimal& d, int decimals) {
    // The digits of |value| * 10^decimals as a whole number.
    std::string whole;
    // How many digits stay. For 0.006 and two decimals it is 0: nothing is kept, but the 6 still
    // rounds up to 0.01. Below 0, as for 0.0006, the value is too small to round up.
    const long long kept = static_cast<long long>(d.exponent) + 1 + decimals;
    if (!d.digits.empty() && kept >= 0) {
        const auto available = static_cast<long long>(d.digits.size());
        whole = d.digits.substr(0, static_cast<std::size_t>(std::min(kept, available)));
        // Places beyond the 15 known digits are filled with zeros.
        whole.append(static_cast<std::size_t>(std::max(0LL, kept - available)), '0');
        if (kept < available && d.digits[static_cast<std::size_t>(kept)] >= '5') {
            auto i = static_cast<long long>(whole.size()) - 1;
            // Carries through nines: 9.99 to one decimal keeps "99", which turns into "00" and
            // gets a 1 in front, giving 10.0.
            for (; i >= 0 && whole[static_cast<std::size_t>(i)] == '9'; --i)
                whole[static_cast<std::size_t>(i)] = '0';
            if (i >= 0)
                ++whole[static_cast<std::size_t>(i)];
            else
                whole.insert(whole.begin(), '1');
        }
    }
    Rounded r;
    // Tells FormatFloat that the value has vanished in rounding, so that it shows no sign.
    r.zero = whole.find_first_not_of('0') == std::string::npos;
    const auto places = static_cast<std::size_t>(decimals);
    // Small numbers need zeros in front before the split: "5" with two places becomes "005", so
    // the fraction is "05".
    if (whole.size() < places + 1)
        whole.insert(0, places + 1 - whole.size(), '0');
    r.integer = whole.substr(0, whole.size() - places);
    r.fraction = whole.substr(whole.size() - places);
    const std::size_t firstDigit = r.integer.find_first_not_of('0');
    r.integer.erase(0, firstDigit == std::string::npos ? r.integer.size() : firstDigit);
    return r;
}

bool isQuote(QChar c) {
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// The index after the quoted text that starts at `i`.
qsizetype skipQuoted(const QString& pattern, qsizetype i) {
    const QChar quote = pattern[i];
    const qsizetype close = pattern.indexOf(quote, i + 1);
    // A quote that is never closed runs to the end of the pattern.
    return close < 0 ? pattern.size() : close + 1;
}

// Splits at semicolons outside quotes. The result has at least one section, even for an empty
// pattern, so callers may take the first.
QStringList splitSections(const QString& pattern) {
    QStringList sections;
    qsizetype start = 0;
    for (qsizetype i = 0; i < pattern.size();) {
        if (isQuote(pattern[i])) {
            i = skipQuoted(pattern, i);
        } else if (pattern[i] == QLatin1Char(';')) {
            sections << pattern.mid(start, i - start);
            start = ++i;
        } else {
            ++i;
        }
    }
    sections << pattern.mid(start);
    return sections;
}

bool isDigitPlaceholder(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// What a section asks for: its digit placeholders and grouping.
struct Layout {
    int integerPlaceholders = 0;
    // Counted from the first 0 before the point to the last placeholder there; shorter numbers get
    // leading zeros.
    int minIntegerDigits = 0;
    int decimals = 0;
    // The position of the last 0 after the point; zeros beyond it are dropped from the fraction.
    int minDecimals = 0;
    bool grouping = false;
};

// For "#,##0.0#" this finds four integer placeholders, at least one integer digit, two decimals of
// which one is required, and grouping. A comma anywhere before the point turns grouping on.
Layout analyse(const QString& section) {
    Layout layout;
    bool afterPoint = false;
    int firstZero = -1;
    for (qsizetype i = 0; i < section.size();) {
        const QChar c = section[i];
        if (isQuote(c)) {
            i = skipQuoted(section, i);
            continue;
        }
        if (!afterPoint) {
            if (c == QLatin1Char('0') && firstZero < 0)
                firstZero = layout.integerPlaceholders;
            if (isDigitPlaceholder(c))
                ++layout.integerPlaceholders;
            else if (c == QLatin1Char(','))
                layout.grouping = true;
            else if (c == QLatin1Char('.'))
                afterPoint = true;
        } else if (isDigitPlaceholder(c)) {
            ++layout.decimals;
            if (c == QLatin1Char('0'))
                layout.minDecimals = layout.decimals;
        }
        ++i;
    }
    if (firstZero >= 0)
        layout.minIntegerDigits = layout.integerPlaceholders - firstZero;
    return layout;
}

// Writes the rounded number into the section. The integer digits fill the
// placeholders from the right; digits beyond them go to the first one.
QString render(const QString& section, const Layout& layout, const Rounded& number,
               const FormatSettings& fs) {
    std::string integer = number.integer;
    if (integer.size() < static_cast<std::size_t>(layout.minIntegerDigits))
        integer.insert(0, static_cast<std::size_t>(layout.minIntegerDigits) - integer.size(), '0');
    std::string fraction = number.fraction;
    // With "0.0#", 1.50 loses its last zero, while 2.00 keeps one and shows as 2.0.
    while (fraction.size() > static_cast<std::size_t>(layout.minDecimals) && fraction.back() == '0')
        fraction.pop_back();

    const auto length = static_cast<qsizetype>(integer.size());
    QString out;
    const auto writeInteger = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = std::max<qsizetype>(from, 0); k < to; ++k) {
            out += QLatin1Char(integer[static_cast<std::size_t>(k)]);
            // A separator follows a digit when the number of digits after it is a multiple of
            // three: in 1234567, after the 1 and the 4.
            if (layout.grouping && k < length - 1 && (length - 1 - k) % 3 == 0)
                out += fs.ThousandSeparator;
        }
    };

    bool afterPoint = false;
    qsizetype integerIndex = 0;
    std::size_t fractionIndex = 0;
    for (qsizetype i = 0; i < section.size();) {
        const QChar c = section[i];
        if (isQuote(c)) {
            const qsizetype close = section.indexOf(c, i + 1);
            const qsizetype stop = close < 0 ? section.size() : close;
            out += section.mid(i + 1, stop - i - 1);
            i = close < 0 ? stop : close + 1;
            continue;
        }
        if (!afterPoint && isDigitPlaceholder(c)) {
            // The digit that belongs to this placeholder, negative when the number is shorter than
            // the placeholders; writeInteger then writes nothing. For 5 in "##0" only the last
            // placeholder writes.
            const qsizetype start = length - layout.integerPlaceholders + integerIndex;
            // The first placeholder also takes the surplus digits: 12345 in "00-00" becomes
            // 123-45.
            writeInteger(integerIndex == 0 ? 0 : start, start + 1);
            ++integerIndex;
        } else if (!afterPoint && c == QLatin1Char('.')) {
            // Without integer placeholders no digit has been written yet, so ".00" still shows
            // 12.5 as 12.50.
            if (layout.integerPlaceholders == 0)
                writeInteger(0, length);
            afterPoint = true;
            // With no fraction digits left the separator goes too: 3 in "0.##" is 3.
            if (!fraction.empty())
                out += fs.DecimalSeparator;
        } else if (afterPoint && isDigitPlaceholder(c)) {
            if (fractionIndex < fraction.size())
                out += QLatin1Char(fraction[fractionIndex]);
            ++fractionIndex;
        } else if (c != QLatin1Char(',') && !(afterPoint && c == QLatin1Char('.'))) {
            // Other characters are copied as they stand; commas and further points are not.
            out += c;
        }
        ++i;
    }
    return out;
}

// Reads the number into `value`; false when the text is not one.
bool parseFloat(const QString& text, double& value, const FormatSettings& fs) {
    const QString t = text.trimmed();
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(t.size()));
    qsizetype i = 0;
    const auto digit = [&](qsizetype at) {
        return at < t.size() && t[at] >= QLatin1Char('0') && t[at] <= QLatin1Char('9');
    };
    const auto readDigits = [&] {
        int count = 0;
        for (; digit(i); ++i, ++count)
            ascii.push_back(t[i].toLatin1());
        return count;
    };

    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        // Only a minus is copied, because std::from_chars refuses a leading plus.
        if (t[i] == QLatin1Char('-'))
            ascii.push_back('-');
        ++i;
    }
    int mantissaDigits = readDigits();
    if (i < t.size() && t[i] == fs.DecimalSeparator) {
        ascii.push_back('.');
        ++i;
        mantissaDigits += readDigits();
    }
    // At least one digit is needed on either side of the separator: "5." and ".5" pass, a lone
    // sign or separator does not.
    if (mantissaDigits == 0)
        return false;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ascii.push_back('e');
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ascii.push_back(t[i++].toLatin1());
        if (readDigits() == 0)
            return false;
    }
    if (i != t.size())
        return false;

    double result = 0;
    const char* end = ascii.data() + ascii.size();
    const auto [ptr, ec] = std::from_chars(ascii.data(), end, result);
    // A number outside the range of a double, such as 1e999, counts as invalid too.
    if (ec != std::errc() || ptr != end)
        return false;
    value = result;
    return true;
}

} // namespace

// The pattern holds up to three sections: positive, negative and zero. An empty or absent one
// falls back to the first.
QString FormatFloat(const QString& pattern, double value, const FormatSettings& fs) {
    if (!std::isfinite(value))
        return nonFinite(value);
    if (pattern.isEmpty())
        return FloatToStr(value, fs);

    const QStringList sections = splitSections(pattern);
    const auto sectionAt = [&](qsizetype index) {
        return index < sections.size() ? sections[index] : QString();
    };
    const QString negativeSection = sectionAt(1);
    const QString zeroSection = sectionAt(2);

    const Decimal decimal = toDecimal(value);
    // A negative section brings its own sign: -5 in "0;(0)" gives (5), while in "0" the minus is
    // put in front.
    const bool useNegative = value < 0 && !negativeSection.isEmpty();
    if (value != 0 || zeroSection.isEmpty()) {
        const QString& section = useNegative ? negativeSection : sections.front();
        const Layout layout = analyse(section);
        const Rounded number = roundDecimal(decimal, layout.decimals);
        // A value that rounds to nothing leaves this block and is shown as zero, so -0.004 in
        // "0.00" is 0.00 and not -0.00.
        if (!number.zero) {
            const QString text = render(section, layout, number, fs);
            return value < 0 && !useNegative ? QLatin1Char('-') + text : text;
        }
    }
    // Zero, or a value that rounds to zero: no sign.
    const QString& section = zeroSection.isEmpty() ? sections.front() : zeroSection;
    const Layout layout = analyse(section);
    return render(section, layout, roundDecimal(Decimal(), layout.decimals), fs);
}

// Turns the required decimals of each section into optional ones, so "0.00;0.00" becomes
// "0.##;0.##". Quoted text and the zeros before a point stay as they are.
QString optionalDecimals(const QString& pattern) {
    QString out = pattern;
    QChar quote;           // the quote of the text being copied, if any
    bool decimals = false; // within a section's decimal digits
    for (QChar& c : out) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            decimals = false;
        } else if (c == u'.') {
            decimals = true;
        } else if (decimals && c == u'0') {
            c = QLatin1Char('#');
        } else if (c != u'#') {
            // Any other character, such as the semicolon between sections, ends the decimals, so
            // the next section's integer zeros are kept.
            decimals = false;
        }
    }
    return out;
}

QString FloatToStr(double value, const FormatSettings& fs) {
    if (!std::isfinite(value))
        return nonFinite(value);
    Decimal d = toDecimal(value);
    // Covers negative zero as well, which is written without its sign.
    if (d.digits.empty())
        return QStringLiteral("0");
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();

    QString out;
    if (d.negative)
        out += QLatin1Char('-');
    // Exponents from -4 to 14 are written out in full: 0.0001 stays so, 0.00001 becomes 1E-5 and
    // 1E15 is the first large power of ten in this form.
    if (d.exponent < -4 || d.exponent >= kSignificantDigits) {
        out += QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1)
            out += fs.DecimalSeparator + latin(d.digits.substr(1));
        out += QLatin1Char('E') + latin(std::to_string(d.exponent));
    } else if (d.exponent < 0) {
        // For 0.05 the exponent is -2, so one zero stands between the separator and the 5.
        out += QLatin1Char('0') + fs.DecimalSeparator +
               latin(std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits);
    } else {
        const auto integerDigits = static_cast<std::size_t>(d.exponent) + 1;
        if (d.digits.size() <= integerDigits) {
            // Puts back zeros stripped above: 1200 has the digits "12" and four integer places.
            out += latin(d.digits + std::string(integerDigits - d.digits.size(), '0'));
        } else {
            out += latin(d.digits.substr(0, integerDigits)) + fs.DecimalSeparator +
                   latin(d.digits.substr(integerDigits));
        }
    }
    return out;
}

double StrToFloat(const QString& text, const FormatSettings& fs) {
    double value = 0;
    // The message quotes the text as given, with its outer blanks.
    if (!parseFloat(text, value, fs))
        throw EConvertError(QLatin1Char('"') + text + QStringLiteral("\" is an invalid float"));
    return value;
}

bool TryStrToFloat(const QString& text, double& value, const FormatSettings& fs) {
    return parseFloat(text, value, fs);
}

double StrToFloatDef(const QString& text, double defaultValue, const FormatSettings& fs) {
    double value = 0;
    return parseFloat(text, value, fs) ? value : defaultValue;
}

bool IsFloat(const QString& text, const FormatSettings& fs) {
    double ignored = 0;
    return parseFloat(text, ignored, fs);
}
