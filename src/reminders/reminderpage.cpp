#include "reminders/reminderpage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "reminders/duelist.h"
#include "reminders/duetable.h"
#include "ui/recordpage.h"
#include "ui/statementwatch.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The hourglass while the scan runs.
class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

} // namespace

ReminderPage::ReminderPage(AppContext& app, PageShell& shell, QWidget* parent)
    : QWidget(parent), app_(app), shell_(shell) {
    setObjectName(QStringLiteral("tab18"));
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    column->addLayout(bar);
    btnReminderRefresh = namedButton(this, "btnReminderRefresh", "Refresh");
    btnShowReminder = namedButton(this, "btnShowReminder", "Show only active vehicle");
    btnShowReminder->setEnabled(false);
    bar->addWidget(btnReminderRefresh);
    bar->addWidget(btnShowReminder);
    btnReminderEmail = namedButton(this, "btnReminderEmail", "Send Reminders via Email");
    bar->addWidget(btnReminderEmail);
    bar->addStretch();
    bar->addWidget(namedButton(this, "btnHome29", "Main"));

    lbactivecars = named<QListWidget>(this, "lbactivecars");
    lbactivecars->hide();
    remindertable = named<GridView>(this, "remindertable");
    duetable::setUp(*remindertable, app_.formats, [this] {
        return duetable::IconInputs{app_.clock().today(), app_.session.working.odometer()};
    });
    column->addWidget(remindertable, 1);

    connect(btnReminderRefresh, &QPushButton::clicked, this,
            &ReminderPage::btnReminderRefreshClick);
    connect(btnShowReminder, &QPushButton::clicked, this, &ReminderPage::btnShowReminderClick);
    connect(btnReminderEmail, &QPushButton::clicked, this,
            [this] { shell_.btnReminderEmailClick(); });
}

void ReminderPage::btnReminderRefreshClick() {
    Hourglass hourglass;
    guarded(app_.report, "btnReminderRefreshClick", [this] {
        if (isVisible())
            listWhole();
        else
            listMainVehicle();
    });
}

void ReminderPage::bringUpToDate() {
    if (!behind_)
        return;
    Hourglass hourglass;
    guarded(app_.report, "btnReminderRefreshClick", [this] { listWhole(); });
}

void ReminderPage::scanOnOpen() {
    behind_ = true;
    if (isVisible())
        bringUpToDate();
}

void ReminderPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The last scan listed only the Main page's vehicle: the whole list is
    // read now that it is shown.
    bringUpToDate();
}

void ReminderPage::listMainVehicle() {
    behind_ = true;
    DueItems& due = app_.session.due;
    due.alarm = false;
    try {
        duelist::scanMainVehicle(app_);
    } catch (...) {
        due.notify();
        throw;
    }
}

// The scan runs under a statement watch: after a short while a progress
// window offers Cancel and the window is drawn meanwhile. The list is read
// once and shared by the grid and the session's due list (the e-mail's).
void ReminderPage::listWhole() {
    DueItems& due = app_.session.due;
    due.alarm = false;
    due.list.reset();
    try {
        reminderscan::Result result;
        QStringList vehicles;
        {
            Connection& db = app_.db.connection();
            StatementWatch watch(app_, db, window());
            result = reminderscan::scan(db, app_.texts, app_.formats, duelist::input(app_));
            vehicles = reminderscan::activeVehicles(db);
        }
        list_ = duelist::share(std::move(result.rows));
        behind_ = false;
        lbactivecars->clear();
        lbactivecars->addItems(vehicles);
        duetable::fill(*remindertable, list_);
        duelist::keepWhole(app_, list_, result.alarm);
    } catch (...) {
        // What the list showed is no longer known to be due; a cancelled
        // scan is read again when the page is next shown or refreshed.
        list_.reset();
        behind_ = true;
        duetable::fill(*remindertable, list_);
        due.notify();
        throw;
    }
    btnShowReminder->setEnabled(true);
}

void ReminderPage::btnShowReminderClick() {
    guarded(app_.report, "btnShowReminderClick", [this] {
        // The list the reminder e-mail sends narrows with it.
        DueItems& due = app_.session.due;
        due.list = duelist::share(
            reminderscan::rowsOfVehicle(list_ ? *list_ : DueList{}, app_.session.working.vehicle));
        duetable::fill(*remindertable, due.list);
    });
}
