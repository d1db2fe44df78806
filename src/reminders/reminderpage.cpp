#include "reminders/reminderpage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/settingskeys.h"
#include "core/numberformat.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "reminders/duetable.h"
#include "reminders/reminders.h"
#include "ui/recordpage.h"
#include "ui/widgets/named.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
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
    remindertable = named<QTableWidget>(this, "remindertable");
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

template <typename W> W* ReminderPage::inWindow(const char* name) const {
    return window()->findChild<W*>(QString::fromLatin1(name));
}

void ReminderPage::btnReminderRefreshClick() {
    Hourglass hourglass;
    guarded(app_.report, "btnReminderRefreshClick", [this] { runScan(); });
}

void ReminderPage::runScan() {
    rows_.clear();
    duetable::fill(*remindertable, rows_);
    for (const char* alarm : {"alarm", "alarm1"}) {
        if (auto* button = inWindow<QWidget>(alarm))
            button->hide();
    }

    reminderscan::Input in;
    in.today = app_.clock().today();
    in.marginDays = app_.ini.getInt(keys::DefaultReminderDay);
    in.marginOdometer = app_.ini.getInt(keys::DefaultReminderOdometer);
    in.mainVehicle = app_.session.working.vehicle;
    in.serviceCostTotal = serviceCostTotal();
    const reminderscan::Result result =
        reminderscan::scan(app_.db.connection(), app_.texts, app_.formats, in);
    rows_ = result.rows;

    lbactivecars->clear();
    lbactivecars->addItems(reminderscan::activeVehicles(app_.db.connection()));
    duetable::fill(*remindertable, rows_);
    if (result.alarm) {
        for (const char* alarm : {"alarm", "alarm1"}) {
            if (auto* button = inWindow<QWidget>(alarm))
                button->show();
        }
    }
    // Without a vehicle the Main page lists nothing (not the items of no
    // vehicle).
    if (auto* mainList = inWindow<QTableWidget>("remindertable1"))
        duetable::fill(*mainList, in.mainVehicle.isEmpty()
                                      ? std::vector<reminderscan::Row>{}
                                      : reminderscan::rowsOfVehicle(rows_, in.mainVehicle));
    btnShowReminder->setEnabled(true);
}

std::optional<double> ReminderPage::serviceCostTotal() const {
    auto* total = inWindow<QWidget>("s5");
    if (!total)
        return std::nullopt;
    const QString text = total->property("text").toString().trimmed();
    double value = 0;
    if (text.isEmpty() || !TryStrToFloat(text, value, app_.formats))
        return std::nullopt;
    return value;
}

void ReminderPage::btnShowReminderClick() {
    guarded(app_.report, "btnShowReminderClick", [this] {
        duetable::fill(*remindertable,
                       reminderscan::rowsOfVehicle(rows_, app_.session.working.vehicle));
    });
}

void ReminderPage::UpdateReminder() {
    guarded(app_.report, "UpdateReminder", [this] {
        Connection& connection = app_.db.connection();
        const QDate today = app_.clock().today();
        // Nothing it reads changed since the last run: it would change nothing.
        if (lastRecompute_.holds(connection, today))
            return;
        reminders::UpdateReminder(connection, today);
        lastRecompute_.note(connection, today);
    });
}
