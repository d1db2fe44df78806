#pragma once

#include "data/changelamp.h"

#include <QTimer>
#include <QWidget>

class ErrorReport;
class Tdbmodule;

// The status bar's change lamp `dbstatus`: a small circle, grey until the
// first tick of its timer `Timer1` (every 5000 ms once started), then green
// or red as ChangeLamp decides. A tick that finds the shared file locked by
// another workstation, or its disk failing, passes quietly; one that fails
// otherwise stops the timer for good and is reported.
class ChangeLampWidget : public QWidget {
    Q_OBJECT
public:
    ChangeLampWidget(Tdbmodule& db, ErrorReport& report, QWidget* parent = nullptr);

    void start();
    ChangeLamp::Colour colour() const { return lamp_.colour(); }
    QTimer& timer() { return timer_; }
    QSize sizeHint() const override { return {16, 16}; }

public slots:
    void Timer1Timer();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tdbmodule& db_;
    ErrorReport& report_;
    ChangeLamp lamp_;
    QTimer timer_;
};
