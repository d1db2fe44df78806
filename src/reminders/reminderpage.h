#pragma once

#include "reminders/reminderscan.h"

#include <QWidget>

class AppContext;
class PageShell;
class QListWidget;
class QPushButton;
class GridView;

// The Reminder page (tab18): the due-item list of the whole database
// (remindertable), rebuilt by btnReminderRefresh; "Show only active
// vehicle" narrows it to the Main page's vehicle until the next scan. The
// scan also leaves the alarm and the Main page's vehicle's rows in the
// session (duelist), for the alarm signs and the Main page's list. While
// the page is not shown, a scan reads only what those show, and the whole
// list is read when the page is shown again. The list is read once and
// shared with the session, for the reminder e-mail; a long scan shows a
// progress window with Cancel, and a cancelled one leaves the list empty
// until the page is shown again or refreshed.
class ReminderPage : public QWidget {
    Q_OBJECT
public:
    ReminderPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    GridView* remindertable = nullptr;
    QListWidget* lbactivecars = nullptr;
    QPushButton* btnReminderRefresh = nullptr;
    QPushButton* btnShowReminder = nullptr;
    // Sends the listed items by e-mail (the window's reminder e-mail).
    QPushButton* btnReminderEmail = nullptr;

    // Opening the page: the whole list is read as the page is shown (at once
    // when it is shown already), the scan's only run on the way.
    void scanOnOpen();

public slots:
    void btnReminderRefreshClick();
    void btnShowReminderClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reads the whole list when the last scan read only the Main page's
    // vehicle's items.
    void bringUpToDate();
    void listWhole();
    void listMainVehicle();

    AppContext& app_;
    PageShell& shell_;
    // The rows of the last scan of the whole database, shared with the grid
    // and the session's due list.
    SharedDueList list_;
    // The list shows an older scan than the alarm and the Main page's rows.
    bool behind_ = false;
};
