#pragma once

#include "base/odometer.h"

#include <QWidget>

class QLabel;
class QLineEdit;
struct WorkingVehicle;

// The Main page's odometer box: the covered distance, the first odometer
// with its source and the last odometer with its source, all read-only; in
// the window it shows the session's working vehicle, whose last odometer the
// saves compare their odometer values with. The two source labels show
// "..." until something fills them.
class OdometerBox : public QWidget {
    Q_OBJECT
public:
    explicit OdometerBox(QWidget* parent = nullptr);

    QLineEdit* covereddistance = nullptr;
    QLineEdit* firstodometer = nullptr;
    QLabel* firstodosource = nullptr;
    QLineEdit* odometer = nullptr;
    QLabel* actualodosource = nullptr;

    // What the five controls show now.
    odoregister::BoxTexts texts() const;

    // The box shows the working vehicle's texts from now on: a change of
    // them (WorkingVehicle::showBox: a pick, the fill-up summary, a
    // registered reading, the summary of the readings) shows at once. The
    // box only shows them; it writes nothing.
    void follow(WorkingVehicle& working);

private:
    void display(const odoregister::BoxTexts& shown);

    WorkingVehicle* working_ = nullptr;
};
