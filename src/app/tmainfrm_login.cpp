// Login, logout and the special login of the main window.

#include "app/tmainfrm.h"

#include "app/changelampwidget.h"
#include "app/leftmenu.h"
#include "app/loginpanel.h"
#include "app/moduletable.h"
#include "app/ribbon.h"
#include "app/startupsequence.h"
#include "app/startupservices.h"
#include "app/workarea.h"
#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/settingskeys.h"
#include "data/moduledatasets.h"
#include "ui/waitcursor.h"
#include "users/login.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// Login runs against the shared session, and the steps after it read the user's status text,
// modules and admin flag from there, so nothing on the window may be filled in before the result
// is accepted.
void Tmainfrm::btnLoginClick() {
    AppContext& a = app_;
    guarded(a.report, "btnLoginClick", [&] {
        // Declared outside the inner block so that it outlives the wait cursor, whose scope ends
        // before the error message can open.
        LoginResult result;
        {
            WaitCursor wait;
            result = Login(a.db, a.session, pnlLogin->username->currentText(),
                           pnlLogin->password->text(), a.clock());
        }
        // Cleared before the result is looked at, so a refused login empties the field as well as
        // an accepted one.
        pnlLogin->password->clear();
        if (!result.accepted) {
            a.dialogs().showMessage(a.texts, "msg_5", "msg_6", Dialogs::Kind::Error, Dialogs::Ok);
            return;
        }
        WaitCursor wait;
        statusPanel(0)->setText(a.session.StatusUser);
        applyModuleButtons(moduleButtonStates(a.session.UserModules, a.session.UserIsAdmin));
        showMainPage(); // with its caption above the vehicle
        // An empty language keeps the one in use.
        if (!result.language.isEmpty())
            switchLanguage(result.language);
        pnlLogin->btnLogin->setEnabled(false);
        toolButton(QStringLiteral("btnLogout"))->setEnabled(true);
        toolButton(QStringLiteral("leftlogout"))->setEnabled(true);
        // The positions were stored when the program was last closed, and the lists may have
        // changed length since, so their present record counts go along.
        restoreMainPage(restoreChoice(a.ini.get(keys::LastSite), a.ini.get(keys::LastVehicle),
                                      a.db.dataset(moduledata::tblActiveVehicle).recordCount(),
                                      a.db.dataset(moduledata::qryMainSite).recordCount()));
        services_.btnReminderRefreshClick();
        if (a.ini.get(keys::EmailSendStart))
            services_.btnReminderEmailClick();
        ver->setText(QStringLiteral(RODAVO_VERSION));
        services_.CheckNewMessage();
        pnlLogin->setLoggedOut(false);
        pnlLogin->btnLogin->setEnabled(false);
        pnlLogin->setVisible(false);
        showWorkArea();
    });
}

void Tmainfrm::showWorkArea() {
    pnlToolbar->setVisible(true);
    leftpanel->setVisible(true);
    workarea->setVisible(true);
}

void Tmainfrm::btnLogoutClick() {
    AppContext& a = app_;
    guarded(a.report, "btnLogoutClick", [&] {
        // LeaveModules can refuse, and then the user stays logged in with the window unchanged.
        if (!LeaveModules())
            return;
        // The logout time first: when it cannot be written, the user stays.
        Logout(a.db, a.session, a.clock());
        workarea->setVisible(false);
        leftpanel->setVisible(false);
        pnlLogin->password->clear();
        statusPanel(0)->clear();
        toolButton(QStringLiteral("btnLogout"))->setEnabled(false);
        toolButton(QStringLiteral("leftlogout"))->setEnabled(false);
        pnlLogin->setLoggedOut(true);
        pnlToolbar->setVisible(false);
        pnlLogin->setVisible(true);
    });
}

void Tmainfrm::specloginbtnClick() {
    AppContext& a = app_;
    guarded(a.report, "specloginbtnClick", [&] {
        const QString configured = a.ini.get(keys::DatabaseName);
        const auto typed = a.dialogs().password(a.texts.text("msg_285"), a.texts.text("msg_286"));
        // A cancelled prompt and a wrong password end alike. The test for a missing entry must
        // stand first, because the comparison dereferences it.
        if (!typed || !specialLoginPasswordMatches(*typed, configured)) {
            a.dialogs().showText(a.texts.text("msg_287"));
            return;
        }
        // Stopped first so that the timer cannot fire while SpecialLogin works with the database.
        dbstatus->timer().stop();
        SpecialLogin(a.db, configured, a.db.openedAtLogin());
    });
}
