#pragma once

#include <QWidget>

class AppContext;
class PageShell;
class QChartView;
class QLabel;
class QPieSeries;

// The Fuel Content page (tab46): which fuel products the Main page's
// vehicle's tank holds now, estimated from its fill-ups from the first full
// tank on, drawn as a pie of percentages.
class TankContentPage : public QWidget {
    Q_OBJECT
public:
    TankContentPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    QLabel* notankdata = nullptr;
    QChartView* Chart5 = nullptr;
    QPieSeries* Chart5PieSeries1 = nullptr;

public slots:
    void btnRunFuelContentClick();

private:
    void run();

    AppContext& app_;
    PageShell& shell_;
};
