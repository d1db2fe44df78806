// What a user waits for in the real window, measured on the generated fleets
// of 20, 100 and 200 vehicles (1000 fill-ups, 250 services, 500 expenses and
// 2000 odometer readings each). The main window and its pages are built
// offscreen over a copy of the fleet, and each step runs the handlers a
// user's click runs, with the events it leaves for afterwards:
//
//   start-up      the window created and shown, its first show done (the
//                 database opened, the due-item scan), up to the login panel;
//   login         the login button with the stored site and vehicle brought
//                 back (their summaries, the reminders and the scan);
//   first pick    a vehicle row clicked on the Main page while no site is
//                 chosen (the vehicle's site is then chosen for it);
//   pick          a vehicle row clicked with its site chosen;
//   save          a new fill-up typed on the Fuel page and its Save button
//                 pressed (odometer reading, recomputation, summaries);
//   reminder page the ribbon's Reminder button (the due-item scan).
//
// Beside each, a bare anchor: the SQL of the same work stepped through with
// the bare engine (every row and column read), with the writes of a save in
// one transaction, on a copy of the fleet of its own. Printed as medians over three rounds in
// which the sizes take turns, the ratio to the anchor, and at the end the growth from 20 to 200
// vehicles. The goals are ratios (a save and a pick within
// 3x their anchor, and within 1.2x from 20 to 200 vehicles; start-up within 1.3x).
//
// Run: QT_QPA_PLATFORM=offscreen build/bin/rodavo_windowpath_bench
// (offscreen is the default here). Set RODAVO_BENCH_DB to keep the
// generated fleets beside that path for later runs (benchFleet()).

#include "app/loginpanel.h"
#include "app/mainpage.h"
#include "app/programservices.h"
#include "app/tmainfrm.h"
#include "app/workarea.h"
#include "barequeries.h"
#include "base/appcontext.h"
#include "base/dialogs.h"
#include "base/mainini.h"
#include "base/programfolder.h"
#include "base/settingskeys.h"
#include "benchdatabase.h"
#include "benchwindow.h"
#include "core/clock.h"
#include "core/exceptions.h"
#include "core/passwordhash.h"
#include "data/connection.h"
#include "data/schemaindexes.h"
#include "data/statement.h"
#include "reminders/reminderscan.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <sqlite3.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kStarts = 3;
constexpr int kRuns = 7;
// The sizes take turns, round after round, so that a while in which the
// machine is busier weighs on every size alike.
constexpr int kRounds = 3;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double msSince(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// What the window leaves for after a handler (deferred summaries, layouts).
void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// ---- the bare anchors --------------------------------------------------------

// The scan's SELECTs of every table, and each active vehicle's highest
// reading through the index.
std::int64_t bareScan(sqlite3* db) {
    std::int64_t b = 0;
    for (const QString& sql : reminderscan::statements()) {
        if (!sql.contains(QLatin1String("ODOREADING")))
            b += bareRead(db, sql.toUtf8().constData());
    }
    sqlite3_stmt* vehicles = nullptr;
    sqlite3_prepare_v2(db, "SELECT IDNAME FROM VEHICLE WHERE ACTIVE", -1, &vehicles, nullptr);
    while (sqlite3_step(vehicles) == SQLITE_ROW) {
        const QByteArray v(reinterpret_cast<const char*>(sqlite3_column_text(vehicles, 0)));
        b += bareRead(db,
                      "SELECT MAX(ODOMETER) FROM ODOREADING WHERE VEHICLEID=?1 AND "
                      "ODOMETER IS NOT NULL",
                      v);
    }
    sqlite3_finalize(vehicles);
    return b;
}

// The scan while the Reminder page is not shown (start-up, login, the Main
// page's Update button): the alarm, read source after source up to the
// first item due by `limit` (today and the margin, 'YYYY-MM-DD'), and the
// vehicle's own due items through the vehicle indexes.
std::int64_t bareAlarm(sqlite3* db, const QByteArray& limit) {
    std::int64_t b = 0;
    for (const QString& sql : reminderscan::statements()) {
        if (sql.contains(QLatin1String("PARTINVENTORY")))
            continue;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
        bool due = false;
        while (!due && sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                b += sqlite3_column_bytes(st, c);
                if (c >= 4 && text && std::strlen(text) >= 10 && text[4] == '-' &&
                    QByteArray(text, 10) <= limit)
                    due = true;
            }
        }
        sqlite3_finalize(st);
        if (due)
            break;
    }
    return b;
}

