#pragma once

#include "app/formcreate.h"
#include "app/moduleswitch.h"
#include "app/pageleave.h"
#include "base/settingscontrols.h"
#include "base/translation.h"
#include "core/formatsettings.h"
#include "reminders/reminders.h"
#include "ui/pageregistry.h"
#include "ui/recordpage.h"

#include <QHash>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>

class AppContext;
class QScrollArea;
class ChangeLampWidget;
class DatabaseBackup;
class BackupProgress;
class LeftMenu;
class LoginPanel;
class MainPage;
struct RestoreChoice;
class ModuleSwitch;
class PageLeave;
class RibbonPanel;
class SettingsPage;
class RecordPage;
class QAction;
class QLabel;
class QPushButton;
class QSystemTrayIcon;
class QToolBar;
class QToolButton;
class StartupServices;
class Workarea;

// The main window. It holds the login panel, the toolbar, the left menu,
// the status bar and the module pages, which it builds from the page
// registrations (checked against the module table first: a mismatch throws
// EInvalidOperation), and runs the program's frame:
// creation (settings, formats, bounds), the first show (database, upgrade,
// automatic login, reminders), login and logout, exit and restart. The work
// itself lives in the core; the window applies its results to the widgets.
class QAbstractButton;

class Tmainfrm : public QMainWindow, public SettingsEffects, public ModuleHost, public PageShell {
    Q_OBJECT
public:
    Tmainfrm(AppContext& app, StartupServices& services, QWidget* parent = nullptr);
    // With other pages than those the page folders register.
    Tmainfrm(AppContext& app, StartupServices& services, std::vector<PageRegistration> pages,
             QWidget* parent = nullptr);
    ~Tmainfrm() override;

    AppContext& app() const { return app_; }
    SettingsControls& settings() { return *settings_; }
    // The screen size the start-up checks; the primary screen's by default.
    void setScreenSize(std::function<QSize()> screenSize) { screenSize_ = std::move(screenSize); }
    // The bounds a window wished at `wish` (client area) starts with on a
    // screen whose free area is `available`, its frame adding `frame`
    // around: the size is cut to what fits, and the window is moved only as
    // far as it must to lie wholly on that area.
    static QRect fitToScreen(const QRect& wish, const QRect& available, const QMargins& frame);

    LoginPanel* pnlLogin = nullptr;
    RibbonPanel* pnlToolbar = nullptr;
    SettingsPage* settingsPage = nullptr;
    LeftMenu* leftpanel = nullptr;
    Workarea* workarea = nullptr;
    // Around workarea: a page scrolls when the window is lower than it needs.
    QScrollArea* pageScroll = nullptr;
    ChangeLampWidget* dbstatus = nullptr;
    QPushButton* btnRestart = nullptr;
    QLabel* ver = nullptr;
    QLabel* dbver = nullptr;
    QLabel* mainimage = nullptr;
    MainPage* mainPage = nullptr;
    // The notification-area icon and the only item of its menu, "Exit".
    QSystemTrayIcon* TrayIcon1 = nullptr;
    QAction* MenuItem1 = nullptr;

    // A registered page by its object name (tab2), or nullptr.
    QWidget* builtPage(QStringView name) const;
    template <typename Page> Page* page(QStringView name) const {
        return dynamic_cast<Page*>(builtPage(name));
    }
    // The three panels of the status bar: the user, (free), the database path.
    QLabel* statusPanel(int index) const;
    // A toolbar or left-menu button by its object name, or nullptr.
    QToolButton* toolButton(const QString& name) const;
    DatabaseBackup& backup() const { return *backup_; }
    ModuleSwitch& modules() const { return *modules_; }
    PageLeave& pageLeave() const { return *pageLeave_; }

    // Asks the open page to let itself be left; true when it was left.
    bool LeaveModules();

    // Switches the texts to a language of languages/ and places the
    // captions again; an unknown code or a missing file changes nothing.
    void switchLanguage(const QString& code);
    // Places the ribbon captions and the translated design captions.
    void ApplyCaptions();

public slots:
    void FormShow();
    void btnLoginClick();
    void btnLogoutClick();
    void specloginbtnClick();
    void changebtnClick();
    void btnSetDatabaseClick();
    void btnExitClick();
    // The notification-area menu's "Exit": the same as the Exit button.
    void MenuItem1Click();
    void btnRestartClick();
    // The Main page's vehicle list: the picked vehicle becomes the program's
    // vehicle and its fill-up and odometer summaries are shown.
    void DBGrid8CellClick() override;
    // The Main page's site list: choosing a site narrows the vehicle list to
    // it and the pages filter by it; the reset button lifts every site filter.
    void dbsiteslistSelect();
    void btnResetSiteFilterClick();
    // The cost sub-pages' "Refresh Data" buttons: the figures of the current
    // vehicle are computed again.
    void btnRefreshStatClick();
    void btnUpdateReminderClick();
    void btnUpdateReliabilityClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString networkShareTold_; // the database folder the user was told is a share
    // Window creation.
    void buildWidgets();
    void applyFormCreate(const FormCreateResult& result);
    // The stored bounds, cut to the screen they are on.
    void applyStartBounds(const QRect& wish);
    // "Database version: " in the current language and the file's version.
    void showDbVersion();
    void setWindowFont(const Dialogs::Font& font);
    // Start-up.
    bool connectSequence(const QString& path);
    void tellOfNetworkShare(const QString& path);
    void automaticLogin();
    void applyModuleButtons(const struct ModuleButtons& buttons);
    void showWorkArea();
    // Shut-down.
    enum class CloseWay { ExitButton, CloseBox };
    bool closingSteps(CloseWay way);
    void storeLastSiteAndVehicle();
    // btnRestartClick: true when the new process was started.
    bool restartProgram();

