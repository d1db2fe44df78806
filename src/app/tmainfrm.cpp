#include "app/tmainfrm.h"

#include "app/backupprogress.h"
#include "app/changelampwidget.h"
#include "app/formcreate.h"
#include "app/leftmenu.h"
#include "app/loginpanel.h"
#include "app/mainpage.h"
#include "app/messagesign.h"
#include "app/moduleswitch.h"
#include "app/moduletable.h"
#include "app/pagecontrols.h"
#include "app/pageleave.h"
#include "app/pages.h"
#include "app/programservices.h"
#include "app/ribbon.h"
#include "app/settingspage.h"
#include "app/startupservices.h"
#include "app/workarea.h"
#include "base/appcontext.h"
#include "base/consumption.h"
#include "base/databasebackup.h"
#include "base/guarded.h"
#include "base/mailer.h"
#include "base/odometer.h"
#include "base/settingskeys.h"
#include "base/translation.h"
#include "base/workingvehicle.h"
#include "core/dateformat.h"
#include "core/exceptions.h"
#include "core/numberformat.h"
#include "data/dataset.h"
#include "data/moduledatasets.h"
#include "online/onlinedbwindow.h"
#include "reminders/reminderarea.h"
#include "statistics/coststatpages.h"
#include "ui/backgroundwork.h"
#include "ui/captionplacing.h"
#include "ui/datasetmodel.h"
#include "ui/platformtranslation.h"
#include "ui/qtdialogs.h"
#include "ui/waitcursor.h"
#include "ui/widgets/celltextstyle.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/pagelayout.h"
#include "users/login.h"
#include "users/userspage.h"
#include "vehicles/odometerbox.h"
#include "vehicles/odometerpage.h"

#include <QAbstractButton>
#include <QAbstractItemView>

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

// The window font of the settings, with its colour as the text colour of
// every control that takes the window's palette. A system colour (outside
// 0..$FFFFFF) leaves the style's text colours.
void Tmainfrm::setWindowFont(const Dialogs::Font& f) {
    windowFont_ = f;
    setFont(toQFont(f));
    QPalette colours = QApplication::palette();
    if (const QColor text = toQColor(f.color); text.isValid()) {
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            colours.setColor(role, text);
    }
    setPalette(colours);
}

Tmainfrm::Tmainfrm(AppContext& app, StartupServices& services, QWidget* parent)
    : Tmainfrm(app, services, pageRegistrations(), parent) {}

Tmainfrm::Tmainfrm(AppContext& app, StartupServices& services, std::vector<PageRegistration> pages,
                   QWidget* parent)
    : QMainWindow(parent), app_(app), services_(services), pages_(std::move(pages)) {
    useCellTextStyle();
    // A grid that fails to read what it draws is told of after its paint:
    // a dialog must not open inside one.
    DatasetModel::setFaultHandler([this](const char* where, std::exception_ptr fault) {
        QTimer::singleShot(0, this, [this, where, fault] {
            guarded(app_.report, where, [&] { std::rethrow_exception(fault); });
        });
    });
    checkPageRegistry(pages_);
    app_.db.add(pageDatasets(pages_));
    setObjectName(QStringLiteral("mainfrm"));
    setWindowTitle(QStringLiteral("Rodavo"));
    // The display's resolution in its own pixels, as its settings name it: a
    // desktop that enlarges everything by 10 % still has its 1280x768.
    screenSize_ = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize()
                      : QSize(1280, 1024);
    };
    settings_ = std::make_unique<SettingsControls>(app_.ini, app_.formats, app_.report, *this,
                                                   app_.platform.opener, app_.programFolder());
    // The stored font is the window's before its controls are made: each
    // takes it as it is made, where a font set afterwards walks every
    // control of every page once more. Applying the settings sets it again,
    // which then changes nothing.
    setWindowFont(storedFont(app_.ini));
    buildWidgets();
    checkPageControls(pages_, *this);
    const FormCreateResult created =
        FormCreate(app_.ini, app_.formats, *settings_, app_.report, app_.shippedFolder());
    applyFormCreate(created);
    // A password the user gives (typed whole on the Settings page) belongs
    // to the mail server the settings name at that moment (attached after
    // the settings were loaded, so loading them binds nothing).
    settings_->attachHandler(
        QLatin1String("esmtppassword"),
        [this](SettingsControls&, const ControlDef&) { bindMailPassword(app_.ini); });
    shownFormats_ = app_.formats;
    // The due-item scan's alarm and the Main page's due items.
    app_.session.due.changed = [this] {
        pnlToolbar->alarm->setVisible(app_.session.due.alarm);
        mainPage->reminderArea->showDueItems();
    };
}

