#pragma once

#include <QDate>
#include <QDateTime>

// Today's date and the current time. Logic asks a Clock instead of the system,
// so tests can fix the day.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};
