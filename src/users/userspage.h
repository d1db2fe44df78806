#pragma once

#include "core/passwordhash.h"
#include "ui/recordpage.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class PictureField;

// The Administration page `tab4`: the user accounts (USERS through tblUsers),
// their details, rights, modules, language, picture and password, and the
// four database-wide switches of the group "Special Settings". It also holds
// the Backup button and the labels of a running backup, which the window
// connects.
//
// Every write on this page needs an administrator; anybody else is told that
// he has no right to create, save or delete, and nothing is written. The
// built-in accounts `admin` and `auto-admin` cannot be edited, saved or
// deleted; only `admin` may be given a new password (the automatic-login
// account never gets a usable one).
//
// New asks for the user name and the password and stores the account at
// once, with empty rights and modules: every right and the default modules
// until other ticks are saved. Passwords are stored only as salted hashes.
//
// Rights and modules are edited by ticking: the check boxes cbUserRightN,
// cbUserRightS, cbUserRightD and the list lbUserModules write the texts shown
// in dbUserLevel (",N,S,") and dbUserModules (",1,4,30,"), which are the
// bound fields; a row's texts are read back into the ticks.
class UsersPage : public RecordPage {
    Q_OBJECT
public:
    UsersPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr,
              int passwordIterations = kDefaultPasswordIterations);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

    // Shows the four switches as the database holds them; the window calls
    // it once the database is open.
    void loadSpecialSettings();

    // Where the window puts the labels of a running backup.
    QLayout& backupLabelsLayout() const;

    // Connected by the window.
    QPushButton* btnBackup = nullptr;

    QTableView* DBGrid4 = nullptr;
    QLineEdit* dbUserName = nullptr;
    QLineEdit* dbUserLevel = nullptr;
    QLineEdit* dbUserModules = nullptr;
    QCheckBox* cbUserRightN = nullptr;
    QCheckBox* cbUserRightS = nullptr;
    QCheckBox* cbUserRightD = nullptr;
    QListWidget* lbUserModules = nullptr;
    PictureField* DBImage3 = nullptr;
    QCheckBox* cbAutoLogin = nullptr;
    QCheckBox* cbhidedbpath = nullptr;
    QCheckBox* cbuserlog = nullptr;
    QCheckBox* cbclosedfrozen = nullptr;

public slots:
    void btnNewUserClick();
    void btnSaveUserClick();
    void btnCancelUserClick();
    void btnRefreshUserClick();
    void btnDeleteUserClick();
    // The five record buttons run this page's handlers, which add the
    // administrator test and the built-in accounts to the convention's.
    void btnNewClick() override { btnNewUserClick(); }
    void btnSaveClick() override { btnSaveUserClick(); }
    void btnCancelClick() override { btnCancelUserClick(); }
    void btnRefreshClick() override { btnRefreshUserClick(); }
    void btnDeleteClick() override { btnDeleteUserClick(); }
    void btnChangePasswordClick();
    // The logged-in user's own password (the Settings page's button).
    void btnChangeUserPasswordClick();
    void btnAttachUserPictureClick();
    void btnDeleteUserPictureClick();
    void btnSaveSpecialSettingsClick();

protected:
    void fillNewRecord() override;
    void onRowSelected() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // userspage.cpp: the widgets and the rights and module ticks.
    void buildWidgets();
    QWidget* buildDetails();
    QGroupBox* buildSpecialSettings();
    void fillModuleList();
    void captionModuleList();
    void connectHandlers();
    std::int64_t pictureUser(const char* refusalTextId);
    void showTicks();
    void writeRightsText();
    void writeModulesText();
    void followRow();
    void setEditorsEnabled(bool on, bool pictureButtons);

    // userspage_handlers.cpp
    bool adminGranted(const char* textId);
    bool storedRowBuiltIn();
    std::int64_t currentId() const;
    bool dropPendingEdits();
    bool askPassword(QString& password);

    int passwordIterations_;
    QHBoxLayout* backupLabels_ = nullptr;
    QPushButton* btnChangePassword_ = nullptr;
    QPushButton* btnDeleteUser_ = nullptr;
    QPushButton* btnAttachUserPicture_ = nullptr;
    QPushButton* btnDeleteUserPicture_ = nullptr;
    std::vector<QWidget*> editors_; // the detail editors and the ticks
    QString newUserName_;
    QString newUserPassword_; // the hash for the row being created
    bool showingTicks_ = false;
};