Tmainfrm::~Tmainfrm() {
    DatasetModel::setFaultHandler({});
    app_.session.due.changed = {};
}

void Tmainfrm::buildWidgets() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    pnlLogin = new LoginPanel(central);
    pnlToolbar = new RibbonPanel(ribbonLayout(pages_), app_.texts, central);
    leftpanel = new LeftMenu(central);
    workarea = new Workarea(workareaPages(pages_), central);
    auto* row = new QHBoxLayout;
    row->addWidget(leftpanel);
    pageScroll = new pagelayout::PageScrollArea(workarea, central);
    row->addWidget(pageScroll, 1);
    column->addWidget(pnlLogin);
    column->addWidget(pnlToolbar);
    column->addLayout(row, 1);
    setCentralWidget(central);

    // Logged out: the pages and the left menu wait for a login.
    workarea->setVisible(false);
    leftpanel->setVisible(false);

    // The Main page's logo.
    QWidget* mainTab = workarea->page(QStringLiteral("tab0"));
    auto* mainLayout = new QVBoxLayout(mainTab);
    mainimage = new QLabel(mainTab);
    mainimage->setObjectName(QStringLiteral("mainimage"));
    mainLayout->addWidget(mainimage);
    mainPage = new MainPage(app_, *settings_, *mainTab);
    connect(mainPage, &MainPage::vehicleClicked, this, &Tmainfrm::DBGrid8CellClick);
    connect(mainPage, &MainPage::currentVehicleChanged, this, &Tmainfrm::followCurrentVehicle);
    connect(mainPage, &MainPage::siteSelected, this, &Tmainfrm::dbsiteslistSelect);
    connect(mainPage->btnResetSiteFilter, &QPushButton::clicked, this,
            &Tmainfrm::btnResetSiteFilterClick);
    connect(mainPage->costPages, &CostStatPages::refreshRequested, this,
            &Tmainfrm::btnRefreshStatClick);
    connect(mainPage->btnUpdateReminder, &QPushButton::clicked, this,
            &Tmainfrm::btnUpdateReminderClick);
    connect(mainPage->btnUpdateReliability, &QPushButton::clicked, this,
            &Tmainfrm::btnUpdateReliabilityClick);
    connect(mainPage->onlinedbbtn, &QPushButton::clicked, this, &Tmainfrm::onlinedbbtnClick);
    // The Main page's shortcuts (Add vehicle, the due-item sign of its
    // reminder tab) run the module switch of their ribbon button.
    for (const SwitchShortcut& s : switchShortcuts()) {
        const QString name = QString::fromLatin1(s.button);
        if (auto* b = mainTab->findChild<QAbstractButton*>(name))
            connect(b, &QAbstractButton::clicked, this, [this, name] { buttonClicked(name); });
    }

    // The status bar: user, (free), database path, and the change lamp.
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    dbstatus = new ChangeLampWidget(app_.db, app_.report, bar);
    bar->addWidget(dbstatus);
    const int widths[3] = {250, 150, 500};
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel(bar);
        statusPanels_[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        if (i == 1)
            setWorkStatusLine(*this, statusPanels_[i]);
        statusPanels_[i]->setMinimumWidth(widths[i]);
        bar->addWidget(statusPanels_[i], i == 2 ? 1 : 0);
    }
    setStatusBar(bar);

    // The hidden restart button, pressed by code only.
    btnRestart = new QPushButton(this);
    btnRestart->setObjectName(QStringLiteral("btnRestart"));
    btnRestart->setVisible(false);

    // The backup's progress bar on a toolbar of its own, its labels on the
    // Administration page.
    statusToolbar_ = new QToolBar(this);
    statusToolbar_->setObjectName(QStringLiteral("tbBackup"));
    statusToolbar_->setMovable(false);
    addToolBar(Qt::BottomToolBarArea, statusToolbar_);

    pageLeave_ = std::make_unique<PageLeave>(app_, *this);
    modules_ = std::make_unique<ModuleSwitch>(app_, *pageLeave_, *this);
    buildSettingsPage();
    buildPages();
    // The About page's version labels.
    if (QWidget* about = builtPage(u"tab7")) {
        ver = about->findChild<QLabel*>(QStringLiteral("ver"));
        dbver = about->findChild<QLabel*>(QStringLiteral("dbver"));
    }
    if (!ver || !dbver) {
        ver = new QLabel(this);
        dbver = new QLabel(this);
        ver->setObjectName(QStringLiteral("ver"));
        dbver->setObjectName(QStringLiteral("dbver"));
        ver->hide();
        dbver->hide();
    }

    // The backup: its progress on the status toolbar, its labels on the
    // Administration page; the Users and Settings pages start it.
    auto* users = page<UsersPage>(u"tab4");
    if (!users)
        throw EInvalidOperation(QStringLiteral("the Administration page (tab4) is not registered"));
    backupProgress_ = std::make_unique<BackupProgress>(*statusToolbar_, users->backupLabelsLayout(),
                                                       app_.texts, app_.formats);
    backup_ =
        std::make_unique<DatabaseBackup>(app_.db, app_.ini, app_.formats, app_.texts, app_.platform,
                                         app_.report, *backupProgress_, dbstatus->timer(), this);
    connect(users->btnBackup, &QPushButton::clicked, backup_.get(),
            &DatabaseBackup::btnBackupClick);
    connect(settingsPage->btnVacuum, &QPushButton::clicked, backup_.get(),
            &DatabaseBackup::btnVacuumClick);
    connect(settingsPage->btnChangeUserPassword, &QPushButton::clicked, users,
            &UsersPage::btnChangeUserPasswordClick);

    connect(pnlToolbar, &RibbonPanel::buttonClicked, this, &Tmainfrm::buttonClicked);
    connect(leftpanel, &LeftMenu::buttonClicked, this, &Tmainfrm::buttonClicked);
    connect(pnlLogin->btnLogin, &QPushButton::clicked, this, &Tmainfrm::btnLoginClick);
    connect(pnlLogin->changebtn, &QPushButton::clicked, this, &Tmainfrm::changebtnClick);
    connect(pnlLogin->specloginbtn, &QPushButton::clicked, this, &Tmainfrm::specloginbtnClick);
    connect(btnRestart, &QPushButton::clicked, this, &Tmainfrm::btnRestartClick);

    // The notification-area icon, where the desktop offers one.
    auto* trayMenu = new QMenu(this);
    MenuItem1 = trayMenu->addAction(QStringLiteral("Exit"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    connect(MenuItem1, &QAction::triggered, this, &Tmainfrm::MenuItem1Click);
    TrayIcon1 = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_ComputerIcon), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(QStringLiteral("Rodavo"));
    TrayIcon1->setContextMenu(trayMenu);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        TrayIcon1->show();
}

