/*
 * Checks dates and times going to text and back under a FormatSettings, which holds the formats
 * and their separators. FormatDateTime writes any format it is given, while DateToStr, TimeToStr
 * and DateTimeToStr take theirs from the settings. StrToDate and TryStrToDate read a day back, one
 * throwing on bad text and the other returning false. formatSettingsFromLocale fills the settings
 * from Qt, and its results are run through both directions. The day that counts as today is passed
 * in, so no outcome depends on when the tests run.
 */
#include <gtest/gtest.h>

#include "core/dateformat.h"
#include "core/exceptions.h"

#include <QLocale>
#include <QTimeZone>

#include <ostream>
#include <vector>

// Has to stay in the global namespace, where QString lives: GoogleTest finds a PrintTo by
// argument-dependent lookup, which would not look into the unnamed namespace below. Without it a
// failed comparison would not show the text in readable form.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The formats as the settings file writes them by default.
FormatSettings settingsFile(QChar dateSeparator = QLatin1Char('/'),
                            QChar timeSeparator = QLatin1Char(':')) {
    // A slash and a colon in a format stand for the two separators, so a test can change the
    // separator and leave the formats alone.
    FormatSettings fs;
    fs.ShortDateFormat = QStringLiteral("DD/MM/YYYY");
    fs.LongTimeFormat = QStringLiteral("hh:mm:ss");
    fs.DateSeparator = dateSeparator;
    fs.TimeSeparator = timeSeparator;
    return fs;
}

// A Thursday morning.
const QDateTime kMoment(QDate(2026, 3, 5), QTime(7, 8, 9, 12));

// The fields of kMoment all differ (day 5, month 3, 7:08:09 and 12 ms), so a token that picks the
// wrong field shows in the text.
TEST(FormatDateTime, WritesEveryToken) {
    struct Case {
        const char* format;
        char dateSeparator;
        char timeSeparator;
        const char* expected;
    };
    // In "hh:mm" the m field is the minute, but in "hh mm" it is the month, giving 07:08 against
    // 07 03; n is the minute in either place. A slash is replaced by the date separator and a
    // hyphen is not: with a dot set, DD/MM/YYYY gives 05.03.2026 while yyyy-mm-dd keeps its
    // hyphens. Quoted text is copied without its quotes, and a letter that is no token, such as x,
    // is copied too. An empty format works like "c".
    const std::vector<Case> cases = {
        // The settings file's formats; "mm" after "hh" is minutes.
        {"DD/MM/YYYY hh:mm:ss", '/', ':', "05/03/2026 07:08:09"},
        {"DD/MM/YYYY", '.', ':', "05.03.2026"},
        {"DD/MM/YYYY", '-', ':', "05-03-2026"},
        {"YYYY/M/D", '/', ':', "2026/3/5"},
        {"D/M/YY", '/', ':', "5/3/26"},
        {"MM/DD/YY", '/', ':', "03/05/26"},
        {"yyyy-mm-dd", '.', ':', "2026-03-05"},
        {"YYYY\"-\"MM\"-\"DD hh\":\"nn\":\"ss", '.', '.', "2026-03-05 07:08:09"},
        {"dd/MM/yyyy HH:NN", '/', ':', "05/03/2026 07:08"},
        // Time fields.
        {"h:n:s.z", '/', ':', "7:8:9.12"},
        {"hh:nn:ss.zzz", '/', ':', "07:08:09.012"},
        {"hh:mm", '/', '.', "07.08"},
        {"hh:m", '/', ':', "07:8"},
        {"mm/dd hh:mm", '/', ':', "03/05 07:08"},
        {"hh mm", '/', ':', "07 03"},
        // Names.
        {"d mmm yyyy", '/', ':', "5 Mar 2026"},
        {"dddd, d mmmm yyyy", '/', ':', "Thursday, 5 March 2026"},
        {"ddd", '/', ':', "Thu"},
        // Formats from the settings.
        {"ddddd", '/', ':', "05/03/2026"},
        {"ddddd", '.', ':', "05.03.2026"},
        {"t", '/', ':', "07:08"},
        {"tt", '/', '.', "07.08.09"},
        {"c", '/', ':', "05/03/2026 07:08:09"},
        {"", '/', ':', "05/03/2026 07:08:09"},
        // Literal text.
        {"'at' hh", '/', ':', "at 07"},
        {"\"d\"d", '/', ':', "d5"},
        {"yyyy 'w' x", '/', ':', "2026 w x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const FormatSettings fs =
            settingsFile(QLatin1Char(c.dateSeparator), QLatin1Char(c.timeSeparator));
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), kMoment, fs),
                  QString::fromUtf8(c.expected));
    }
}

