#pragma once

#include "core/formatsettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Date and time <-> text with Pascal format tokens. Tokens are matched without
// regard to case:
//   d dd ddd dddd   day, two-digit day, short and long day name
//   ddddd           the short date format
//   m mm mmm mmmm   month, two-digit month, short and long month name;
//                   m/mm right after an hour token mean minutes
//   yy yyyy         two- and four-digit year
//   h hh            hour (0-23, or 1-12 with an am/pm token)
//   n nn            minutes
//   s ss            seconds
//   z zzz           milliseconds
//   t tt            short and long time format (tt = fs.LongTimeFormat)
//   am/pm a/p ampm  12-hour clock marker
//   c               short date, then the long time unless it is midnight
//   /  :            fs.DateSeparator and fs.TimeSeparator
//   '...' "..."     literal text
QString FormatDateTime(const QString& format, const QDateTime& value, const FormatSettings& fs);
QString FormatDateTime(const QString& format, const QDate& value, const FormatSettings& fs);

// A moment as DATETIME columns store it: 'YYYY-MM-DD HH:MM:SS'.
QString storedDateTime(const QDateTime& moment);

// Date in fs.ShortDateFormat; date and time as the "c" token writes it.
QString DateToStr(const QDate& date, const FormatSettings& fs);
QString TimeToStr(const QTime& time, const FormatSettings& fs);
QString DateTimeToStr(const QDateTime& value, const FormatSettings& fs);
// A day or a moment as the database stores it ('YYYY-MM-DD', with ' HH:MM'
// or ' HH:MM:SS') in the program's format; any other text as it is.
QString storedDateShown(const QString& stored, const FormatSettings& fs);

// Reads a date written in the order of fs.ShortDateFormat with
// fs.DateSeparator between day, month and year. A missing year means the
// current year; a one- or two-digit year is placed by
// fs.TwoDigitYearCenturyWindow around `today`'s year. Throws EConvertError
// ("\"31/02/2024\" is not a valid date") on bad input.
QDate StrToDate(const QString& text, const FormatSettings& fs,
                const QDate& today = QDate::currentDate());
bool TryStrToDate(const QString& text, QDate& date, const FormatSettings& fs,
                  const QDate& today = QDate::currentDate());