namespace {

// What the page-leave protocol asks of a record page: its Save button's
// state (a typed but unposted edit counts as pending) and its Cancel.
class RecordPageLeave final : public LeavablePage {
public:
    explicit RecordPageLeave(RecordPage& page) : page_(page) {}
    // Save lit by a New the user has not touched asks nothing.
    bool saveEnabled(const QString& /*saveButton*/) const override {
        return page_.hasPendingEdits();
    }
    void cancel(const QString& cancelButton) override {
        if (QPushButton* b = page_.button(cancelButton))
            b->click();
    }
    bool untouchedChanges(const QString& dataset) const override {
        return dataset == page_.declaration().datasetName() && page_.untouchedNewRecord();
    }

private:
    RecordPage& page_;
};

} // namespace

void Tmainfrm::buildSettingsPage() {
    SettingsPage::Hooks hooks;
    hooks.windowFont = [this] {
        Dialogs::Font f = windowFont_;
        f.name = font().family();
        f.size = font().pointSize();
        f.style = (font().bold() ? 1 : 0) | (font().italic() ? 2 : 0) |
                  (font().underline() ? 4 : 0) | (font().strikeOut() ? 8 : 0);
        return f;
    };
    hooks.setWindowFont = [this](const Dialogs::Font& f) { setWindowFont(f); };
    hooks.switchLanguage = [this](const QString& code) { switchLanguage(code); };
    hooks.setRibbonStyle = [this](RibbonStyle style) {
        pnlToolbar->maintoolbar->setRibbonStyle(style);
    };
    settingsPage = new SettingsPage(app_, *settings_, hooks);
    workarea->replacePage(settingsPage);
    connect(settingsPage->btnSetDatabase, &QPushButton::clicked, this,
            &Tmainfrm::btnSetDatabaseClick);
    // Before a login (the first start shows the Settings page) Home goes
    // back to the login panel: the Main page is for logged-in users.
    connect(settingsPage->btnHome4, &QPushButton::clicked, this, [this] {
        if (app_.session.StatusUser.isEmpty())
            workarea->setVisible(false);
        else
            pageLeave_->homeClick(QStringLiteral("btnHome4"));
    });
}