TEST(FormatDateTime, TwelveHourClock) {
    struct Case {
        const char* format;
        QTime time;
        const char* expected;
    };
    // The marker changes an hour that stands before it: h alone would give 19, but with am/pm
    // behind it gives 7. Hour 0 becomes 12 am and hour 12 stays 12 pm. The marker's own case is
    // kept, except that ampm gives PM here. Inside quotes it is plain text, so the hour stays on
    // the 24-hour clock.
    const std::vector<Case> cases = {
        {"h:nn am/pm", QTime(19, 8), "7:08 pm"},  {"hh:nn AM/PM", QTime(19, 8), "07:08 PM"},
        {"h:nn am/pm", QTime(0, 30), "12:30 am"}, {"h am/pm", QTime(12, 0), "12 pm"},
        {"h a/p", QTime(19, 0), "7 p"},           {"h A/P", QTime(7, 0), "7 A"},
        {"hh ampm", QTime(19, 0), "07 PM"},       {"hh", QTime(19, 0), "19"},
        {"'am/pm' hh", QTime(19, 0), "am/pm 19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), QDateTime(QDate(2026, 3, 5), c.time),
                                 settingsFile()),
                  QString::fromUtf8(c.expected));
    }
}

TEST(FormatDateTime, ShortcutsUseTheSettings) {
    const FormatSettings fs = settingsFile();
    const QDate day(2026, 3, 5);
    EXPECT_EQ(DateToStr(day, fs), QStringLiteral("05/03/2026"));
    EXPECT_EQ(DateToStr(day, settingsFile(QLatin1Char('.'))), QStringLiteral("05.03.2026"));
    EXPECT_EQ(TimeToStr(QTime(7, 8, 9), fs), QStringLiteral("07:08:09"));
    EXPECT_EQ(TimeToStr(QTime(7, 8, 9), settingsFile(QLatin1Char('/'), QLatin1Char('.'))),
              QStringLiteral("07.08.09"));
    EXPECT_EQ(DateTimeToStr(kMoment, fs), QStringLiteral("05/03/2026 07:08:09"));

    // The time is left out at exactly midnight; milliseconds do not count.
    EXPECT_EQ(DateTimeToStr(QDateTime(day, QTime(0, 0)), fs), QStringLiteral("05/03/2026"));
    EXPECT_EQ(DateTimeToStr(QDateTime(day, QTime(0, 0, 0, 500)), fs), QStringLiteral("05/03/2026"));
    EXPECT_EQ(DateTimeToStr(QDateTime(day, QTime(0, 0, 1)), fs),
              QStringLiteral("05/03/2026 00:00:01"));
    // A bare day passed to "c" comes out like midnight, without a time part.
    EXPECT_EQ(FormatDateTime(QStringLiteral("c"), day, fs), QStringLiteral("05/03/2026"));

    // An empty format in the settings stands for the built-in one.
    FormatSettings empty = fs;
    empty.ShortDateFormat.clear();
    empty.LongTimeFormat.clear();
    EXPECT_EQ(DateTimeToStr(kMoment, empty), QStringLiteral("05/03/2026 07:08:09"));

    // No value, no text.
    EXPECT_EQ(DateToStr(QDate(), fs), QString());
    // A default QTime is null, which is not the same as midnight, so it gives no text instead of
    // 00:00:00.
    EXPECT_EQ(TimeToStr(QTime(), fs), QString());
    EXPECT_EQ(DateTimeToStr(QDateTime(), fs), QString());
}

