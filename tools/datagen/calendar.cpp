/*
 * Turns day counts from 1970-01-01 into calendar dates and into their texts, keeping a date's text
 * once made, so that a repeated day costs a lookup.
 */
#include "calendar.h"

#include "core/exceptions.h"

#include <cstdio>

namespace fleet {

Civil civilFromDays(int days) {
    // Years are counted from 1 March, which puts the leap day last. Day 0 gives yoe 369, doy 306
    // and mp 10, so January, and the year moves up by one to 1970.
    const int z = days + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp + (mp < 10 ? 3 : -9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

QString DateTexts::date(int day) {
    if (day < kFirst)
        throw EConvertError(QStringLiteral("date before 1950"));
    const auto i = static_cast<std::size_t>(day - kFirst);
    // Days skipped by the growth stay empty until asked for.
    if (i >= texts_.size())
        texts_.resize(i + 1);
    if (texts_[i].isEmpty()) {
        const Civil c = civilFromDays(day);
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
        texts_[i] = QString::fromLatin1(text);
    }
    return texts_[i];
}

QString DateTexts::stamp(int day, int second) {
    char time[32];
    std::snprintf(time, sizeof time, " %02d:%02d:%02d", second / 3600, second / 60 % 60,
                  second % 60);
    return date(day) + QLatin1String(time);
}

} // namespace fleet