// The registered pages take the places of their placeholders in workarea;
// the buttons they answer become known by name and their Home buttons run
// the leave protocol.
void Tmainfrm::buildPages() {
    for (const PageRegistration& r : pages_) {
        QWidget* widget = r.create(app_, *this);
        if (widget->objectName() != r.page || !workarea->page(r.page)) {
            const QString name = widget->objectName();
            delete widget;
            throw EInvalidOperation(
                QStringLiteral("the page registered as %1 is named %2").arg(r.page, name));
        }
        workarea->replacePage(widget);
        pageWidgets_.push_back(widget);
        for (const PageButton& b : r.buttons)
            pageButtons_.insert(b.button, [click = b.click, widget] { click(*widget); });
        for (const QString& home : r.homeButtons)
            addLeaveProtocol(*widget, home);
    }

    // tab1Enter / tab1Exit: the toolbar's vehicle name is covered while the
    // focus is on the Vehicle page.
    if (QWidget* vehicles = builtPage(u"tab1")) {
        connect(
            qApp, &QApplication::focusChanged, vehicles,
            [vehicles, toolbar = QPointer<RibbonPanel>(pnlToolbar)](QWidget* old, QWidget* now) {
                const auto onPage = [vehicles](const QWidget* w) {
                    return w && (w == vehicles || vehicles->isAncestorOf(w));
                };
                if (toolbar && onPage(old) != onPage(now))
                    toolbar->setVehicleCovered(onPage(now));
            });
    }
}

// A record page is left by its Save state and Cancel buttons; another page
// says itself what is pending.
void Tmainfrm::addLeaveProtocol(QWidget& page, const QString& home) {
    auto* button = page.findChild<QAbstractButton*>(home);
    if (!button)
        throw EInvalidOperation(
            QStringLiteral("page %1 has no Home button %2").arg(page.objectName(), home));
    LeavablePage* leavable = dynamic_cast<LeavablePage*>(&page);
    const auto leave = [this, home] { pageLeave_->homeClick(home); };
    auto* record = dynamic_cast<RecordPage*>(&page);
    if (record) {
        leavables_.push_back(std::make_unique<RecordPageLeave>(*record));
        leavable = leavables_.back().get();
    }
    if (leavable)
        pageLeave_->registerPage(home, *leavable);
    // A record page's own Home handler gives way to the shared protocol.
    if (record && record->declaration().homeButton == home)
        record->setHomeHandler(leave);
    else
        connect(button, &QAbstractButton::clicked, this, leave);
}

QWidget* Tmainfrm::builtPage(QStringView name) const {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].page == name)
            return pageWidgets_[i];
    }
    return nullptr;
}

void Tmainfrm::buttonClicked(const QString& name) {
    // The web pages of the left menu, at the addresses the settings give.
    const auto openPage = [&](const char* calledBy, const keys::TextKey& key) {
        guarded(app_.report, calledBy, [&] {
            const QString address = app_.ini.get(key);
            if (!address.isEmpty())
                app_.platform.opener.openUrl(address);
        });
    };
    if (name == QLatin1String("leftyoutube"))
        openPage("leftyoutubeClick", keys::VideoChannelAddress);
    else if (name == QLatin1String("dbfleetbookingnote"))
        openPage("mbtn75Click", keys::FacebookPageAddress);
    else if (name == QLatin1String("btnLogout") || name == QLatin1String("leftlogout"))
        btnLogoutClick();
    else if (name == QLatin1String("btnExit"))
        btnExitClick();
    else if (name == QLatin1String("lefthome"))
        modules_->lefthomeClick();
    // A button that opens no page runs what its page answers to it (mbtn76:
    // the odometer certificate).
    else if (!modules_->click(name)) {
        if (const auto b = pageButtons_.constFind(name); b != pageButtons_.constEnd())
            (*b)();
    }
}

