#pragma once

// The tests write their numbers as an English desktop does; these give them
// as the desktop in force writes them, so that a test runs alike on a German
// desktop (decimal comma).

#include "core/dateformat.h"
#include "core/formatsettings.h"

#include <QDate>
#include <QString>

// `text` as this desktop writes it: where the decimal separator is a comma,
// a point between two digits is a comma and a comma between two digits a
// point (a slip of the separator stays a slip, "1234.5" reads "1234,5").
// Other points and commas, such as a sentence's full stop, stay.
inline QString onThisDesktop(QString text, const FormatSettings& fs) {
    if (fs.DecimalSeparator != QLatin1Char(','))
        return text;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        if (!text[i - 1].isDigit() || !text[i + 1].isDigit())
            continue;
        if (text[i] == QLatin1Char('.'))
            text[i] = QLatin1Char(',');
        else if (text[i] == QLatin1Char(','))
            text[i] = QLatin1Char('.');
    }
    return text;
}

// A day as this desktop writes it (a German desktop's "05.03.26").
inline QString shownDate(int year, int month, int day, const FormatSettings& fs) {
    return DateToStr(QDate(year, month, day), fs);
}