std::int64_t bareVehicleDueItems(sqlite3* db, const QByteArray& v) {
    std::int64_t b = 0;
    for (const QString& sql : reminderscan::vehicleStatements())
        b += bareRead(db, sql.toUtf8().constData(), v);
    return b;
}

QByteArray dueLimit() {
    return QDate::currentDate().addDays(15).toString(Qt::ISODate).toLatin1();
}

// The reminders of a pick: the vehicle's list and gauges, and its due items
// (the picks take turns between two vehicles, so each reads its own). The
// recomputation
// of every active reminder (with the highest reading of each vehicle that has
// odometer reminders) is not in it: the window runs it again only when a
// reminder, a vehicle or a reading was written, another workstation committed
// or the day changed since its last run, and none of that happens between the
// measured picks and logins.
std::int64_t bareReminders(sqlite3* db, const QByteArray& v) {
    std::int64_t b = bareRead(db, "SELECT * FROM REMINDER WHERE VEHICLEID=?1 AND ACTIVE", v);
    b += bareRead(
        db, "SELECT ID, NAME, STATUS FROM REMINDER WHERE VEHICLEID=?1 AND GAUGE IS NOT NULL", v);
    return b + bareVehicleDueItems(db, v);
}

QByteArray fuelType(sqlite3* db, const QByteArray& v, int which) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT FUELTYPE1, FUELTYPE2 FROM VEHICLE WHERE IDNAME=?1", -1, &st,
                       nullptr);
    sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    QByteArray type;
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, which))
        type = reinterpret_cast<const char*>(sqlite3_column_text(st, which));
    sqlite3_finalize(st);
    return type;
}

// Everything a pick shows of vehicle `v`.
std::int64_t barePick(sqlite3* db, const QByteArray& v) {
    return bareSummaries(db, v) + bareReminders(db, v) +
           bareFigures(db, v, fuelType(db, v, 0), fuelType(db, v, 1), true);
}

// A pick while no site is chosen: the vehicle's site chosen for it, the
// vehicle list narrowed to that site's vehicles, and the pick.
std::int64_t bareFirstPick(sqlite3* db, const QByteArray& v) {
    QByteArray site;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT SITE FROM VEHICLE WHERE IDNAME=?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        site = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return bareRead(db, "SELECT * FROM VEHICLE WHERE ACTIVE=1 AND SITE=?1", site) + barePick(db, v);
}

// The user's row and the password checked against its stored hash (the key
// derivation is most of a login's own work), the lists of the Main page, the
// vehicle brought back, and the scan.
std::int64_t bareLogin(sqlite3* db, const QByteArray& v) {
    std::int64_t b = bareRead(db, "SELECT * FROM USERS WHERE USERNAME=?1", "admin");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT PASSWORD FROM USERS WHERE USERNAME='admin'", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) {
        const QString stored =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        b += verifyPassword(stored, QString::fromLatin1(kBenchFleetPassword)).ok ? 1 : 0;
    }
    sqlite3_finalize(st);
    b += bareRead(db, "SELECT * FROM VEHICLE WHERE ACTIVE=1");
    b += bareRead(db, "SELECT * FROM SITE WHERE ACTIVE=1");
    return b + barePick(db, v) + bareAlarm(db, dueLimit());
}

std::int64_t bareStartup(sqlite3* db, const QByteArray& v) {
    std::int64_t b = bareRead(db, "SELECT VALUE FROM SETTINGS");
    b += bareRead(db, "SELECT USERNAME FROM USERS");
    return b + bareAlarm(db, dueLimit()) + bareVehicleDueItems(db, v);
}