void Tmainfrm::applyFormCreate(const FormCreateResult& result) {
    if (result.stepsDone < 8)
        return;
    setWindowFont(result.font);
    pnlToolbar->maintoolbar->setRibbonStyle(result.ribbonStyle);
    settingsPage->setLanguages(result.languages);

    const WindowPlacement& p = result.placement;
    applyStartBounds(QRect(p.left, p.top, p.width, p.height));
    if (p.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    if (result.stepsDone < 9)
        return;
    guarded(app_.report, "FormCreate", [&] { switchLanguage(result.language); });
    ApplyCaptions();
}

QRect Tmainfrm::fitToScreen(const QRect& wish, const QRect& available, const QMargins& frame) {
    const QRect area = available.marginsRemoved(frame);
    QRect fitted(wish.topLeft(), wish.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() + 1 - fitted.height()));
    return fitted;
}

// The screen the stored bounds are on (the primary one when none is) gives
// the room. Before the window is first shown its frame is not known yet: it
// is taken as a title bar and thin borders.
void Tmainfrm::applyStartBounds(const QRect& wish) {
    wishedSize_ = wish.size();
    const QScreen* screen = QGuiApplication::screenAt(wish.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        setGeometry(wish);
        return;
    }
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull()) {
        const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
        const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        frame = QMargins(border, title + border, border, border);
    }
    setGeometry(fitToScreen(wish, screen->availableGeometry(), frame));
}

void Tmainfrm::switchLanguage(const QString& code) {
    // The translations ship with the program; RODAVO_HOME does not move them.
    const std::optional<DesignCaptions> captions =
        ::switchLanguage(app_.texts, app_.shippedFolder(), code);
    if (!captions)
        return;
    loadPlatformTranslation(code);
    // The translator's part: the design captions of the ribbon items the text
    // table leaves alone, of the pages, the login panel and the rest.
    designCaptions_ = *captions;
    pnlToolbar->applyDesignCaptions(designCaptions_);
    placeDesignCaptions(*this, *pnlToolbar->maintoolbar, designCaptions_);
    showDbVersion();
    ApplyCaptions();
    showActiveCaption();
    for (DateEdit* edit : findChildren<DateEdit*>())
        edit->showHint();
    // The "(stored)" of the password edit.
    if (settingsPage)
        settingsPage->refreshAll();
}

void Tmainfrm::showDbVersion() {
    dbver->setText(app_.texts.caption(QStringLiteral("Database version: ")) +
                   QString::number(app_.session.DbVersion));
}

void Tmainfrm::ApplyCaptions() {
    // The ribbon's tabs, panes and buttons.
    pnlToolbar->applyCaptions(app_.texts);

    placeGridTitles(*this, app_.texts);
}

QLabel* Tmainfrm::statusPanel(int index) const {
    return index >= 0 && index < 3 ? statusPanels_[index] : nullptr;
}

QToolButton* Tmainfrm::toolButton(const QString& name) const {
    if (QToolButton* b = pnlToolbar->button(name))
        return b;
    return leftpanel->button(name);
}

bool Tmainfrm::LeaveModules() {
    return pageLeave_->LeaveModules();
}

void Tmainfrm::controlChanged(const ControlDef& control) {
    if (settingsPage)
        settingsPage->refreshControl(control);
    if (mainPage && control.page == Page::Main)
        mainPage->costPages->refreshControl(control);
}

void Tmainfrm::setRibbonItemsVisible(QLatin1String button, QLatin1String pane, bool visible) {
    if (!button.isEmpty())
        pnlToolbar->maintoolbar->setItemVisible(QString(button), visible);
    if (!pane.isEmpty())
        pnlToolbar->maintoolbar->setItemVisible(QString(pane), visible);
}

