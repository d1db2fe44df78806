// The main window's first show: finding and opening the database, the
// upgrade, the shared switches, the automatic login and the remaining
// start-up steps; and choosing another database file.

#include "app/tmainfrm.h"

#include "app/changelampwidget.h"
#include "app/databaseupgrade.h"
#include "app/leftmenu.h"
#include "app/loginpanel.h"
#include "app/moduleswitch.h"
#include "app/moduletable.h"
#include "app/ribbon.h"
#include "app/settingspage.h"
#include "app/startupsequence.h"
#include "app/startupservices.h"
#include "app/workarea.h"
#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/settingskeys.h"
#include "core/dateformat.h"
#include "core/exceptions.h"
#include "data/moduledatasets.h"
#include "data/schema.h"
#include "ui/widgets/pagelayout.h"
#include "users/login.h"
#include "users/userspage.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kProgramVersion = QStringLiteral(RODAVO_VERSION);

} // namespace

void Tmainfrm::FormShow() {
    static constexpr const char* kName = "FormShow";
    if (app_.session.StartupDone)
        return;
    AppContext& a = app_;
    guarded(a.report, kName, [&] {
        // The version texts and the database path.
        ver->setText(kProgramVersion);
        const QString path = configuredDatabasePath(a.ini, a.programFolder());
        settings_->setText("edtDatabase", QString());

        if (!path.isEmpty() && QFileInfo::exists(path)) {
            settings_->setText("edtDatabase", path);
            if (!connectSequence(path))
                return;
        } else {
            a.dialogs().showMessage(a.texts, "msg_1", "msg_9", Dialogs::Kind::Error, Dialogs::Ok);
            a.ini.set(keys::LastSite, -1);
            a.ini.set(keys::LastVehicle, -1);
            Dialogs::FileChoice choice;
            choice.filter = QStringLiteral("Database|*.db3");
            choice.initialDir = a.programFolder();
            if (const auto chosen = a.dialogs().openFile(choice)) {
                settings_->setText("edtDatabase", *chosen);
                a.ini.set(keys::DatabaseName, *chosen);
                if (!connectSequence(*chosen))
                    return;
                a.dialogs().showMessage(a.texts, "msg_7", "msg_8", Dialogs::Kind::Information,
                                        Dialogs::Ok);
            }
        }

        if (a.db.connected()) {
            if (versionMismatch(a.ini.get(keys::VersionControl), a.session.AppVersion,
                                kProgramVersion))
                a.dialogs().showMessage(a.texts, "msg_10", "msg_11", Dialogs::Kind::Information,
                                        Dialogs::Ok);
            if (a.session.HideLogPanel)
                pnlLogin->setVisible(false);
            if (a.session.AutoStart)
                automaticLogin();
            settings_->setEnabled("edtDatabase", !a.session.HideDbPath);
            settingsPage->btnSetDatabase->setEnabled(!a.session.HideDbPath);
            if (a.session.HideDbPath) {
                statusPanel(2)->clear();
                settings_->setText("edtDatabase", QString());
            }
            if (a.session.UserLogOn)
                AutoLoginLog(a.db, a.session, a.clock());
            a.db.markSeen();
            dbstatus->start();
            services_.btnReminderRefreshClick();
            if (a.ini.get(keys::EmailSendStart))
                services_.btnReminderEmailClick();
        } else {
            a.dialogs().showMessage(a.texts, "msg_7", "msg_9", Dialogs::Kind::Error, Dialogs::Ok);
            a.ini.set(keys::LastSite, -1);
            a.ini.set(keys::LastVehicle, -1);
        }

        settings_->setChecked("cbColorGrid", a.ini.get(keys::ColouredGrid));
        settings_->setChecked("cbCheckNewVersion", a.ini.get(keys::VersionControl));

        // The logo of the Main page.
        const QDir folder(a.programFolder());
        for (const char* logo : {"logo.png", "logo.jpg"}) {
            const QString file = folder.filePath(QString::fromLatin1(logo));
            if (QFileInfo::exists(file)) {
                mainimage->setPixmap(QPixmap(file));
                break;
            }
        }

        if (a.ini.get(keys::CheckUpdate))
            services_.CheckUpdates();
        // The odometer and date estimate of the calculators start from today.
        for (const char* name : kEstimateDates)
            if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(name)))
                edit->setText(DateToStr(a.clock().today(), a.formats));
        if (a.ini.get(keys::BackupReminder) &&
            backupReminderDue(a.ini, a.formats, a.clock().today()))
            a.dialogs().showMessage(a.texts, "msg_132", "msg_131", Dialogs::Kind::Information,
                                    Dialogs::Ok);
        const QSize screen = screenSize_();
        if (screenTooSmall(screen.width(), screen.height()))
            a.dialogs().showMessage(a.texts, "msg_122", "msg_137", Dialogs::Kind::Warning,
                                    Dialogs::Ok);
        const int starts = a.ini.get(keys::Starts);
        if (supportPageDue(starts, a.ini.get(keys::HideSupportPage)))
            services_.showSupportPage();
        if (firstStart(starts)) {
            // The Settings page on its Application tab, where the language
            // list is; the login panel stays for the login that follows.
            modules_->click(QStringLiteral("mbtn2"));
            settingsPage->settingspage->setCurrentIndex(1);
            // On a low screen the page scrolls: the list is brought into
            // view once the page is laid out.
            QTimer::singleShot(0, settingsPage->langlst,
                               [this] { pagelayout::bringIntoView(settingsPage->langlst); });
            a.dialogs().showMessage(a.texts, "msg_122", "msg_260", Dialogs::Kind::Information,
                                    Dialogs::Ok);
        }
        a.session.StartupDone = true;
        if (a.ini.get(keys::DownloadMessages))
            services_.startNewsTimer();
    });
}

