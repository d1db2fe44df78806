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

    // What the five controls show now, and showing new texts (the fill-up
    // summary).
    odoregister::BoxTexts texts() const;
    void apply(const odoregister::BoxTexts& shown);

    // The box shows the working vehicle's texts from now on: what it is
    // given to show is the working vehicle's box, and a change made to that
    // below the window (a registered reading, the summary of the readings)
    // shows at once.
    void follow(WorkingVehicle& working);

private:
    void display(const odoregister::BoxTexts& shown);

    WorkingVehicle* working_ = nullptr;
};