// A partial fill-up of vehicle `v` at `odometer`, as the window's are typed:
// the insert; what its figures and those after the last full fill-up are
// worked out from (the vehicle's fuel types and CO2 figure, the earlier
// fill-ups of its fuel type back to the last full one, the fill-ups from
// there on); the figures written; the reading, unless the vehicle has it;
// one commit. Then the rows and summaries a save shows again, and the
// vehicle's consumption alarms the saved figure is tested against.
std::int64_t bareSave(sqlite3* db, const QByteArray& v, double odometer) {
    std::int64_t b = 0;
    const QByteArray type = fuelType(db, v, 0);
    const QByteArray at = QByteArray::number(odometer, 'f', 1);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO FUEL (VEHICLEID, FUELTYPE, DATE, ODOMETER, QUANTITY, COST) "
                       "VALUES (?1, ?2, '2030-01-01', ?3, 40, 60)",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, type.constData(), int(type.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(st, 3, odometer);
    sqlite3_step(st);
    sqlite3_finalize(st);
    const QByteArray id = QByteArray::number(sqlite3_last_insert_rowid(db));
    b += bareRead(db, "SELECT FUELTYPE1, FUELTYPE2, CONSUMPTION FROM VEHICLE WHERE IDNAME=?1", v);
    b += bareRead(db, "SELECT CO2 FROM VEHICLE WHERE IDNAME=?1", v);
    QByteArray lastFull = "0";
    sqlite3_prepare_v2(db,
                       "SELECT ID, ODOMETER, FULL FROM FUEL WHERE VEHICLEID=?1 AND FUELTYPE=?2 AND "
                       "ODOMETER < ?3 ORDER BY ODOMETER DESC, ID DESC",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, type.constData(), int(type.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(st, 3, odometer);
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (sqlite3_column_int(st, 2) != 0) {
            lastFull = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            break;
        }
    }
    sqlite3_finalize(st);
    b += bareRead(db,
                  "SELECT ID, FUELTYPE, ODOMETER, QUANTITY, FULL, MISSED, MILEAGE, CONSUMPTION, "
                  "DISTANCEPERUNIT, CO2AVERAGE, CO2WEIGTH FROM FUEL WHERE VEHICLEID=?1 AND "
                  "ODOMETER >= ?2 ORDER BY ODOMETER, ID",
                  v, lastFull);
    sqlite3_prepare_v2(db, "UPDATE FUEL SET MILEAGE=500, CONSUMPTION=0 WHERE ID=?1", -1, &st,
                       nullptr);
    sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
    b += bareRead(db,
                  "SELECT 1 FROM ODOREADING WHERE VEHICLEID=?1 AND DATE='2030-01-01' AND "
                  "ODOMETER=?2 AND SOURCE='Fuel' LIMIT 1",
                  v, at);
    sqlite3_prepare_v2(db,
                       "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES (?1, ?2, "
                       "'2030-01-01', 'Fuel')",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(st, 2, odometer);
    sqlite3_step(st);
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    b += bareRead(db, "SELECT * FROM FUEL WHERE ID=?1", id);
    b += bareRead(db,
                  "SELECT SUM(QUANTITY), AVG(CONSUMPTION) FROM FUEL WHERE VEHICLEID=?1 AND "
                  "FUELTYPE IS NOT NULL",
                  v);
    b += bareRead(db, "SELECT ALARM1, ALARM2 FROM VEHICLE WHERE IDNAME=?1", v);
    return b + bareSummaries(db, v);
}

// ---- the window --------------------------------------------------------------

// The heap the program holds, in MB (the engine's page cache included: it
// takes its memory from the same heap).
double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

struct Times {
    // What the window holds after the first login beyond what the process
    // held before it was made, in MB.
    std::vector<double> memory;
    std::vector<double> startup, login, firstPick, pick, save, reminderPage;
    std::vector<double> bareStartup, bareLogin, bareFirstPick, barePick, bareSave, bareReminderPage;
};

class WindowRun {
public:
    explicit WindowRun(const QString& folder) : folder_(folder) {}

    // A new window over the program folder, shown and through its first show.
    double start() {
        window_.reset();
        context_.reset();
        QElapsedTimer timer;
        timer.start();
        context_ = std::make_unique<AppContext>(
            Platform{dialogs_, opener_, restarter_, clock_, folder_, shippedFolder()});
        services_ = std::make_unique<ProgramServices>(*context_);
        window_ = std::make_unique<Tmainfrm>(*context_, *services_);
        window_->setScreenSize([] { return QSize(1280, 1024); });
        window_->resize(QSize(1280, 1024));
        window_->show();
        while (!context_->session.StartupDone && timer.elapsed() < 600000)
            QApplication::processEvents();
        settle();
        return msSince(timer);
    }

    double login() {
        Tmainfrm& w = *window_;
        w.pnlLogin->username->setCurrentIndex(w.pnlLogin->username->findText("admin"));
        w.pnlLogin->password->setText(QString::fromLatin1(kBenchFleetPassword));
        QElapsedTimer timer;
        timer.start();
        w.pnlLogin->btnLogin->click();
        settle();
        const double ms = msSince(timer);
        if (!w.workarea->isVisible())
            throw EInvalidOperation(QStringLiteral("the login was refused"));
        return ms;
    }

    void logout() {
        window_->btnLogoutClick();
        settle();
    }

    // A click on row `row` of the Main page's vehicle list; with `firstOfSession`
    // the site filter is lifted first (not measured).
    double pick(int row, bool firstOfSession) {
        Tmainfrm& w = *window_;
        if (firstOfSession) {
            w.mainPage->btnResetSiteFilter->click();
            settle();
        }
        QTableView* grid = w.mainPage->DBGrid8;
        const QModelIndex index = grid->model()->index(row % grid->model()->rowCount(), 0);
        QElapsedTimer timer;
        timer.start();
        grid->setCurrentIndex(index);
        emit grid->clicked(index);
        settle();
        return msSince(timer);
    }

    // The program's vehicle, as the toolbar shows it.
    QString vehicle() const { return shownVehicle(); }

    // The Fuel page opened (not measured), a new fill-up typed, Save pressed.
    double save(double odometer) {
        Tmainfrm& w = *window_;
        if (w.workarea->currentWidget()->objectName() != QLatin1String("tab2")) {
            w.toolButton(QStringLiteral("mbtn31"))->click();
            settle();
        }
        auto* save = w.findChild<QPushButton*>(QStringLiteral("btnSaveFuel"));
        if (!save->isEnabled()) {
            w.findChild<QPushButton*>(QStringLiteral("btnNewFuel"))->click();
            settle();
        }
        type("dbfuelodometer", QString::number(odometer, 'f', 0));
        type("dbfuelquantity", QStringLiteral("40"));
        type("dbfuelcost", QStringLiteral("60"));
        choose("dbfueltype", fuelType_);
        choose("dbfuelbrand", {});
        choose("dbfuelproduct", {});
        // What the typing leaves to draw is drawn as it is typed, before the
        // click.
        settle();
        QElapsedTimer timer;
        timer.start();
        save->click();
        settle();
        return msSince(timer);
    }

    double reminderPage() {
        Tmainfrm& w = *window_;
        QElapsedTimer timer;
        timer.start();
        w.toolButton(QStringLiteral("mbtn20"))->click();
        settle();
        const double ms = msSince(timer);
        if (auto* home = w.findChild<QPushButton*>(QStringLiteral("btnHome29")))
            home->click();
        settle();
        return ms;
    }

    void goHome() {
        window_->toolButton(QStringLiteral("lefthome"))->click();
        settle();
    }

    QString currentOdometer() const {
        auto* e = window_->findChild<QLineEdit*>(QStringLiteral("odometer"));
        return e ? e->text() : QString();
    }
    void setFuelType(const QString& type) { fuelType_ = type; }
    BenchDialogs& dialogs() { return dialogs_; }
    void close() {
        window_.reset();
        services_.reset();
        context_.reset();
    }

private:
    QString shownVehicle() const {
        auto* e = window_->findChild<QLineEdit*>(QStringLiteral("vehicle"));
        return e ? e->text() : QString();
    }
    void type(const char* name, const QString& text) {
        auto* e = window_->findChild<QLineEdit*>(QString::fromLatin1(name));
        e->setText(text);
        emit e->textEdited(text);
    }
    // The entry of that text, else the first that is not empty.
    void choose(const char* name, const QString& text) {
        auto* c = window_->findChild<QComboBox*>(QString::fromLatin1(name));
        int at = text.isEmpty() ? -1 : c->findText(text);
        for (int i = 0; at < 0 && i < c->count(); ++i)
            if (!c->itemText(i).isEmpty())
                at = i;
        if (at < 0)
            return;
        c->setCurrentIndex(at);
        emit c->activated(at);
    }

    QString folder_;
    BenchDialogs dialogs_;
    NoOpener opener_;
    NoRestarter restarter_;
    SystemClock clock_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<ProgramServices> services_;
    std::unique_ptr<Tmainfrm> window_;
    QString fuelType_;
};

// Two active vehicles of the fleet, by record number 1 and 2 of the list.
std::pair<QByteArray, QByteArray> twoVehicles(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT IDNAME FROM VEHICLE WHERE ACTIVE=1 ORDER BY ID LIMIT 2", -1, &st,
                       nullptr);
    QByteArray first, second;
    if (sqlite3_step(st) == SQLITE_ROW)
        first = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (sqlite3_step(st) == SQLITE_ROW)
        second = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return {first, second};
}

double timed(const std::function<std::int64_t()>& work, std::int64_t& sink) {
    QElapsedTimer timer;
    timer.start();
    sink += work();
    return msSince(timer);
}

Times measure(int vehicles) {
    QTemporaryDir home;
    const QString database = QDir(home.path()).filePath(QStringLiteral("database/Rodavo.db3"));
    QDir(home.path()).mkdir(QStringLiteral("database"));
    if (!QFile::copy(benchFleet(vehicles), database))
        throw EInOutError(QStringLiteral("cannot copy the fleet to ") + database);
    {
        // As after an exit with the first site and vehicle chosen; no dialog
        // of the first starts, no news download, no upload offer.
        MainIni ini(QDir(home.path()).filePath(QStringLiteral("Rodavo.ini")));
        ini.set(keys::Starts, 5);
        ini.set(keys::LastSite, 0);
        ini.set(keys::LastVehicle, 1);
        ini.set(keys::DownloadMessages, false);
        ini.set(keys::UploadFuelData, false);
    }

    // The anchors run on a copy of their own: their commits would otherwise
    // count, for the window, as another workstation's writes, after which
    // every list it shows is read again whole.
    const QString bareDatabase = QDir(home.path()).filePath(QStringLiteral("bare.db3"));
    if (!QFile::copy(database, bareDatabase))
        throw EInOutError(QStringLiteral("cannot copy the fleet to ") + bareDatabase);

    // A fleet kept from an older build gets the indexes of this one, as the
    // program's first open of the file would give them.
    for (const QString& copy : {database, bareDatabase}) {
        Connection c;
        c.open(copy);
        addMissingIndexes(c);
    }

    Times t;
    std::int64_t sink = 0;
    sqlite3* bare = nullptr;
    sqlite3_open_v2(bareDatabase.toUtf8().constData(), &bare, SQLITE_OPEN_READWRITE, nullptr);
    // The page cache the program's connections have.
    sqlite3_exec(bare, Connection::kPageCachePragma, nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(bare, 5000);
    {
        // The password hash as the window's first login leaves it (hashed
        // again with today's iterations), so that the bare logins derive
        // the same key the window's do.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(bare, "UPDATE USERS SET PASSWORD=?1 WHERE USERNAME='admin'", -1, &st,
                           nullptr);
        const QByteArray hash = hashPassword(QString::fromLatin1(kBenchFleetPassword)).toUtf8();
        sqlite3_bind_text(st, 1, hash.constData(), int(hash.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    const auto [first, second] = twoVehicles(bare);

    WindowRun run(home.path());
    const double heapBefore = heapInUse();
    for (int i = 0; i < kStarts; ++i) {
        t.startup.push_back(run.start());
        t.bareStartup.push_back(timed([&] { return bareStartup(bare, first); }, sink));
    }
    for (int i = 0; i < kRuns; ++i) {
        if (i > 0)
            run.logout();
        t.login.push_back(run.login());
        if (i == 0)
            t.memory.push_back(heapInUse() - heapBefore);
        t.bareLogin.push_back(timed([&] { return bareLogin(bare, first); }, sink));
    }
    for (int i = 0; i < kRuns; ++i) {
        t.firstPick.push_back(run.pick(i % 2, true));
        const QByteArray firstPicked = run.vehicle().toUtf8();
        t.bareFirstPick.push_back(timed([&] { return bareFirstPick(bare, firstPicked); }, sink));
        t.pick.push_back(run.pick((i + 1) % 2, false));
        const QByteArray v = run.vehicle().toUtf8();
        t.barePick.push_back(timed([&] { return barePick(bare, v); }, sink));
    }
    for (int i = 0; i < kRuns; ++i) {
        t.reminderPage.push_back(run.reminderPage());
        t.bareReminderPage.push_back(timed([&] { return bareScan(bare); }, sink));
    }
    // The saves on the vehicle picked last; the bare ones on the other.
    const QByteArray saved = run.vehicle().toUtf8();
    const QByteArray other = saved == first ? second : first;
    run.setFuelType(QString::fromUtf8(fuelType(bare, saved, 0)));
    double odometer = run.currentOdometer().toDouble() + 1000;
    double bareOdometer = 5e6;
    for (int i = 0; i < kRuns; ++i) {
        odometer += 500;
        t.save.push_back(run.save(odometer));
        bareOdometer += 500;
        t.bareSave.push_back(timed([&] { return bareSave(bare, other, bareOdometer); }, sink));
    }
    run.goHome();
    {
        // Every Save stored its fill-up.
        sqlite3* check = nullptr;
        sqlite3_open_v2(database.toUtf8().constData(), &check, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(check, "SELECT COUNT(*) FROM FUEL WHERE VEHICLEID=?1 AND ODOMETER > ?2",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, saved.constData(), int(saved.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 2, odometer - 500.0 * kRuns);
        const int stored = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_finalize(st);
        sqlite3_close_v2(check);
        if (stored != kRuns)
            std::printf("         | only %d of %d fill-ups were stored\n", stored, kRuns);
    }
    if (!run.dialogs().shown.empty()) {
        std::printf("         | dialogs met:");
        for (const auto& [what, times] : run.dialogs().shown)
            std::printf(" [%dx %s]", times, qPrintable(what));
        std::printf("\n");
    }
    run.close();
    sqlite3_close_v2(bare);
    if (sink < 0)
        std::printf("(nothing read)\n");
    return t;
}

// The runs of `from` added to those of `to`.
void append(Times& to, const Times& from) {
    for (std::vector<double> Times::*runs :
         {&Times::memory, &Times::startup, &Times::login, &Times::firstPick, &Times::pick,
          &Times::save, &Times::reminderPage, &Times::bareStartup, &Times::bareLogin,
          &Times::bareFirstPick, &Times::barePick, &Times::bareSave, &Times::bareReminderPage})
        (to.*runs).insert((to.*runs).end(), (from.*runs).begin(), (from.*runs).end());
}

struct Step {
    const char* name;
    double ms, bare;
};

std::vector<Step> steps(const Times& t) {
    return {{"start-up", median(t.startup), median(t.bareStartup)},
            {"login", median(t.login), median(t.bareLogin)},
            {"first pick", median(t.firstPick), median(t.bareFirstPick)},
            {"pick", median(t.pick), median(t.barePick)},
            {"save", median(t.save), median(t.bareSave)},
            {"reminder page", median(t.reminderPage), median(t.bareReminderPage)}};
}

} // namespace

int main(int argc, char** argv) {
    useQuietOffscreen();
    QApplication app(argc, argv);
    const std::vector<int> sizes = fleetSizes(argc, argv, {20, 100, 200});
    std::map<int, Times> pooled;
    try {
        for (int round = 1; round <= kRounds; ++round) {
            for (const int vehicles : sizes) {
                std::printf("round %d of %d: %d vehicles\n", round, kRounds, vehicles);
                std::fflush(stdout);
                append(pooled[vehicles], measure(vehicles));
            }
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "rodavo_windowpath_bench: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::map<int, std::vector<Step>> results;
    for (const int vehicles : sizes) {
        std::printf("%d vehicles: step | median ms | bare ms | ratio\n", vehicles);
        results[vehicles] = steps(pooled[vehicles]);
        for (const Step& r : results[vehicles])
            std::printf("         %-13s | %9.1f | %7.1f | %5.1fx\n", r.name, r.ms, r.bare,
                        r.ms / r.bare);
        std::printf("         memory after login: %.1f MB\n", median(pooled[vehicles].memory));
    }
    if (results.size() > 1) {
        const auto& small = results.begin()->second;
        const auto& large = results.rbegin()->second;
        std::printf("growth %d -> %d vehicles: step | program | bare\n", results.begin()->first,
                    results.rbegin()->first);
        for (std::size_t i = 0; i < small.size(); ++i)
            std::printf("         %-13s | %5.2fx | %5.2fx\n", small[i].name,
                        large[i].ms / small[i].ms, large[i].bare / small[i].bare);
        std::printf("         memory after login | %5.2fx\n",
                    median(pooled.rbegin()->second.memory) / median(pooled.begin()->second.memory));
    }
    return 0;
}