QString Tmainfrm::currentVehicle() const {
    return app_.session.working.vehicle;
}

void Tmainfrm::beginWait() {
    if (waits_++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void Tmainfrm::endWait() {
    if (waits_ > 0 && --waits_ == 0)
        QApplication::restoreOverrideCursor();
}

// The page shown is what goes out of sight while a switch prepares the next
// one: hiding the page area itself would walk the widgets of every page
// built, shown or not. Shown again, the page area shows too (a switch run
// before the login, as at the first start, opens it).
void Tmainfrm::setWorkareaVisible(bool visible) {
    if (QWidget* page = workarea->currentWidget())
        page->setVisible(visible);
    if (visible)
        workarea->setVisible(true);
}

void Tmainfrm::selectPage(int index) {
    workarea->setCurrentIndex(index);
    QWidget* shown = workarea->widget(index);
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pageWidgets_[i] == shown && pages_[i].onShow)
            pages_[i].onShow(*shown, *this);
    }
}

void Tmainfrm::showModuleCaption(const QString& button) {
    captionButton_ = button;
    showActiveCaption();
}

// The caption is read in the language in force each time: the ribbon
// button's, or the Main page's design caption.
void Tmainfrm::showActiveCaption() {
    const QToolButton* b = pnlToolbar->button(captionButton_);
    pnlToolbar->lbactivemodule->setText(b ? b->text() : app_.texts.caption(workarea->caption(0)));
}

bool Tmainfrm::pageBuilt(const QString& page) const {
    return builtPage(page) != nullptr;
}

bool Tmainfrm::enterPage(const QString& page, PageEntry& entry) {
    const PageRegistration* registration = findPageRegistration(pages_, page);
    if (!registration || !registration->onEnter)
        return false;
    registration->onEnter(entry);
    return true;
}

// A page of the routine's class comes before one that holds a page of it.
void Tmainfrm::runRoutine(const PageRoutine& routine) {
    if (routine.runOn(*this, false))
        return;
    for (const bool within : {false, true}) {
        for (QWidget* page : pageWidgets_) {
            if (routine.runOn(*page, within))
                return;
        }
    }
    throw EInvalidOperation(QStringLiteral("a routine of a page that is not built was run"));
}

template <typename Control> Control& Tmainfrm::controlNamed(const QString& name) {
    if (auto* control = qobject_cast<Control*>(widgetNamed(name)))
        return *control;
    throw EInvalidOperation(QStringLiteral("the window has no %1 named %2")
                                .arg(QLatin1String(Control::staticMetaObject.className()), name));
}

QWidget* Tmainfrm::widgetNamed(const QString& name) {
    QPointer<QWidget>& kept = namedControls_[name];
    if (!kept)
        kept = findChild<QWidget*>(name);
    return kept;
}

void Tmainfrm::setChecked(const QString& control, bool checked) {
    controlNamed<QAbstractButton>(control).setChecked(checked);
}

void Tmainfrm::setControlVisible(const QString& control, bool visible) {
    controlNamed<QWidget>(control).setVisible(visible);
}

void Tmainfrm::setControlEnabled(const QString& control, bool enabled) {
    controlNamed<QWidget>(control).setEnabled(enabled);
}

void Tmainfrm::selectFirstTab(const QString& pageControl) {
    controlNamed<QTabWidget>(pageControl).setCurrentIndex(0);
}

void Tmainfrm::runModuleSwitch(const QString& button) {
    modules_->click(button);
}

// The page must be the one the switch showed: a refused module, or a page
// left open because its own edits were kept, begins nothing.
RecordPage* Tmainfrm::openAndBegin(const RecordToBegin& record) {
    modules_->click(record.button);
    auto* page = qobject_cast<RecordPage*>(builtPage(record.page));
    if (!page || !page->isVisible())
        return nullptr;
    return page->beginWith(record.values, record.calledBy, record.touched) ? page : nullptr;
}

void Tmainfrm::reloadSites() {
    mainPage->reloadSites();
}

void Tmainfrm::onlinedbbtnClick() {
    openOnlineVehicleDatabase(app_, *this, this);
}

void Tmainfrm::clickButton(const QString& name) {
    controlNamed<QAbstractButton>(name).click();
}

