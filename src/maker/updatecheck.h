#pragma once

#include "core/downloadcheck.h"
#include "core/updateinfo.h"

#include <QDialog>
#include <QObject>
#include <QStringList>

#include <optional>
#include <vector>

class AppContext;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// How a server's turn of the update check ended when it brought no
// description: the transfer's failure, or what its answer read as.
struct UpdateServerTurn {
    QString server;
    FetchedAnswer got;
    DownloadVerdict verdict;
};

// The update check of the start-up: the servers of updates.dat are asked,
// off the GUI thread, for the description of the latest version; a strictly
// newer one is shown in the window updatefrm. Returns the check, which
// emits finished() when it has ended (and is deleted afterwards), or
// nullptr when it ended at once.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    static UpdateCheck* CheckUpdates(AppContext& app, QWidget* window,
                                     const QString& runningVersion);

signals:
    void finished();

private:
    UpdateCheck(AppContext& app, QWidget* window);
    // `description`: the first that a server sent and that read as one;
    // `turns`: the servers' failures before it.
    void done(const QStringList& log, const std::optional<UpdateDescription>& description,
              const std::vector<UpdateServerTurn>& turns);
    // No server sent a description: the first turn that failed for a reason
    // of its own (refused, cut short, no description) is told; when every
    // server was out of reach or had none, that the description is missing.
    void tellNoDescription(const std::vector<UpdateServerTurn>& turns);

    AppContext& app_;
    QWidget* window_;
    QString running_;
};

// The window "New version is available": both versions, the size, the kind
// and the note of the new one, the log of the check, and the button that
// downloads the setup program and starts it once its signature is verified.
class UpdateWindow : public QDialog {
    Q_OBJECT
public:
    UpdateWindow(AppContext& app, const UpdateDescription& description,
                 const QString& runningVersion, const QStringList& log, QWidget* parent);

    void DoUpgrade();
    void lbopensiteClick();

    QLabel* lbcurrent = nullptr;
    QLabel* lbnew = nullptr;
    QLabel* lbsize = nullptr;
    QLabel* lbtype = nullptr;
    QPlainTextEdit* upgradenote = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPlainTextEdit* warningmes = nullptr;
    QLabel* lbopensite = nullptr;
    QPushButton* btndoupgrade = nullptr;
    QPushButton* btncancel = nullptr;

private:
    AppContext& app_;
    UpdateDescription description_;
};

// Deletes the check's temporary files (the description and a setup
// program) from the program folder.
void removeUpdateFiles(const QString& programFolder);