    // SettingsEffects
    void controlChanged(const ControlDef& control) override;
    void setRibbonItemsVisible(QLatin1String button, QLatin1String pane, bool visible) override;
    void setPanelVisible(QLatin1String panel, bool visible) override;
    void formatsChanged(const FormatSettings& formats) override;

    // ModuleHost
    QString currentVehicle() const override;
    void beginWait() override;
    void endWait() override;
    void setWorkareaVisible(bool visible) override;
    void selectPage(int index) override;
    void showModuleCaption(const QString& button) override;
    bool pageBuilt(const QString& page) const override;
    bool enterPage(const QString& page, PageEntry& entry) override;
    // Runs on the window itself or on its page of the routine's class; a
    // routine of no built page throws EInvalidOperation.
    void runRoutine(const PageRoutine& routine) override;
    void clickButton(const QString& button) override;
    void setChecked(const QString& control, bool checked) override;
    void setControlVisible(const QString& control, bool visible) override;
    void setControlEnabled(const QString& control, bool enabled) override;
    void selectFirstTab(const QString& pageControl) override;
    // A control of the window by its name, looked up once: the module
    // switches click and check theirs on every opening. None, or one of
    // another kind, throws EInvalidOperation.
    QWidget* widgetNamed(const QString& name);
    template <typename Control> Control& controlNamed(const QString& name);

    // PageShell
    void showMainPage() override;
    void ShowMainReminder() override;
    SettingsControls* settingsControls() override { return settings_.get(); }
    void runModuleSwitch(const QString& button) override;
    void reloadSites() override;
    void onlinedbbtnClick() override;
    void showReliabilityIndex(bool shown, const QString& total) override;
    void showWorkarea() override;
    void btnReminderEmailClick() override;
    void CheckNewMessage() override;
    RecordPage* openAndBegin(const RecordToBegin& record) override;
    std::span<const ModuleRight> moduleRights() const override;
    // The vehicle of the last exit and the Main page's summaries.
    QString currentSite() const;
    void restoreMainPage(const RestoreChoice& choice);
    void followCurrentVehicle();
    void showVehicleSummary();
    void selectSite(const QString& summarised);

    // lbactivemodule shows the caption of captionButton_ (the Main page's
    // without one) in the language in force.
    void showActiveCaption();
    void buildPages();
    void buildSettingsPage();
    void addLeaveProtocol(QWidget& page, const QString& homeButton);
    void buttonClicked(const QString& name);

    AppContext& app_;
    StartupServices& services_;
    std::unique_ptr<SettingsControls> settings_;
    std::unique_ptr<BackupProgress> backupProgress_;
    std::unique_ptr<DatabaseBackup> backup_;
    std::unique_ptr<PageLeave> pageLeave_;
    std::unique_ptr<ModuleSwitch> modules_;
    std::vector<std::unique_ptr<LeavablePage>> leavables_;
    int waits_ = 0;
    std::vector<PageRegistration> pages_;
    std::vector<QWidget*> pageWidgets_; // beside pages_
    // The buttons that open no page, with what they run on their page.
    QHash<QString, std::function<void()>> pageButtons_;
    QHash<QString, QPointer<QWidget>> namedControls_;
    reminders::LastRecompute reminderRecompute_;
    QToolBar* statusToolbar_ = nullptr;
    QLabel* statusPanels_[3] = {};
    std::function<QSize()> screenSize_;
    // The stored size, which a smaller screen cut, and the size the window
    // was shown with first: a window still at that size stores the wish.
    QSize wishedSize_;
    QSize startSize_;
    // The translated design captions of the language in force.
    DesignCaptions designCaptions_;
    Dialogs::Font windowFont_; // as applied: Qt's font keeps no colour or character set
    bool formShowDone_ = false;
    bool vehicleSummaryPending_ = false;
    QString summaryVehicle_; // the vehicle the Main page's box summarises
    bool closing_ = false;
    // The ribbon button whose caption lbactivemodule shows; none for the Main page.
    QString captionButton_;
    // The formats the dates on the window are shown in.
    FormatSettings shownFormats_;
    // The calculators' date edits that start from today.
    static constexpr const char* kEstimateDates[] = {"date14", "lastfilledt4", "date24"};
};