void Tmainfrm::DBGrid8CellClick() {
    guarded(app_.report, "DBGrid8CellClick", [this] {
        mainPage->showVehicles();
        app_.session.working.vehicle = mainPage->activeVehicle();
        pnlToolbar->vehicle->setText(app_.session.working.vehicle);
        showVehicleSummary();
        showMainPage();
        // A vehicle of a site, picked while no site is chosen, chooses it;
        // the narrowed list keeps it, so its summary is not made again.
        const QString site = mainPage->activeVehicleValue(u"SITE");
        if (!site.isEmpty() && currentSite().isEmpty() && mainPage->chooseSite(site))
            selectSite(summaryVehicle_);
    });
}

// Every summary of the program's vehicle: the box starts from "0", the
// vehicle's fill-ups and readings fill it, then the reminders and the cost
// figures follow. With no vehicle the box is empty.
void Tmainfrm::showVehicleSummary() {
    const QString vehicle = currentVehicle();
    summaryVehicle_ = vehicle;
    if (vehicle.isEmpty()) {
        app_.session.working.showBox(odoregister::noVehicleBox());
        return;
    }
    {
        // The box shows what the steps made of it, once.
        const WorkingVehicle::HeldBox once(app_.session.working);
        odoregister::BoxTexts zero = app_.session.working.box;
        zero.odometer = zero.firstodometer = zero.covereddistance = QStringLiteral("0");
        app_.session.working.showBox(zero);
        guarded(app_.report, "FuelStat", [&] {
            odoregister::showFillUpSummary(app_,
                                           FuelStat(app_.db.connection(), vehicle, app_.formats));
        });
        odoregister::summariseWorkingVehicle(app_);
    }
    // The reminders recomputed, unless nothing they depend on changed since
    // the last run.
    guarded(app_.report, "UpdateReminder", [this] {
        reminderRecompute_.recomputeWhenStale(app_.db.connection(), app_.clock().today());
    });
    ShowMainReminder();
    // Reports its own failure; the pick goes on.
    mainPage->MakeFullStat();
    if (mainPage->activeVehicleValue(u"ID").toLongLong() > 0) {
        mainPage->btnUpdateReminder->setEnabled(true);
        mainPage->btnUpdateReliability->setEnabled(true);
        mainPage->onlinedbbtn->setEnabled(true);
    }
}

QString Tmainfrm::currentSite() const {
    return app_.session.working.site;
}

void Tmainfrm::dbsiteslistSelect() {
    selectSite(QString());
}

// The vehicle list narrowed to the chosen site, and the vehicle it then
// stands on picked. `summarised` is the vehicle a running pick has just
// summarised: when the list still stands on it, it is not picked again.
void Tmainfrm::selectSite(const QString& summarised) {
    guarded(app_.report, "dbsiteslistSelect", [&] {
        WaitCursor wait;
        mainPage->filterVehiclesBySite(currentSite());
        if (!summarised.isEmpty() && mainPage->activeVehicle() == summarised) {
            mainPage->showVehicles();
            return;
        }
        DBGrid8CellClick();
    });
}

void Tmainfrm::btnResetSiteFilterClick() {
    guarded(app_.report, "btnResetSiteFilterClick", [this] {
        WaitCursor wait;
        mainPage->resetSiteFilters();
        for (const PageRegistration& r : pages_) {
            if (r.onSiteReset && pageBuilt(r.page))
                runRoutine(r.onSiteReset);
        }
    });
}

void Tmainfrm::btnRefreshStatClick() {
    mainPage->MakeFullStat();
}

void Tmainfrm::showReliabilityIndex(bool shown, const QString& total) {
    mainPage->showReliability(shown, total);
}

void Tmainfrm::showWorkarea() {
    workarea->setVisible(true);
}

void Tmainfrm::CheckNewMessage() {
    ::CheckNewMessage(app_, *this);
}

// The Reminder page's button always sends, whatever start-up and exit do.
void Tmainfrm::btnReminderEmailClick() {
    ProgramServices(app_).btnReminderEmailClick();
}

void Tmainfrm::btnUpdateReminderClick() {
    guarded(app_.report, "btnUpdateReminderClick", [this] {
        WaitCursor wait;
        services_.btnReminderRefreshClick();
    });
}

