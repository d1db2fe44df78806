#pragma once

// The main window as a record page sees it, for page tests: the Main page's
// vehicle, site and odometer as the test sets them, and a record of the
// odometer readings, CalcOdo runs and Home clicks the page asks for.

#include "ui/recordpage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class FakeShell : public PageShell {
public:
    struct Reading {
        QString vehicle, value, source;
        bool operator==(const Reading&) const = default;
    };

    QString currentVehicle() const override { return vehicle; }
    QString currentSite() const override { return site; }
    QString currentOdometer() const override { return odometer; }
    void OdoReading(const QString& vehicleId, double value, const QString& source) override {
        if (onReading)
            onReading(vehicleId, value, source);
        const QString text = QString::number(value, 'g', 15);
        readings.push_back({vehicleId, text, source});
        if (readingRaisesOdometer)
            odometer = text;
    }
    void CalcOdo() override { ++calcOdo; }
    void showMainPage() override { ++mainPageShown; }

    // The readings as "vehicle/value/source".
    QStringList readingTexts() const {
        QStringList texts;
        for (const Reading& r : readings)
            texts << r.vehicle + QLatin1Char('/') + r.value + QLatin1Char('/') + r.source;
        return texts;
    }

    QString vehicle, site, odometer;
    // A registered reading shows as the current odometer, as in the window.
    bool readingRaisesOdometer = false;
    // Runs for each reading before it is recorded (a test writes it, say).
    std::function<void(const QString&, double, const QString&)> onReading;
    std::vector<Reading> readings;
    int calcOdo = 0;
    int mainPageShown = 0;
};
