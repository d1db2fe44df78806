#pragma once

#include <QObject>

class AppContext;
class QWidget;

// The reminder area of the Main page: the reminder tab ts1 of the page's
// right-hand page control (the vehicle's reminders and due items) and the
// five gauges at the bottom of the page.
class ReminderArea : public QObject {
    Q_OBJECT
public:
    // Builds the controls on `reminderTab` (ts1) and `gaugeRow`.
    ReminderArea(AppContext& app, QWidget& reminderTab, QWidget& gaugeRow);

    // Rebuilds the list and the gauges for `vehicle` (IDNAME; empty when no
    // vehicle is picked).
    void ShowMainReminder(const QString& vehicle);

private:
    AppContext& app_;
};
