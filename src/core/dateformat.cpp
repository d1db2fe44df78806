/*
 * Converts dates and times to text and back by Pascal format tokens. Formatting a value runs
 * through DateTimeWriter, which walks the format, appends to a single output string and calls
 * itself for tokens that stand for a whole format, such as the short date. Reading goes through
 * parseDate, which takes the order of day, month and year from the same short date format that
 * writing uses, so the two agree on what comes first. The stored-date functions use a fixed
 * year-first layout with Qt's own format letters, where case matters.
 */
#include "core/dateformat.h"

#include "core/exceptions.h"

#include <QStringList>

#include <algorithm>

namespace {

// Entry 0 is Sunday, matching dayOfWeek() % 7 in writeToken. The names are English whatever the
// system's language.
const char* const kShortDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
const char* const kShortMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

const QString kDefaultShortDate = QStringLiteral("dd/mm/yyyy");
const QString kDefaultLongTime = QStringLiteral("hh:nn:ss");
const QString kShortTime = QStringLiteral("hh:nn");

// An empty format in the settings means the built-in one.
const QString& shortDateFormat(const FormatSettings& fs) {
    return fs.ShortDateFormat.isEmpty() ? kDefaultShortDate : fs.ShortDateFormat;
}
const QString& longTimeFormat(const FormatSettings& fs) {
    return fs.LongTimeFormat.isEmpty() ? kDefaultLongTime : fs.LongTimeFormat;
}

// A time-only value belongs to the day the Pascal date-time counts from.
const QDate kZeroDay(1899, 12, 30);

// Folds ASCII letters only. A character such as U+017F, whose capital is a plain S, would
// otherwise be taken for a seconds token.
QChar upper(QChar c) {
    return c.unicode() < 128 ? c.toUpper() : c;
}

bool startsWithNoCase(const QString& text, qsizetype at, QLatin1StringView prefix) {
    return QStringView(text).mid(at).startsWith(prefix, Qt::CaseInsensitive);
}

// Whether a format holds an am/pm marker outside quotes.
bool hasTwelveHourMarker(const QString& format) {
    // Looked up before anything is written, because the marker may come after the hour it changes,
    // as in "h:nn am/pm". An unclosed quote makes the rest of the format literal, so no marker can
    // follow it.
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype close = format.indexOf(c, i + 1);
            if (close < 0)
                return false;
            i = close;
        } else if (upper(c) == QLatin1Char('A') &&
                   (startsWithNoCase(format, i, QLatin1StringView("A/P")) ||
                    startsWithNoCase(format, i, QLatin1StringView("AMPM")) ||
                    startsWithNoCase(format, i, QLatin1StringView("AM/PM")))) {
            return true;
        }
    }
    return false;
}

// `value` in decimal digits, with leading zeros up to `width` digits.
QString padded(int value, int width) {
    if (value < 0)
        return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
    char digits[16];
    int n = 0;
    // Runs at least once, so 0 still gives a digit. Digits come out lowest first and are set from
    // the right: 7 with width 2 becomes "07", with width 0 "7". A value longer than the width is
    // kept whole.
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    QString out(std::max(width, n), QLatin1Char('0'));
    for (int i = 0; i < n; ++i)
        out[out.size() - 1 - i] = QLatin1Char(digits[i]);
    return out;
}

// Good for one write per object: out_ is never cleared, and fs_ is a reference, so the settings
// must outlive the writer.
class DateTimeWriter {
public:
    DateTimeWriter(const QDate& date, const QTime& time, const FormatSettings& fs)
        : date_(date), time_(time), fs_(fs) {}

