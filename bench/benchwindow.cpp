/*
 * Drives the real main window from code and answers whatever it asks. prepareProgramFolder fills a
 * home folder first; then a BenchWindow on that folder goes through start(), login() and the
 * clicks, in that order. Dialogs, openers, restarts and the clock reach the program through the
 * Seams objects, so no question waits for a user. Steps that cannot go on, such as a refused login
 * or a missing button, throw.
 */
#include "benchwindow.h"

#include "app/loginpanel.h"
#include "app/programservices.h"
#include "app/tmainfrm.h"
#include "app/workarea.h"
#include "base/appcontext.h"
#include "base/mainini.h"
#include "base/platform.h"
#include "base/programfolder.h"
#include "base/settingskeys.h"
#include "benchdatabase.h"
#include "core/clock.h"
#include "core/exceptions.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cstdio>

Dialogs::Button BenchDialogs::message(const QString& caption, const QString& text, Kind,
                                      Buttons buttons) {
    note(caption + QStringLiteral(": ") + text);
    // The order of this list is the priority, not the order of the flags: Yes with No and Cancel
    // gives Yes, Ok with Cancel gives Ok. Ok is also the answer when none of the four is offered.
    for (const Button b : {Yes, Ok, No, Cancel})
        if (buttons & b)
            return b;
    return Ok;
}

void BenchDialogs::showText(const QString& text) {
    note(text);
}

std::optional<QString> BenchDialogs::input(const QString& caption, const QString&, const QString&) {
    note(QStringLiteral("input ") + caption);
    return std::nullopt;
}

std::optional<QString> BenchDialogs::password(const QString& caption, const QString&) {
    note(QStringLiteral("password ") + caption);
    return std::nullopt;
}

// The window is only recorded by its object name and never run; the caller gets 0 at once.
int BenchDialogs::modal(QObject& window) {
    note(QStringLiteral("window ") + window.objectName());
    return 0;
}

void NoRestarter::restart() {
    throw EOSError(QStringLiteral("no restart in a benchmark"));
}

namespace {

void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg &&
        !message.contains(QLatin1String("propagateSizeHints")))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

void useQuietOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
}

std::vector<int> fleetSizes(int argc, char** argv, std::vector<int> defaults) {
    if (argc <= 1)
        return defaults;
    std::vector<int> sizes;
    // An argument that is not a whole number becomes 0, as toInt() does on failure.
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QByteArray(argv[i]).toInt());
    return sizes;
}

QString programDatabase(const QString& home) {
    return QDir(home).filePath(QStringLiteral("database/Rodavo.db3"));
}

void prepareProgramFolder(const QString& home, const QString& fleet) {
    QDir(home).mkdir(QStringLiteral("database"));
    // QFile::copy never overwrites, so `home` must not hold a database yet. A folder that could
    // not be made also shows up here, as a failed copy.
    if (!QFile::copy(fleet, programDatabase(home)))
        throw EInOutError(QStringLiteral("cannot copy the fleet to ") + programDatabase(home));
    MainIni ini(QDir(home).filePath(QStringLiteral("Rodavo.ini")));
    ini.set(keys::Starts, 5);
    ini.set(keys::LastSite, 0);
    ini.set(keys::LastVehicle, 1);
    ini.set(keys::DownloadMessages, false);
    ini.set(keys::UploadFuelData, false);
}

// Complete only in this source file, which is why the constructor and destructor are defined here:
// unique_ptr needs the full type to delete it.
struct BenchWindow::Seams {
    BenchDialogs dialogs;
    NoOpener opener;
    NoRestarter restarter;
    SystemClock clock;
};

BenchWindow::BenchWindow(const QString& home) : home_(home), seams_(std::make_unique<Seams>()) {
    dialogs_ = &seams_->dialogs;
}

// Reverse order of creation: the window was built from the services and the context, the services
// from the context. The seams go last, as a member declared before all three.
BenchWindow::~BenchWindow() {
    window_.reset();
    services_.reset();
    context_.reset();
}

void BenchWindow::start() {
    context_ = std::make_unique<AppContext>(Platform{
        seams_->dialogs, seams_->opener, seams_->restarter, seams_->clock, home_, shippedFolder()});
    services_ = std::make_unique<ProgramServices>(*context_);
    window_ = std::make_unique<Tmainfrm>(*context_, *services_);
    window_->setScreenSize([] { return QSize(1280, 1024); });
    window_->resize(QSize(1280, 1024));
    window_->show();
    QElapsedTimer timer;
    timer.start();
    // Startup finishes inside event handlers, so events must be pumped until the session says so.
    // After 600000 ms (ten minutes) the wait ends without an error.
    while (!context_->session.StartupDone && timer.elapsed() < 600000)
        QApplication::processEvents();
    settle();
}

void BenchWindow::login() {
    Tmainfrm& w = *window_;
    w.pnlLogin->username->setCurrentIndex(w.pnlLogin->username->findText("admin"));
    w.pnlLogin->password->setText(QString::fromLatin1(kBenchFleetPassword));
    w.pnlLogin->btnLogin->click();
    settle();
    // A refusal is told by the work area staying hidden. isVisible() also needs the parent windows
    // shown, so start() has to come first.
    if (!w.workarea->isVisible())
        throw EInvalidOperation(QStringLiteral("the login was refused"));
}

void BenchWindow::settle() {
    // One round may queue work for the next, as when a handler leaves a layout that leads to a
    // paint. The count is fixed, so callers that time a click include the same number of rounds.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void BenchWindow::clickRibbon(const char* button) {
    QToolButton* b = window_->toolButton(QString::fromLatin1(button));
    // click() does nothing on a disabled button, so without this check a benchmark could time an
    // empty click.
    if (!b || !b->isEnabled())
        throw EInvalidOperation(QStringLiteral("no ribbon button %1").arg(button));
    b->click();
    settle();
}

QObject* BenchWindow::find(const char* name) const {
    // Searches the whole tree below the window. Only a missing name throws; an object of another
    // class passes and comes out of named() as null.
    QObject* found = window_->findChild<QObject*>(QString::fromLatin1(name));
    if (!found)
        throw EInvalidOperation(QStringLiteral("the window has no %1").arg(name));
    return found;
}

QPushButton* BenchWindow::button(const char* name) const {
    return named<QPushButton>(name);
}

void BenchWindow::reportDialogs() const {
    if (dialogs_->shown.empty())
        return;
    std::printf("         | dialogs met:");
    // Counts run from construction, so dialogs met during start() and login() are included.
    for (const auto& [what, times] : dialogs_->shown)
        std::printf(" [%dx %s]", times, qPrintable(what));
    std::printf("\n");
}