bool Tmainfrm::connectSequence(const QString& path) {
    AppContext& a = app_;
    // A file of a newer schema is only read, on a read-only connection, and
    // then left as it is: this program would write rows the newer one does
    // not expect.
    if (const std::optional<int> newer = newerSchemaVersion(path)) {
        a.session.DbVersion = *newer;
        showDbVersion();
        a.dialogs().message(a.texts.text("msg_10"),
                            a.texts.text("db_1").arg(*newer).arg(latestSchemaVersion()),
                            Dialogs::Kind::Error, Dialogs::Ok);
        return false;
    }
    a.db.connect(path);
    statusPanel(2)->setText(path);
    tellOfNetworkShare(path);

    const std::optional<int> version = readDbVersion(a.db.connection());
    a.session.DbVersion = version.value_or(0);
    showDbVersion();
    if (!version) {
        // A file without a schema version cannot be brought up to date:
        // say so instead of leaving an empty window.
        a.db.disconnect();
        throw EDatabaseError(
            QStringLiteral("%1 holds no schema version (SETTINGS DBVERSION); it cannot be opened")
                .arg(path));
    }
    if (*version > latestSchemaVersion()) {
        // Became newer since the look above (another program upgraded it).
        a.db.disconnect();
        throw EDatabaseError(QStringLiteral("%1 has the database version %2; this program knows "
                                            "the versions up to %3 only")
                                 .arg(path)
                                 .arg(*version)
                                 .arg(latestSchemaVersion()));
    }
    if (*version < latestSchemaVersion()) {
        a.db.disconnect();
        const UpgradeResult result =
            DatabaseUpgrade(path, *version, a.dialogs(), a.texts, a.report, a.platform.restarter);
        a.session.DbVersion = result.version;
        return false;
    }
    a.db.openDeferred(a.db.openedAtLogin());
    readSharedSwitches(a.db.connection(), a.session);
    page<UsersPage>(u"tab4")->loadSpecialSettings();
    pnlLogin->setUsers([&] {
        QStringList names;
        Dataset& users = a.db.dataset(moduledata::tblUsers);
        for (int i = 0; i < users.recordCount(); ++i)
            names << users.row(i).value(u"USERNAME").toString();
        return names;
    }());
    return true;
}

// A database on a network share is kept with the rollback journal; the
// user is told so once for its folder, and warned when another workstation
// holds it in write-ahead-log mode, which cannot be switched now.
void Tmainfrm::tellOfNetworkShare(const QString& path) {
    AppContext& a = app_;
    Connection& connection = a.db.connection();
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    if (!connection.onNetworkShare() || networkShareTold_ == folder)
        return;
    const bool kept = connection.journalMode() == u"wal";
    a.dialogs().message(a.texts.text("msg_122"), a.texts.text(kept ? "db_9" : "db_8").arg(folder),
                        kept ? Dialogs::Kind::Warning : Dialogs::Kind::Information, Dialogs::Ok);
    networkShareTold_ = folder;
}

void Tmainfrm::automaticLogin() {
    AppContext& a = app_;
    workarea->setVisible(true);
    leftpanel->setVisible(true);
    applyModuleButtons(moduleButtonStates(QString(), true));
    showMainPage(); // with its caption above the vehicle
    AutoLogin(a.db, a.session);
    statusPanel(0)->setText(a.session.StatusUser);
    pnlLogin->setLoggedOut(false);
    Dataset& vehicles = a.db.dataset(moduledata::tblActiveVehicle);
    restoreMainPage(restoreChoice(a.ini.get(keys::LastSite), a.ini.get(keys::LastVehicle),
                                  vehicles.recordCount(),
                                  a.db.dataset(moduledata::qryMainSite).recordCount()));
    services_.CheckNewMessage();
    pnlToolbar->setVisible(true);
    pnlLogin->setVisible(false);
}

void Tmainfrm::applyModuleButtons(const ModuleButtons& buttons) {
    for (auto it = buttons.ribbon.cbegin(); it != buttons.ribbon.cend(); ++it) {
        if (QToolButton* b = toolButton(it.key()))
            b->setEnabled(it.value());
    }
    for (auto it = buttons.left.cbegin(); it != buttons.left.cend(); ++it) {
        if (QToolButton* b = toolButton(it.key()))
            b->setEnabled(it.value());
    }
}

void Tmainfrm::changebtnClick() {
    guarded(app_.report, "changebtnClick", [&] { btnSetDatabaseClick(); });
}

void Tmainfrm::btnSetDatabaseClick() {
    AppContext& a = app_;
    guarded(a.report, "btnSetDatabaseClick", [&] {
        Dialogs::FileChoice choice;
        choice.filter = QStringLiteral("Database|*.db3");
        choice.initialDir = a.programFolder();
        const auto chosen = a.dialogs().openFile(choice);
        if (!chosen)
            return;
        settings_->setText("edtDatabase", *chosen);
        a.ini.set(keys::DatabaseName, *chosen);
        a.dialogs().showMessage(a.texts, "msg_7", "msg_28", Dialogs::Kind::Information,
                                Dialogs::Ok);
        dbstatus->timer().stop();
        a.ini.set(keys::LastSite, -1);
        a.ini.set(keys::LastVehicle, -1);
        a.dialogs().showMessage(a.texts, "msg_7", "msg_249", Dialogs::Kind::Warning, Dialogs::Ok);
        // This run lets go of its database only once the new one is under
        // way; when it cannot be started, the work goes on with the database
        // still open (the chosen path is kept for the next start).
        if (!restartProgram()) {
            dbstatus->start();
            return;
        }
        a.db.disconnect();
    });
}