    QString write(const QString& format) {
        write(format.isEmpty() ? QStringLiteral("c") : format, 0, false);
        return out_;
    }

private:
    // `nesting` counts the formats included by tokens such as "c", so that a
    // format cannot include itself; `timeOnly` makes every "m" mean minutes.
    void write(const QString& format, int nesting, bool timeOnly) {
        // The caller's format is level 0 and a format it includes is level 1; anything included
        // from there is dropped. A short date format of "ddddd" therefore writes nothing instead
        // of recursing without end.
        if (nesting > 1)
            return;
        // Decided for each format by itself, so a marker in the long time format sets the hours
        // written there and not those of the format that includes it.
        const bool twelveHour = hasTwelveHourMarker(format);
        QChar lastToken = QLatin1Char(' ');
        qsizetype i = 0;
        while (i < format.size()) {
            const QChar c = format[i];
            const QChar token = upper(c);
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                const qsizetype close = format.indexOf(c, i + 1);
                const qsizetype stop = close < 0 ? format.size() : close;
                out_ += format.mid(i + 1, stop - i - 1);
                i = close < 0 ? stop : close + 1;
                continue;
            }
            if (token == QLatin1Char('A')) {
                i += writeMarker(format, i);
                continue;
            }
            if (c == QLatin1Char('/')) {
                out_ += fs_.DateSeparator;
                ++i;
                continue;
            }
            if (c == QLatin1Char(':')) {
                out_ += fs_.TimeSeparator;
                ++i;
                continue;
            }
            if (!QStringLiteral(" CDHMNSTYZ").contains(token)) {
                out_ += c;
                ++i;
                continue;
            }
            int count = 1;
            while (i + count < format.size() && upper(format[i + count]) == token)
                ++count;
            writeToken(token.toLatin1(), count, lastToken, nesting, timeOnly, twelveHour);
            // Separators, literals and markers skip this line, so in "hh:mm" the m run still sees
            // the hour before it. A space is a token and does count: in "hh mm" the second run is
            // the month.
            lastToken = token;
            i += count;
        }
    }

    // An "ampm", "am/pm" or "a/p" marker at `at`; returns its length. Any
    // other "a" is copied.
    qsizetype writeMarker(const QString& format, qsizetype at) {
        const bool morning = time_.hour() < 12;
        if (startsWithNoCase(format, at, QLatin1StringView("AMPM"))) {
            out_ += morning ? QStringLiteral("AM") : QStringLiteral("PM");
            return 4;
        }
        if (startsWithNoCase(format, at, QLatin1StringView("AM/PM"))) {
            // Cut from the format itself to keep its case: at 15:00 "am/pm" gives "pm" and "Am/Pm"
            // gives "Pm".
            out_ += format.mid(morning ? at : at + 3, 2);
            return 5;
        }
        if (startsWithNoCase(format, at, QLatin1StringView("A/P"))) {
            out_ += format.mid(morning ? at : at + 2, 1);
            return 3;
        }
        out_ += format[at];
        return 1;
    }

    void writeToken(char token, int count, QChar lastToken, int nesting, bool timeOnly,
                    bool twelveHour) {
        switch (token) {
        case ' ':
            out_ += QString(count, QLatin1Char(' '));
            break;
        case 'Y':
            out_ += count > 2 ? padded(date_.year(), 4) : padded(date_.year() % 100, 2);
            break;
        case 'M':
            if (timeOnly || lastToken == QLatin1Char('H'))
                out_ += padded(time_.minute(), count == 1 ? 0 : 2);
            else if (count <= 2)
                out_ += padded(date_.month(), count == 1 ? 0 : 2);
            else
                out_ += QLatin1String(count == 3 ? kShortMonthNames[date_.month() - 1]
                                                 : kLongMonthNames[date_.month() - 1]);
            break;
        case 'D': {
            const int weekday = date_.dayOfWeek() % 7; // Sunday first
            if (count <= 2)
                out_ += padded(date_.day(), count == 1 ? 0 : 2);
            else if (count == 3)
                out_ += QLatin1String(kShortDayNames[weekday]);
            else if (count == 4)
                out_ += QLatin1String(kLongDayNames[weekday]);
            else
                write(shortDateFormat(fs_), nesting + 1, false);
            break;
        }
        case 'H': {
            int hour = time_.hour();
            // 0 and 12 both leave remainder 0 and show as 12; 15 shows as 3.
            if (twelveHour && (hour %= 12) == 0)
                hour = 12;
            out_ += padded(hour, count == 1 ? 0 : 2);
            break;
        }
        case 'N':
            out_ += padded(time_.minute(), count == 1 ? 0 : 2);
            break;
        case 'S':
            out_ += padded(time_.second(), count == 1 ? 0 : 2);
            break;
        case 'Z':
            out_ += padded(time_.msec(), count == 1 ? 0 : 3);
            break;
        case 'T':
            write(count == 1 ? kShortTime : longTimeFormat(fs_), nesting + 1, true);
            break;
        case 'C':
            write(shortDateFormat(fs_), nesting + 1, false);
            // Milliseconds are not looked at: half a second past midnight still shows the date
            // alone.
            if (time_.hour() != 0 || time_.minute() != 0 || time_.second() != 0) {
                out_ += QLatin1Char(' ');
                write(longTimeFormat(fs_), nesting + 1, true);
            }
            break;
        default:
            break;
        }
    }

    QDate date_;
    QTime time_;
    const FormatSettings& fs_;
    QString out_;
};

// The positions (1 to 3, 0 when missing) of day, month and year in a short
// date format, and how many of them it names.
struct DateOrder {
    int day = 0;
    int month = 0;
    int year = 0;
    int count = 0;
};

// Only the first letter of each kind takes a position: "yyyy-mm-dd" gives year 1, month 2, day 3,
// and "dd/mm" gives day 1, month 2, year 0 with a count of 2.
DateOrder dateOrder(const QString& format) {
    DateOrder order;
    for (qsizetype i = 0; i < format.size() && order.count < 3; ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype close = format.indexOf(c, i + 1);
            i = close < 0 ? format.size() : close;
            continue;
        }
        int* field = nullptr;
        switch (upper(c).toLatin1()) {
        case 'D':
            field = &order.day;
            break;
        case 'M':
            field = &order.month;
            break;
        case 'Y':
            field = &order.year;
            break;
        default:
            break;
        }
        if (field && *field == 0)
            *field = ++order.count;
    }
    return order;
}

