#include "ui/chartnumbers.h"

#include "core/formatsettings.h"

#include <QChart>
#include <QLocale>

void showProgramNumbers(QChart& chart, const FormatSettings& formats) {
    // The charts format through a locale: one whose decimal point is the
    // program's separator.
    QLocale numbers = formats.DecimalSeparator == QLatin1Char(',')
                          ? QLocale(QLocale::German, QLocale::Germany)
                          : QLocale::c();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    chart.setLocale(numbers);
    chart.setLocalizeNumbers(true);
}
