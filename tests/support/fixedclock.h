#pragma once

#include "core/clock.h"

// A clock that stands still at the moment a test gives it.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime moment = QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)))
        : moment_(std::move(moment)) {}
    QDateTime now() const override { return moment_; }
    void set(const QDateTime& moment) { moment_ = moment; }

private:
    QDateTime moment_;
};