// Splits the text at the separator, checks each part as a small number and maps the parts to
// fields by dateOrder. `date` is written only on success, so a caller's value survives a false
// result.
bool parseDate(const QString& text, QDate& date, const FormatSettings& fs, const QDate& today) {
    const QChar separator = fs.DateSeparator.isNull() ? QLatin1Char('/') : fs.DateSeparator;
    // A blank separator of any kind (a no-break space too) becomes one space.
    const bool blank = separator.isSpace();
    const QString trimmed = blank ? text.simplified() : text.trimmed();
    if (trimmed.isEmpty())
        return false;
    QStringList parts = trimmed.split(blank ? QChar(QLatin1Char(' ')) : separator);
    if (parts.size() > 1 && parts.back().trimmed().isEmpty())
        parts.removeLast(); // a separator may close the date, as in "5.3.2026."
    const DateOrder order = dateOrder(shortDateFormat(fs));
    const auto count = static_cast<int>(parts.size());
    // Three parts get past here only when the format names all three fields, which keeps the
    // `order` positions used as indexes below at 1 or more.
    if (count > 3 || (order.count < 3 && count > order.count))
        return false;

    int values[3] = {0, 0, 0};
    bool longYear = false;
    for (int k = 0; k < count; ++k) {
        const QString part = parts[k].trimmed();
        // At most four digits, so toInt cannot overflow. An empty part, as in "5//2026", is
        // refused.
        if (part.isEmpty() || part.size() > 4)
            return false;
        for (QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        values[k] = part.toInt();
        // A year typed with three or four digits is taken as it stands: "0099" is the year 99 and
        // skips the century window.
        if (k + 1 == order.year && part.size() > 2)
            longYear = true;
    }

    int year = today.year();
    int month = today.month();
    int day = values[0];
    if (count == 3) {
        year = values[order.year - 1];
        month = values[order.month - 1];
        day = values[order.day - 1];
    } else if (count == 2) {
        // Without a year, only the order of day and month matters: under "yyyy-mm-dd", "3-5" is 5
        // March.
        const bool dayFirst = order.day < order.month;
        day = values[dayFirst ? 0 : 1];
        month = values[dayFirst ? 1 : 0];
    }
    if (count == 3 && year < 100 && !longYear) {
        // The hundred years a short year can fall in start here. With today in 2026 and a window
        // of 50 the start is 1976: 76 stays 1976, while 75 gives 1975, lies before the start and
        // becomes 2075. A window of 0 keeps the current century.
        const int windowStart = today.year() - fs.TwoDigitYearCenturyWindow;
        year += windowStart / 100 * 100;
        if (fs.TwoDigitYearCenturyWindow > 0 && year < windowStart)
            year += 100;
    }
    if (year < 1 || !QDate::isValid(year, month, day))
        return false;
    date = QDate(year, month, day);
    return true;
}

} // namespace

QString FormatDateTime(const QString& format, const QDateTime& value, const FormatSettings& fs) {
    // An invalid date has month 0, which would index before the start of the month names.
    if (!value.isValid())
        return QString();
    return DateTimeWriter(value.date(), value.time(), fs).write(format);
}

QString FormatDateTime(const QString& format, const QDate& value, const FormatSettings& fs) {
    if (!value.isValid())
        return QString();
    return DateTimeWriter(value, QTime(0, 0), fs).write(format);
}

QString DateToStr(const QDate& date, const FormatSettings& fs) {
    return FormatDateTime(QStringLiteral("ddddd"), date, fs);
}

QString TimeToStr(const QTime& time, const FormatSettings& fs) {
    if (!time.isValid())
        return QString();
    return DateTimeWriter(kZeroDay, time, fs).write(QStringLiteral("tt"));
}

QString DateTimeToStr(const QDateTime& value, const FormatSettings& fs) {
    return FormatDateTime(QStringLiteral("c"), value, fs);
}

QString storedDateShown(const QString& stored, const FormatSettings& fs) {
    // fromString needs the whole text to match, so a moment without seconds fails the first layout
    // and is read by the second. In these formats MM is the month and mm the minutes, unlike the
    // tokens above.
    for (const QString& format :
         {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm")}) {
        const QDateTime moment = QDateTime::fromString(stored, format);
        if (moment.isValid())
            return DateTimeToStr(moment, fs);
    }
    const QDate day = QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? DateToStr(day, fs) : stored;
}

QDate StrToDate(const QString& text, const FormatSettings& fs, const QDate& today) {
    QDate date;
    if (!parseDate(text, date, fs, today))
        throw EConvertError(QLatin1Char('"') + text + QStringLiteral("\" is not a valid date"));
    return date;
}

bool TryStrToDate(const QString& text, QDate& date, const FormatSettings& fs, const QDate& today) {
    return parseDate(text, date, fs, today);
}

QString storedDateTime(const QDateTime& moment) {
    // Milliseconds are dropped. This is the first layout storedDateShown tries, so what is written
    // here can be read there.
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
