// The handlers of the Administration page. Each write first asks whether the
// logged-in user is an administrator; the record operations themselves are
// RecordPage's.
#include "users/userspage.h"

#include "base/appcontext.h"
#include "core/exceptions.h"
#include "data/dataset.h"
#include "users/login.h"
#include "users/users.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTableView>

#include <utility>

namespace {

// Cancel closes these editors; the fleet approval box and the picture
// buttons keep the state the row gave them.
constexpr const char* kClosedByCancel[] = {
    "dbUserName",     "dbUserDepartment",    "dbUserEmail",   "dbUserLanguage",
    "dbUserFullName", "dbUserAdministrator", "dbUserModules", "lbUserModules",
    "dbUserLevel",    "cbUserRightN",        "cbUserRightS",  "cbUserRightD",
};

} // namespace

bool UsersPage::adminGranted(const char* textId) {
    if (app_.session.UserIsAdmin)
        return true;
    app_.dialogs().showMessage(app_.texts, "msg_12", textId, Dialogs::Kind::Warning, Dialogs::Ok);
    return false;
}

// The ID of the stored row shown; 0 for none and for a row being created.
std::int64_t UsersPage::currentId() const {
    const Dataset& ds = dataset();
    if (!ds.isOpen() || ds.state() == Dataset::State::Insert || ds.isEmpty())
        return 0;
    return ds.value(u"ID").toInt64(0);
}

// The name as the database holds it decides, not one being typed.
bool UsersPage::storedRowBuiltIn() {
    const std::int64_t id = currentId();
    if (id <= 0)
        return false;
    const std::optional<QString> name = users::storedUserName(app_.db.connection(), id);
    return name && users::isBuiltIn(*name);
}

// A write that goes past the dataset reads the users again, which drops
// unsaved edits: the user is asked first, as Refresh asks.
bool UsersPage::dropPendingEdits() {
    if (!hasPendingEdits())
        return true;
    if (!app_.dropEditsConfirmed())
        return false;
    cancel();
    return true;
}

// The masked password dialog; an empty answer or Cancel is told as failed.
bool UsersPage::askPassword(QString& password) {
    const std::optional<QString> typed =
        app_.dialogs().password(app_.texts.text("msg_20"), app_.texts.text("msg_21"));
    if (typed && !typed->isEmpty()) {
        password = *typed;
        return true;
    }
    app_.dialogs().showMessage(app_.texts, "msg_20", "msg_23", Dialogs::Kind::Warning, Dialogs::Ok);
    return false;
}

// ---- record buttons --------------------------------------------------------

void UsersPage::btnNewUserClick() {
    // The stored row New leaves current is this handler's to show.
    const Operation operation(*this);
    guardedRun(handlerName("New"), [this] {
        if (creating() || !adminGranted("msg_25"))
            return;
        const std::optional<QString> name =
            app_.dialogs().input(app_.texts.text("msg_2"), app_.texts.text("msg_3"), QString());
        if (!name || name->trimmed().isEmpty())
            return;
        QString password;
        if (!askPassword(password))
            return;
        newUserName_ = *name;
        newUserPassword_ = hashPassword(password, passwordIterations_);
        newRecord();
        newUserName_.clear();
        newUserPassword_.clear();
        if (!creating())
            return;
        // The account is stored at once. A name the database refuses leaves
        // the new row to be renamed and saved, or cancelled.
        save();
        if (creating())
            return;
        dataset().locate(u"USERNAME", Value(*name));
        showData();
        followRow();
        app_.dialogs().showMessage(app_.texts, "msg_2", "user_1", Dialogs::Kind::Information,
                                   Dialogs::Ok);
    });
}

// The new user has the name and password just asked, no administrator
// flag, the table's fleet approval, and empty rights and modules: every
// right and the default modules, until the administrator ticks others.
void UsersPage::fillNewRecord() {
    Dataset& ds = dataset();
    ds.setValue(u"USERNAME", Value(std::exchange(newUserName_, QString())));
    ds.setValue(u"PASSWORD", Value(std::exchange(newUserPassword_, QString())));
    ds.setValue(u"ADMINISTRATOR", Value(false));
}

