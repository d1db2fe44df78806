#pragma once

#include <QChar>
#include <QString>

class QLocale;

// How dates, times and numbers are turned into text and back. One value of
// this type is in force for the whole program; it starts from the system's
// formats and may be replaced from the settings file at start-up.
//
// Date and time formats use the Pascal tokens (see dateformat.h); "/" and ":"
// in a format stand for DateSeparator and TimeSeparator.
struct FormatSettings {
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
    // Two-digit years are read as the year nearest to the current one within
    // this many years back (the rest go forward).
    int TwoDigitYearCenturyWindow = 50;

    bool operator==(const FormatSettings&) const = default;
};

// The formats of the operating system's locale, expressed as Pascal tokens.
FormatSettings systemFormatSettings();

// The formats of the given locale, expressed as Pascal tokens. The separator
// of a format is written as "/" or ":" in it. A short date format that does
// not consist of day, month and year numbers (month names, as in the C
// locale) is replaced by the default "dd/mm/yyyy".
FormatSettings formatSettingsFromLocale(const QLocale& locale);
