#include "core/formatsettings.h"

#include <QLocale>

#include <algorithm>

namespace {

// Skips a quoted part of a Qt format that starts at `i` (the opening quote);
// returns the index after the closing quote and appends the text to
// `literal`. Two quotes in a row stand for one quote.
qsizetype readQuoted(const QString& format, qsizetype i, QString& literal) {
    ++i;
    while (i < format.size()) {
        if (format[i] == QLatin1Char('\'')) {
            if (i + 1 < format.size() && format[i + 1] == QLatin1Char('\'')) {
                literal += QLatin1Char('\'');
                i += 2;
                continue;
            }
            return i + 1;
        }
        literal += format[i++];
    }
    return i;
}

// The character between the fields of a Qt format: the first visible one
// that is not a letter, outside quotes. A blank only when nothing else
// separates the fields; `fallback` when nothing does.
QChar findSeparator(const QString& format, QChar fallback) {
    bool blank = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            QString ignored;
            i = readQuoted(format, i, ignored);
            continue;
        }
        if (c.isSpace())
            blank = true;
        else if (!c.isLetter() && c.category() != QChar::Other_Format)
            return c;
        ++i;
    }
    return blank ? QChar(QLatin1Char(' ')) : fallback;
}

struct ConvertedFormat {
    QString pascal;
    bool numericDate = false; // day, month and year all as numbers
};

// Rewrites a Qt date or time format in Pascal tokens. `separator` is written
// as `token` ('/' or ':'); anything else that Pascal would read as a token is
// quoted. The time zone is left out.
ConvertedFormat convertQtFormat(const QString& format, QChar separator, QChar token) {
    ConvertedFormat result;
    QString& out = result.pascal;
    QString literal;
    bool day = false, month = false, year = false, names = false;
    const auto flush = [&] {
        if (literal.isEmpty())
            return;
        const QChar quote =
            literal.contains(QLatin1Char('"')) ? QLatin1Char('\'') : QLatin1Char('"');
        out += quote + literal + quote;
        literal.clear();
    };

    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            i = readQuoted(format, i, literal);
            continue;
        }
        if (c.isLetter() && c.unicode() < 128) {
            const char letter = c.toLatin1();
            if (letter == 'A' || letter == 'a') {
                flush();
                out += letter == 'A' ? QStringLiteral("AM/PM") : QStringLiteral("am/pm");
                const bool pair = i + 1 < format.size() && format[i + 1].toLower() == u'p';
                i += pair ? 2 : 1;
                continue;
            }
            qsizetype run = 1;
            while (i + run < format.size() && format[i + run] == c)
                ++run;
            const auto repeat = [](char ch, qsizetype count) {
                return QString(count, QLatin1Char(ch));
            };
            switch (letter) {
            case 'd':
                flush();
                out += repeat('d', std::min<qsizetype>(run, 4));
                (run <= 2 ? day : names) = true;
                break;
            case 'M':
                flush();
                out += repeat('m', std::min<qsizetype>(run, 4));
                (run <= 2 ? month : names) = true;
                break;
            case 'y':
                flush();
                out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
                year = true;
                break;
            case 'h':
            case 'H':
                flush();
                out += repeat('h', run == 1 ? 1 : 2);
                break;
            case 'm':
                flush();
                out += repeat('n', run == 1 ? 1 : 2);
                break;
            case 's':
                flush();
                out += repeat('s', run == 1 ? 1 : 2);
                break;
            case 'z':
                flush();
                out += repeat('z', run < 3 ? 1 : 3);
                break;
            case 't':
                // The time zone has no Pascal token; drop it with its blanks.
                flush();
                while (out.endsWith(QLatin1Char(' ')))
                    out.chop(1);
                if (out.isEmpty())
                    while (i + run < format.size() && format[i + run].isSpace())
                        ++run;
                break;
            default:
                literal += format.mid(i, run);
                break;
            }
            i += run;
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('"')) {
            literal += c;
        } else if (c == separator && !c.isSpace()) {
            flush();
            out += token;
        } else if (c == QLatin1Char('/') || c == QLatin1Char(':')) {
            literal += c;
        } else {
            flush();
            out += c;
        }
        ++i;
    }
    flush();
    while (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    result.numericDate = day && month && year && !names;
    return result;
}

QChar firstChar(const QString& text, QChar fallback) {
    return text.isEmpty() ? fallback : text.front();
}

} // namespace

FormatSettings formatSettingsFromLocale(const QLocale& locale) {
    FormatSettings fs;

    const QString qtDate = locale.dateFormat(QLocale::ShortFormat);
    const QChar dateSeparator = findSeparator(qtDate, fs.DateSeparator);
    const ConvertedFormat date = convertQtFormat(qtDate, dateSeparator, QLatin1Char('/'));
    if (date.numericDate) {
        fs.ShortDateFormat = date.pascal;
        fs.DateSeparator = dateSeparator;
    }

    const QString qtTime = locale.timeFormat(QLocale::LongFormat);
    const QChar timeSeparator = findSeparator(qtTime, fs.TimeSeparator);
    const ConvertedFormat time = convertQtFormat(qtTime, timeSeparator, QLatin1Char(':'));
    if (!time.pascal.isEmpty()) {
        fs.LongTimeFormat = time.pascal;
        fs.TimeSeparator = timeSeparator;
    }

    fs.DecimalSeparator = firstChar(locale.decimalPoint(), fs.DecimalSeparator);
    fs.ThousandSeparator = firstChar(locale.groupSeparator(), fs.ThousandSeparator);
    return fs;
}

FormatSettings systemFormatSettings() {
    return formatSettingsFromLocale(QLocale::system());
}
