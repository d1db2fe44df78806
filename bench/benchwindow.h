#pragma once

// The real main window built offscreen over a program folder of its own, for
// the benchmarks that time what a user's click runs: every question answered
// Yes (else OK), every file dialog cancelled, and what was shown counted.

#include "base/dialogs.h"
#include "base/platform.h"

#include <QString>
#include <QtGlobal>

#include <map>
#include <memory>
#include <vector>

class AppContext;
class ProgramServices;
class QPushButton;
class Tmainfrm;

class BenchDialogs final : public Dialogs {
public:
    Button message(const QString& caption, const QString& text, Kind, Buttons buttons) override;
    void showText(const QString& text) override;
    std::optional<QString> input(const QString& caption, const QString&, const QString&) override;
    std::optional<QString> password(const QString& caption, const QString&) override;
    std::optional<QString> openFile(const FileChoice&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileChoice&) override { return std::nullopt; }
    std::optional<QString> folder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<Font> font(const Font&) override { return std::nullopt; }
    int modal(QObject& window) override;

    // What was shown, by its first 120 characters, and how often.
    std::map<QString, int> shown;

private:
    void note(const QString& what) { ++shown[what.left(120)]; }
};

// Nothing is opened, and a restart is refused.
class NoOpener final : public Opener {
public:
    bool openUrl(const QString&) override { return true; }
    bool openFile(const QString&) override { return true; }
};

class NoRestarter final : public Restarter {
public:
    void restart() override;
};

// Before the application is made: the offscreen platform unless another is
// set, and of its messages only the warnings that concern the work (its
// notes on window hints do not).
void useQuietOffscreen();

// The fleet sizes named on the command line, else `defaults`.
std::vector<int> fleetSizes(int argc, char** argv, std::vector<int> defaults);

// Copies `fleet` into `home` as the program folder's database and writes the
// settings of a program started before (no dialogs of the first starts, no
// downloads), with the first site and vehicle as the last chosen.
void prepareProgramFolder(const QString& home, const QString& fleet);

// The path of the database prepareProgramFolder() put into `home`.
QString programDatabase(const QString& home);

class BenchWindow {
public:
    explicit BenchWindow(const QString& home);
    ~BenchWindow();

    // The window created, shown and through its first show.
    void start();
    // The administrator logged in with the bench fleet's password.
    void login();
    // What the window leaves for after a handler: deferred row handlers,
    // layouts and paints.
    static void settle();

    Tmainfrm& window() { return *window_; }
    void clickRibbon(const char* button);
    QPushButton* button(const char* name) const;
    template <typename T> T* named(const char* name) const;
    BenchDialogs& dialogs() { return *dialogs_; }
    // Prints the dialogs met, when there were any.
    void reportDialogs() const;

private:
    QObject* find(const char* name) const;

    QString home_;
    struct Seams;
    std::unique_ptr<Seams> seams_;
    BenchDialogs* dialogs_ = nullptr;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<ProgramServices> services_;
    std::unique_ptr<Tmainfrm> window_;
};

template <typename T> T* BenchWindow::named(const char* name) const {
    return qobject_cast<T*>(find(name));
}