void UsersPage::btnSaveUserClick() {
    guardedRun(handlerName("Save"), [this] {
        if (!adminGranted("msg_26"))
            return;
        if (storedRowBuiltIn()) {
            app_.dialogs().showMessage(app_.texts, "msg_2", "msg_38", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
            return;
        }
        save();
        followRow();
    });
}

void UsersPage::btnCancelUserClick() {
    guardedRun(handlerName("Cancel"), [this] {
        cancel();
        followRow();
        for (const char* name : kClosedByCancel)
            findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(false);
    });
}

void UsersPage::btnRefreshUserClick() {
    guardedRun(handlerName("Refresh"), [this] {
        refresh();
        followRow();
    });
}

// The question comes before the test of the built-in accounts.
void UsersPage::btnDeleteUserClick() {
    guardedRun(handlerName("Delete"), [this] {
        if (!adminGranted("msg_27"))
            return;
        if (currentId() <= 0)
            return;
        if (app_.dialogs().showMessage(app_.texts, "msg_2", "msg_13", Dialogs::Kind::Confirmation,
                                       Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
            return;
        if (storedRowBuiltIn()) {
            app_.dialogs().showMessage(app_.texts, "msg_2", "msg_14", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
            return;
        }
        Dataset& ds = dataset();
        ds.deleteRecord();
        try {
            ds.applyUpdates(app_.db.connection());
        } catch (...) {
            // A user still named in a stamp stays, and stays shown.
            ds.cancelUpdates();
            throw;
        }
        setButtons(true, false, false, false, false);
        showData();
        DBGrid4->resizeColumnsToContents();
        followRow();
    });
}

// ---- passwords -------------------------------------------------------------

void UsersPage::btnChangePasswordClick() {
    guardedRun(QStringLiteral("btnChangePasswordClick"), [this] {
        if (!adminGranted("msg_26"))
            return;
        const std::int64_t id = currentId();
        if (id <= 0)
            return;
        const std::optional<QString> name = users::storedUserName(app_.db.connection(), id);
        if (name && *name == QLatin1String(kAutoLoginUser)) {
            app_.dialogs().showMessage(app_.texts, "msg_20", "msg_23", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
            return;
        }
        if (!dropPendingEdits())
            return;
        QString password;
        if (!askPassword(password))
            return;
        if (!users::setPassword(app_.db, id, password, passwordIterations_)) {
            app_.dialogs().showMessage(app_.texts, "msg_20", "msg_23", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
            return;
        }
        setButtons(true, false, false, false, false);
        showData();
        followRow();
        app_.dialogs().showMessage(app_.texts, "msg_20", "msg_22", Dialogs::Kind::Information,
                                   Dialogs::Ok);
    });
}

// Anybody may change his own password; the automatic login has none.
void UsersPage::btnChangeUserPasswordClick() {
    guardedRun(QStringLiteral("btnChangeUserPasswordClick"), [this] {
        const QString user = app_.session.StatusUser;
        if (user.isEmpty() || user == QLatin1String(kAutoLoginUser))
            return;
        const std::optional<std::int64_t> id = users::userId(app_.db.connection(), user);
        if (!id || !dropPendingEdits())
            return;
        QString password;
        if (!askPassword(password))
            return;
        if (!users::setPassword(app_.db, *id, password, passwordIterations_)) {
            app_.dialogs().showMessage(app_.texts, "msg_20", "msg_23", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
            return;
        }
        showData();
        app_.dialogs().showMessage(app_.texts, "msg_20", "msg_22", Dialogs::Kind::Information,
                                   Dialogs::Ok);
    });
}

// ---- picture ---------------------------------------------------------------

// The stored user whose picture may change: an administrator asks (else
// `refusalTextId` is shown), a stored row is current, and it is no built-in
// account (msg_38). 0 when any of these fails.
std::int64_t UsersPage::pictureUser(const char* refusalTextId) {
    if (!adminGranted(refusalTextId))
        return 0;
    const std::int64_t id = currentId();
    if (id <= 0)
        return 0;
    if (storedRowBuiltIn()) {
        app_.dialogs().showMessage(app_.texts, "msg_2", "msg_38", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return 0;
    }
    return id;
}

void UsersPage::btnAttachUserPictureClick() {
    guardedRun(QStringLiteral("btnAttachUserPictureClick"), [this] {
        const std::int64_t id = pictureUser("msg_26");
        if (id <= 0)
            return;
        Dialogs::FileChoice choice;
        choice.initialDir = app_.programFolder();
        const std::optional<QString> path = app_.dialogs().openFile(choice);
        if (!path || !QFileInfo::exists(*path) || !dropPendingEdits())
            return;
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly))
            throw EInOutError(QStringLiteral("Unable to open file \"%1\": %2")
                                  .arg(QDir::toNativeSeparators(*path), file.errorString()));
        users::setPicture(app_.db, id, file.readAll());
        showData();
        btnAttachUserPicture_->setEnabled(false);
        btnDeleteUserPicture_->setEnabled(false);
    });
}

void UsersPage::btnDeleteUserPictureClick() {
    guardedRun(QStringLiteral("btnDeleteUserPictureClick"), [this] {
        const std::int64_t id = pictureUser("msg_27");
        if (id <= 0)
            return;
        if (app_.dialogs().showMessage(app_.texts, "msg_15", "msg_19", Dialogs::Kind::Confirmation,
                                       Dialogs::Yes | Dialogs::No) != Dialogs::Yes ||
            !dropPendingEdits())
            return;
        users::setPicture(app_.db, id, QByteArray());
        showData();
        btnAttachUserPicture_->setEnabled(false);
        btnDeleteUserPicture_->setEnabled(false);
    });
}

// ---- special settings ------------------------------------------------------

void UsersPage::loadSpecialSettings() {
    const users::SpecialSettings s = users::readSpecialSettings(app_.db.connection());
    cbAutoLogin->setChecked(s.autoStart);
    cbhidedbpath->setChecked(s.hideDbPath);
    cbuserlog->setChecked(s.userLog);
    cbclosedfrozen->setChecked(s.closedFrozen);
}

void UsersPage::btnSaveSpecialSettingsClick() {
    guardedRun(QStringLiteral("btnSaveSpecialSettingsClick"), [this] {
        if (!adminGranted("msg_26")) {
            loadSpecialSettings(); // the boxes show what is stored
            return;
        }
        users::saveSpecialSettings(app_.db, app_.session,
                                   {cbAutoLogin->isChecked(), cbhidedbpath->isChecked(),
                                    cbuserlog->isChecked(), cbclosedfrozen->isChecked()});
    });
}

void UsersPage::onRowSelected() {
    followRow();
}
