// Leaving the program: the Exit button, the window's close box and the
// restart.

#include "app/tmainfrm.h"

#include "app/changelampwidget.h"
#include "app/mainpage.h"
#include "app/startupservices.h"
#include "base/appcontext.h"
#include "base/databasebackup.h"
#include "base/guarded.h"
#include "base/settingskeys.h"
#include "data/moduledatasets.h"
#include "users/login.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QTimer>

void Tmainfrm::storeLastSiteAndVehicle() {
    AppContext& a = app_;
    // The position of the chosen site in the site list; -1 for none.
    a.ini.set(keys::LastSite, mainPage->dbsiteslist->currentIndex());
    Dataset& vehicles = a.db.dataset(moduledata::tblActiveVehicle);
    a.ini.set(keys::LastVehicle, vehicles.isOpen() ? vehicles.recNo() : 0);
}

bool Tmainfrm::closingSteps(CloseWay way) {
    AppContext& a = app_;
    const bool exitButton = way == CloseWay::ExitButton;
    if (backup_->isRunning()) {
        if (a.dialogs().showMessage(a.texts, "msg_7", "msg_149", Dialogs::Kind::Error,
                                    Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
            return false;
        backup_->abandon();
        a.dialogs().showMessage(a.texts, "msg_7", "msg_244",
                                exitButton ? Dialogs::Kind::Information : Dialogs::Kind::Warning,
                                Dialogs::Ok);
    }
    storeLastSiteAndVehicle();
    if (exitButton && !LeaveModules())
        return false;
    if (a.ini.get(keys::ConfirmExit) &&
        a.dialogs().showMessage(a.texts, "msg_122", "msg_123", Dialogs::Kind::Confirmation,
                                Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return false;
    // A logout already wrote this run's logout time: the close box leaves
    // the rest to the end of the process.
    if (!exitButton && a.session.LogoutDone)
        return true;
    dbstatus->timer().stop();
    if (a.db.connected())
        WriteLogoutTime(a.db, a.session, a.clock(),
                        exitButton ? LogoutMark::SetLogoutDone : LogoutMark::KeepLogoutDone);
    if (a.ini.get(keys::EmailSendClose)) {
        services_.btnReminderRefreshClick();
        services_.btnReminderEmailClick();
    }
    a.db.disconnect();
    if (!isMaximized()) {
        const QRect bounds = normalGeometry();
        a.ini.set(keys::Top, bounds.top());
        a.ini.set(keys::Left, bounds.left());
        // A window the screen made smaller and the user left so keeps the
        // stored size as the one wished for.
        const QSize size = bounds.size() == startSize_ ? wishedSize_ : bounds.size();
        a.ini.set(keys::Height, size.height());
        a.ini.set(keys::Width, size.width());
    }
    return true;
}

void Tmainfrm::btnExitClick() {
    bool done = false;
    guarded(app_.report, "btnExitClick", [&] { done = closingSteps(CloseWay::ExitButton); });
    if (done) {
        closing_ = true;
        close();
        QCoreApplication::exit(0);
    }
}

void Tmainfrm::MenuItem1Click() {
    btnExitClick();
}

void Tmainfrm::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // An error in the closing steps still lets the window close.
    bool allowed = true;
    guarded(app_.report, "FormCloseQuery", [&] { allowed = closingSteps(CloseWay::CloseBox); });
    if (allowed) {
        closing_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

void Tmainfrm::btnRestartClick() {
    restartProgram();
}

// The close steps do not run once the new process is under way. When it
// cannot be started, the failure is reported and this run goes on.
bool Tmainfrm::restartProgram() {
    closing_ = true;
    closing_ = guarded(app_.report, "btnRestartClick", [&] { app_.platform.restarter.restart(); });
    return closing_;
}
