#pragma once

#include <QString>

#include <vector>

namespace fleet {

// Days since 1970-01-01 from a civil date and back (proleptic Gregorian).
constexpr int daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

Civil civilFromDays(int days);

// The stored texts of dates, each made once.
class DateTexts {
public:
    // 'YYYY-MM-DD'; days before 1950 throw EConvertError.
    QString date(int day);
    // 'YYYY-MM-DD HH:MM:SS', `second` counted from midnight.
    QString stamp(int day, int second);

private:
    static constexpr int kFirst = daysFromCivil(1950, 1, 1);
    std::vector<QString> texts_;
};

} // namespace fleet