// The Reliability page's calculation, for the current vehicle.
void Tmainfrm::btnUpdateReliabilityClick() {
    guarded(app_.report, "btnUpdateReliabilityClick", [this] {
        WaitCursor wait;
        clickButton(QStringLiteral("btnCalcReliabilityIndex"));
    });
}

// The program's vehicle is the current row of the Main page's list, whether
// the user clicked it or the list moved there (opened, filtered, re-read).
// Its summary follows once the running handler is done.
void Tmainfrm::followCurrentVehicle() {
    app_.session.working.vehicle = mainPage->activeVehicle();
    pnlToolbar->vehicle->setText(app_.session.working.vehicle);
    const Dataset& vehicles = app_.db.dataset(moduledata::tblActiveVehicle);
    pnlToolbar->showVehiclePicture(vehicles.isOpen() && !vehicles.isEmpty()
                                       ? vehicles.value(u"PICTURE").toByteArray()
                                       : QByteArray());
    if (vehicleSummaryPending_ || currentVehicle() == summaryVehicle_)
        return;
    vehicleSummaryPending_ = true;
    QTimer::singleShot(0, this, [this] {
        vehicleSummaryPending_ = false;
        if (currentVehicle() != summaryVehicle_)
            guarded(app_.report, "DBGrid8CellClick", [this] { showVehicleSummary(); });
    });
}

void Tmainfrm::restoreMainPage(const RestoreChoice& choice) {
    guarded(app_.report, "restoreMainPage", [&] {
        Dataset& vehicles = app_.db.dataset(moduledata::tblActiveVehicle);
        mainPage->reloadSites();
        const bool vehicleFollows = choice.restore && choice.vehicleRecNo > 0 && vehicles.isOpen();
        if (choice.restore && choice.runSiteSelect) {
            mainPage->chooseSiteIndex(choice.siteIndex);
            // The vehicle restored next is the one picked: the site only
            // narrows the list it is found in.
            if (vehicleFollows) {
                WaitCursor wait;
                mainPage->filterVehiclesBySite(currentSite());
            } else {
                dbsiteslistSelect();
            }
        }
        mainPage->showVehicles();
        if (vehicleFollows) {
            vehicles.setRecNo(choice.vehicleRecNo);
            mainPage->showVehicles();
            DBGrid8CellClick();
        }
    });
    services_.restoreMainPage(choice);
}

void Tmainfrm::ShowMainReminder() {
    guarded(app_.report, "ShowMainReminder", [this] { mainPage->ShowMainReminder(); });
}

void Tmainfrm::showMainPage() {
    workarea->setCurrentIndex(0);
    showModuleCaption(QString());
}

void Tmainfrm::setPanelVisible(QLatin1String panel, bool visible) {
    if (QWidget* w = findChild<QWidget*>(QString(panel)))
        w->setVisible(visible);
}

// The dates already on the window were written in the formats before the
// change: each is shown again in the new ones, and the grids are drawn again.
void Tmainfrm::formatsChanged(const FormatSettings& formats) {
    const QDate today = app_.clock().today();
    for (DateEdit* edit : findChildren<DateEdit*>()) {
        QDate date;
        if (edit->text().isEmpty())
            edit->showDate(std::nullopt); // its hint names the new format
        else if (TryStrToDate(edit->text(), date, shownFormats_, today))
            edit->showDate(date);
    }
    for (const char* name : kEstimateDates) {
        auto* edit = findChild<QLineEdit*>(QString::fromLatin1(name));
        QDate date;
        if (edit && TryStrToDate(edit->text(), date, shownFormats_, today))
            edit->setText(DateToStr(date, formats));
    }
    shownFormats_ = formats;
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
        if (auto* list = qobject_cast<GridView*>(view))
            list->textsChanged(); // a longer date widens its column
        else
            view->viewport()->update();
    }
}

void Tmainfrm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!formShowDone_) {
        formShowDone_ = true;
        startSize_ = normalGeometry().size();
        // The start-up may show dialogs: it runs once the window is up.
        QTimer::singleShot(0, this, &Tmainfrm::FormShow);
    }
}

std::span<const ModuleRight> Tmainfrm::moduleRights() const {
    return ::moduleRights();
}
