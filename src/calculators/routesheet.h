#pragma once

#include <QWidget>

class AppContext;
class QLineEdit;

// The Route Calculator sheet (calc7) of the Calculator page: a journey off
// and on the highway with rests, its time, fuel, fill-ups and cost.
class RouteSheet : public QWidget {
    Q_OBJECT
public:
    explicit RouteSheet(AppContext& app, QWidget* parent = nullptr);

public slots:
    void btnCalcRouteClick();

private:
    QLineEdit* edit(const char* name) const;
    void calculate();
    // Marks the edit the plan cannot take and tells the user so
    // ("Value can not be zero!"); no result is shown.
    void refuse(const char* name);
    void clearResults();
    void setMarked(const char* name, bool marked);

    AppContext& app_;
};
