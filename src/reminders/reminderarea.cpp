#include "reminders/reminderarea.h"

#include <QWidget>

ReminderArea::ReminderArea(AppContext& app, QWidget& reminderTab, QWidget& gaugeRow)
    : QObject(&reminderTab), app_(app) {
    (void)app_;
    (void)gaugeRow;
}

void ReminderArea::ShowMainReminder(const QString& vehicle) {
    (void)vehicle;
}
