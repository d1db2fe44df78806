#pragma once

#include "reminders/reminders.h"
#include "reminders/reminderscan.h"

#include <QWidget>

class AppContext;
class PageShell;
class QListWidget;
class QPushButton;
class QTableWidget;

// The Reminder page (tab18): the due-item list of the whole database
// (remindertable), rebuilt by btnReminderRefresh; "Show only active
// vehicle" narrows it to the Main page's vehicle until the next scan. The
// scan also fills the Main page's remindertable1 with the vehicle's rows and
// shows or hides the alarm buttons (alarm, alarm1) of the window.
class ReminderPage : public QWidget {
    Q_OBJECT
public:
    ReminderPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    QTableWidget* remindertable = nullptr;
    QListWidget* lbactivecars = nullptr;
    QPushButton* btnReminderRefresh = nullptr;
    QPushButton* btnShowReminder = nullptr;
    // Sends the listed items by e-mail (the window's reminder e-mail).
    QPushButton* btnReminderEmail = nullptr;

    // The rows of the last scan.
    const std::vector<reminderscan::Row>& lastRows() const { return rows_; }

public slots:
    void btnReminderRefreshClick();
    void btnShowReminderClick();
    // Recomputes every reminder with today and each vehicle's odometer,
    // then reads the reminder lists again.
    void UpdateReminder();

private:
    void runScan();
    // The Main page's service-cost total (s5) as a number; none when empty.
    std::optional<double> serviceCostTotal() const;
    template <typename W> W* inWindow(const char* name) const;

    AppContext& app_;
    PageShell& shell_;
    std::vector<reminderscan::Row> rows_;
    reminders::LastRecompute lastRecompute_;
};