// What lists and chart axes show of a stored text: days and moments in the
// program's format, anything else as stored.
TEST(FormatDateTime, StoredDaysAndMomentsShowInTheProgramsFormat) {
    // With a dot as the separator a converted day looks different from its stored form, so a text
    // left alone can be told from one that was read and written again.
    const FormatSettings fs = settingsFile(QLatin1Char('.'));
    // Only a whole, existing day is converted. Missing seconds are filled in as 00, and a time of
    // midnight drops out as it does in DateTimeToStr.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"2026-12-20", "20.12.2026"},
        {"2026-12-20 07:08:09", "20.12.2026 07:08:09"},
        {"2026-12-20 07:08", "20.12.2026 07:08:00"},
        {"2026-12-20 00:00:00", "20.12.2026"},
        {"2026-02-30", "2026-02-30"}, // no such day
        {"2026-12", "2026-12"},       // a month of a period
        {"2026", "2026"},
        {"Fuel", "Fuel"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(storedDateShown(QString::fromLatin1(c.stored), fs), QString::fromLatin1(c.shown));
    }
}

// Stands in for the clock: it supplies a month or year the text leaves out and is the point the
// century window is counted from.
const QDate kToday(2026, 6, 15);

TEST(StrToDate, ReadsInTheOrderOfTheShortDateFormat) {
    struct Case {
        const char* text;
        const char* format;
        char separator;
        QDate expected;
    };
    // The format sets the order of the fields, not their width, so 5/3/2026 fits DD/MM/YYYY.
    // Blanks around the numbers and one separator at the end are accepted. The default window
    // opens at 2026 - 50 = 1976: 76 is read as 1976, while 75 would fall before it and moves on to
    // 2075. Four digits are taken as they stand, so 0026 is the year 26.
    const std::vector<Case> cases = {
        {"05/03/2026", "DD/MM/YYYY", '/', QDate(2026, 3, 5)},
        {"5/3/2026", "DD/MM/YYYY", '/', QDate(2026, 3, 5)},
        {" 05 / 03 / 2026 ", "DD/MM/YYYY", '/', QDate(2026, 3, 5)},
        {"05.03.2026", "DD/MM/YYYY", '.', QDate(2026, 3, 5)},
        {"5.3.2026.", "d/m/yyyy", '.', QDate(2026, 3, 5)},
        {"05-03-2026", "dd/mm/yyyy", '-', QDate(2026, 3, 5)},
        {"03/05/2026", "MM/DD/YYYY", '/', QDate(2026, 3, 5)},
        {"2026/03/05", "YYYY/MM/DD", '/', QDate(2026, 3, 5)},
        {"2026-3-5", "yyyy/m/d", '-', QDate(2026, 3, 5)},
        {"29/02/2024", "DD/MM/YYYY", '/', QDate(2024, 2, 29)},
        // Day and month only: this year; a day alone: this month.
        {"5/3", "DD/MM/YYYY", '/', QDate(2026, 3, 5)},
        {"3/5", "MM/DD/YYYY", '/', QDate(2026, 3, 5)},
        {"7", "DD/MM/YYYY", '/', QDate(2026, 6, 7)},
        // Two-digit years within 50 years back from 2026.
        {"5/3/26", "DD/MM/YYYY", '/', QDate(2026, 3, 5)},
        {"5/3/76", "DD/MM/YYYY", '/', QDate(1976, 3, 5)},
        {"5/3/99", "DD/MM/YYYY", '/', QDate(1999, 3, 5)},
        {"5/3/00", "DD/MM/YYYY", '/', QDate(2000, 3, 5)},
        {"5/3/75", "DD/MM/YYYY", '/', QDate(2075, 3, 5)},
        {"26/3/5", "YY/MM/DD", '/', QDate(2026, 3, 5)},
        {"5/3/0026", "DD/MM/YYYY", '/', QDate(26, 3, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " as " << c.format);
        FormatSettings fs = settingsFile(QLatin1Char(c.separator));
        fs.ShortDateFormat = QString::fromUtf8(c.format);
        EXPECT_EQ(StrToDate(QString::fromUtf8(c.text), fs, kToday), c.expected);
        QDate date;
        // Both forms must agree on the same text, or a field checked with one could fail in the
        // other.
        EXPECT_TRUE(TryStrToDate(QString::fromUtf8(c.text), date, fs, kToday));
        EXPECT_EQ(date, c.expected);
    }
}

// Any blank as the separator, as some locales have a no-break space: what
// DateToStr writes reads back.
TEST(StrToDate, BlankSeparatorsReadBack) {
    const QDate date(2026, 3, 5);
    // A reader that removed all blanks before splitting would join these dates into one number, so
    // a blank has to be able to end a field.
    for (const char16_t separator : {u' ', u'\t', u'\u00a0', u'\u2000', u'\u3000'}) {
        SCOPED_TRACE(testing::Message() << "separator U+" << std::hex << int(separator));
        FormatSettings fs = settingsFile(QChar(separator));
        fs.ShortDateFormat = QStringLiteral("d/m/yyyy");
        const QString written = DateToStr(date, fs);
        EXPECT_EQ(written, QStringLiteral("5") + QChar(separator) + QStringLiteral("3") +
                               QChar(separator) + QStringLiteral("2026"));
        QDate read;
        EXPECT_TRUE(TryStrToDate(written, read, fs, kToday));
        EXPECT_EQ(read, date);
        // Plain spaces are read whichever blank is set, and two in a row count as one separator.
        // With a slash, a doubled separator leaves a field empty and is refused.
        EXPECT_EQ(StrToDate(QStringLiteral(" 5  3 2026 "), fs, kToday), date);
    }
}

TEST(StrToDate, CenturyWindow) {
    struct Case {
        int window;
        const char* text;
        QDate expected;
    };
    // A window of 80 opens at 2026 - 80 = 1946, so 46 is 1946 and 45 becomes 2045. Zero is a case
    // of its own and keeps to the current century: 00 is 2000, although that lies before 2026.
    const std::vector<Case> cases = {
        {0, "5/3/99", QDate(2099, 3, 5)},
        {0, "5/3/00", QDate(2000, 3, 5)},
        {80, "5/3/46", QDate(1946, 3, 5)},
        {80, "5/3/45", QDate(2045, 3, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " with window " << c.window);
        FormatSettings fs = settingsFile();
        fs.TwoDigitYearCenturyWindow = c.window;
        EXPECT_EQ(StrToDate(QString::fromUtf8(c.text), fs, kToday), c.expected);
    }
}

TEST(StrToDate, RejectsInvalidDates) {
    struct Case {
        const char* text;
        char separator;
    };
    // Nothing is repaired: 05/13/2026 is not read as month first, a day past the end of its month
    // does not roll over, and the separator must be the one in the settings. A field too many, an
    // empty field, a year of five digits or a time after the date also makes the text invalid.
    const std::vector<Case> cases = {
        {"", '/'},
        {"   ", '/'},
        {"31/02/2024", '/'},
        {"29/02/2023", '/'},
        {"05/13/2026", '/'},
        {"00/03/2026", '/'},
        {"05/00/2026", '/'},
        {"ab/cd/efgh", '/'},
        {"05/03/2026x", '/'},
        {"05.03.2026", '/'},
        {"05/03/2026", '.'},
        {"05/03/2026/01", '/'},
        {"5//2026", '/'},
        {"/03/2026", '/'},
        {"05/03/20266", '/'},
        {"05/03/0000", '/'},
        {"05/03/2026 12:00", '/'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FormatSettings fs = settingsFile(QLatin1Char(c.separator));
        const QString text = QString::fromUtf8(c.text);
        EXPECT_THROW(StrToDate(text, fs, kToday), EConvertError);
        QDate date(2000, 1, 1);
        EXPECT_FALSE(TryStrToDate(text, date, fs, kToday));
    }

    // EXPECT_THROW cannot look at the message, hence the try block. FAIL leaves the test at once
    // when nothing is thrown.
    try {
        StrToDate(QStringLiteral("31/02/2024"), settingsFile(), kToday);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"31/02/2024\" is not a valid date"));
    }
}

TEST(FormatSettingsFromLocale, TranslatesQtFormats) {
    struct Case {
        QLocale locale;
        const char* shortDate;
        char dateSeparator;
        const char* longTime;
        char timeSeparator;
        char decimal;
        char thousand;
    };
    // The separators move out of the format: a German date, dd.MM.yy in Qt, becomes dd/mm/yy with
    // a dot in DateSeparator. Minutes come out as nn, which cannot be taken for the month, and the
    // time zone of Qt's long format is left out.
    const std::vector<Case> cases = {
        // The C locale writes month names; the numeric default stands in.
        {QLocale::c(), "dd/mm/yyyy", '/', "hh:nn:ss", ':', '.', ','},
        {QLocale(QLocale::English, QLocale::UnitedStates), "m/d/yy", '/', "h:nn:ss AM/PM", ':', '.',
         ','},
        {QLocale(QLocale::German, QLocale::Germany), "dd/mm/yy", '.', "hh:nn:ss", ':', ',', '.'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        const FormatSettings fs = formatSettingsFromLocale(c.locale);
        EXPECT_EQ(fs.ShortDateFormat, QString::fromUtf8(c.shortDate));
        EXPECT_EQ(fs.DateSeparator, QLatin1Char(c.dateSeparator));
        EXPECT_EQ(fs.LongTimeFormat, QString::fromUtf8(c.longTime));
        EXPECT_EQ(fs.TimeSeparator, QLatin1Char(c.timeSeparator));
        EXPECT_EQ(fs.DecimalSeparator, QLatin1Char(c.decimal));
        EXPECT_EQ(fs.ThousandSeparator, QLatin1Char(c.thousand));
    }
}

// Whatever a locale's formats look like, the translated ones write what Qt
// writes (less the time zone) and read back what they write.
TEST(FormatSettingsFromLocale, WritesAsTheLocaleDoes) {
    const QDate day(2026, 3, 5);
    // An evening hour shows whether a 12-hour format keeps its marker, and the single-digit minute
    // and second show whether zeros are padded.
    const QTime time(19, 8, 9);
    const std::vector<QLocale> locales = {
        QLocale(QLocale::English, QLocale::UnitedKingdom),
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::French, QLocale::Canada),
        QLocale(QLocale::Swedish, QLocale::Sweden),
        QLocale(QLocale::Czech, QLocale::CzechRepublic),
        QLocale(QLocale::Hungarian, QLocale::Hungary),
        QLocale(QLocale::Chinese, QLocale::China),
        QLocale(QLocale::Bulgarian, QLocale::Bulgaria),
    };
    for (const QLocale& locale : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        const FormatSettings fs = formatSettingsFromLocale(locale);
        EXPECT_EQ(DateToStr(day, fs), locale.toString(day, QLocale::ShortFormat));
        // The long format names a time zone, so the moment is given in UTC, a known word that can
        // be cut out. Trimming then removes the blank left beside it. The cut is made on a copy
        // because remove changes the string in place.
        const QString qtTime = locale.toString(QDateTime(day, time, QTimeZone::utc()),
                                               locale.timeFormat(QLocale::LongFormat));
        EXPECT_EQ(TimeToStr(time, fs), QString(qtTime).remove(QStringLiteral("UTC")).trimmed());
        // Bulgarian is left out of the reading back only; what it writes has been compared above.
        if (locale.language() != QLocale::Bulgarian) { // the year carries a suffix there
            // The same day also serves as today, so a year written as 26 falls inside the century
            // window and returns as 2026.
            EXPECT_EQ(StrToDate(DateToStr(day, fs), fs, day), day);
        }
    }
}

} // namespace
