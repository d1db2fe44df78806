#pragma once

#include <QObject>

class AppContext;
class QWidget;

// The "Quick Report" sub-page of the Main page: one chart about the current
// vehicle within a date range, and the rows of its last statement.
class QuickReport : public QObject {
    Q_OBJECT
public:
    // Builds the controls on `tab`.
    QuickReport(AppContext& app, QWidget& tab);

private:
    AppContext& app_;
};
