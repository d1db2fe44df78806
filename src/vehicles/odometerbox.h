#pragma once

#include "vehicles/odometer.h"

#include <QWidget>

class AppContext;
class QLabel;
class QLineEdit;
struct FormatSettings;

// The Main page's odometer box: the covered distance, the first odometer
// with its source and the last odometer with its source, all read-only. The
// last odometer is also the current odometer the saves compare their
// odometer values with. The two source labels show "..." until something
// fills them.
class OdometerBox : public QWidget {
    Q_OBJECT
public:
    explicit OdometerBox(QWidget* parent = nullptr);

    QLineEdit* covereddistance = nullptr;
    QLineEdit* firstodometer = nullptr;
    QLabel* firstodosource = nullptr;
    QLineEdit* odometer = nullptr;
    QLabel* actualodosource = nullptr;

    // What the five controls show now, and showing a new summary (CalcOdo).
    odoregister::BoxTexts texts() const;
    void apply(const odoregister::BoxTexts& shown);

    // A reading was just registered (OdoReading): it is the last odometer,
    // with the bare source word beside it until the next summary adds the
    // prefix.
    void showReading(double value, const QString& source, const FormatSettings& fs);

    // The text of `odometer`; empty when nothing is known.
    QString currentOdometer() const;

    // What the window's OdoReading and CalcOdo do with the box. Errors pass
    // to the caller, which reports them under its own name.
    // Registers the reading of the vehicle and shows it; a reading the
    // register already holds (same day, value and source) leaves the box as
    // it is. True when a reading was stored.
    bool registerReading(AppContext& app, const QString& vehicle, double value,
                         const QString& source);
    // Shows the summary of the vehicle's readings.
    void recalculate(AppContext& app, const QString& vehicle);
};
