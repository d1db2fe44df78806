/*
 * Asks the servers listed in updates.dat for a description of the latest version and, when that is
 * newer than the running one, offers it in a window that can download, check and start the setup
 * program. CheckUpdates gathers what the work needs on the caller's thread, a background task then
 * tries the servers in turn until one sends a readable description, and done() shows the window or
 * tells why there is none. From the window, DoUpgrade fetches the setup program and its signature
 * and hands the file to the system once size and signature match. Leftover files are cleared
 * before the check and again when it ends.
 */
#include "maker/updatecheck.h"

#include "base/appcontext.h"
#include "base/dialogs.h"
#include "base/guarded.h"
#include "base/nettransfer.h"
#include "base/settingskeys.h"
#include "core/numberformat.h"
#include "core/signature.h"
#include "ui/backgroundwork.h"
#include "ui/makerserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {

// The server list is input to the check and stays in the program folder; removeUpdateFiles does
// not touch it.
const QString kServerList = QStringLiteral("updates.dat");
const QString kDescription = QStringLiteral("updatescript.txt");

QString inFolder(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

// "upgrade" with the suffix of the download address, so the system's
// handler knows the kind of package.
QString installerName(const QString& address) {
    // The suffix comes from the path of the address alone, so a query behind it cannot get into
    // the file name. It is the part after the last dot: setup.tar.gz gives upgrade.gz, and a name
    // without a dot gives plain upgrade. removeUpdateFiles looks for these two forms, so a change
    // of naming has to be made there too.
    const QString suffix = QFileInfo(QUrl(address).path()).suffix();
    return suffix.isEmpty() ? QStringLiteral("upgrade") : QStringLiteral("upgrade.") + suffix;
}

// The signature is a few dozen bytes.
constexpr qint64 kSignatureBytes = 64 * 1024;

// A failure of the transfer itself, as against a fault of the program
// during a server's turn.
bool transferFailure(const CaughtError& failure) {
    // The caught error carries its class as a name, so the match is made on names; the three
    // exceptions are built with an empty message just to ask for theirs.
    for (const char* name :
         {EInOutError(QString()).className(), ETransferRefused(QString()).className(),
          ETransferCancelled(QString()).className()})
        if (failure.className == QLatin1String(name))
            return true;
    return false;
}

// What the description says the setup program weighs: the most its
// download may bring.
qint64 statedSize(const UpdateDescription& description) {
    bool ok = false;
    // The text must be a whole number once trimmed: " 5000000 " gives 5000000, while "4.8 MB",
    // "0", "-1" and an empty text give 0. DoUpgrade takes 0 as "no usable size" and stops before
    // any transfer.
    const qint64 size = description.sizeText.trimmed().toLongLong(&ok);
    return ok && size > 0 ? size : 0;
}

} // namespace

void removeUpdateFiles(const QString& programFolder) {
    QFile::remove(inFolder(programFolder, kDescription));
    const QDir folder(programFolder);
    // The patterns match upgrade and upgrade.exe but not upgrades.txt, and QDir::Files leaves
    // folders alone. The results of the removals are not looked at, so a file that does not exist
    // is no failure.
    for (const QString& name :
         folder.entryList({QStringLiteral("upgrade"), QStringLiteral("upgrade.*")}, QDir::Files))
        QFile::remove(folder.filePath(name));
}

// The window is the parent, so a check still running when the window is destroyed is deleted with
// it.
UpdateCheck::UpdateCheck(AppContext& app, QWidget* window)
    : QObject(window), app_(app), window_(window) {}

UpdateCheck* UpdateCheck::CheckUpdates(AppContext& app, QWidget* window,
                                       const QString& runningVersion) {
    // Stays nullptr until the server list has been read and decoded; an early return or an
    // exception before the object is created therefore reaches the caller as nullptr, and no
    // finished() will follow.
    UpdateCheck* check = nullptr;
    guarded(app.report, "CheckUpdates", [&] {
        const QString folder = app.programFolder();
        // Clears what an earlier run may have left, before anything new is fetched.
        removeUpdateFiles(folder);
        QFile list(inFolder(folder, kServerList));
        if (!list.open(QIODevice::ReadOnly)) {
            app.dialogs().showMessage(app.texts, "msg_50", "msg_49", Dialogs::Kind::Error,
                                      Dialogs::Ok);
            return;
        }
        const QStringList servers = decodeServerList(list.readAll());
        // The texts are looked up here so that the background task works on copies and does not
        // reach into app. The task picks them by position: 0 opens the log, 1 announces a server,
        // 2 with 3 or 5 tells how its transfer ended, 4 announces the reading, 6 stands for a
        // fault of another kind and 7 for a description found. Reordering the array changes the
        // log.
        const QString texts[] = {app.texts.text("msg_283"), app.texts.text("msg_278"),
                                 app.texts.text("msg_277"), app.texts.text("msg_279"),
                                 app.texts.text("msg_281"), app.texts.text("msg_280"),
                                 app.texts.text("msg_284"), app.texts.text("msg_282")};
        check = new UpdateCheck(app, window);
        check->running_ = runningVersion;
        // The results are held by shared pointers because this function returns while the task
        // still runs. The task fills them, and the closing handler reads them after the task has
        // ended, so no lock is used.
        auto log = std::make_shared<QStringList>();
        auto description = std::make_shared<std::optional<UpdateDescription>>();
        auto turns = std::make_shared<std::vector<UpdateServerTurn>>();
        runInBackground(
            check,
            [servers, texts, log, description, turns] {
                *log << texts[0];
                // The order of the list is the order of preference, and the log counts servers
                // from 1. With three servers of which the first is out of reach and the second
                // answers well, the log names 1 and 2, turns holds one entry, and the third is not
                // asked.
                for (int i = 0; i < servers.size(); ++i) {
                    const QString n = QString::number(i + 1);
                    *log << texts[1] + QLatin1Char(' ') + n;
                    UpdateServerTurn turn{serverOf(servers[i]), {}, {}};
                    // A failed transfer comes back in turn.got.failed instead of ending the loop,
                    // so one dead server does not keep the next from being asked.
                    turn.got = fetchAnswer({}, [&](const TransferProgress& progress) {
                        TransferOptions options = makerTransfer(kUpdateDescriptionBytes);
                        options.progress = progress;
                        return downloadBytes(servers[i], options);
                    });
                    if (turn.got.failed) {
                        *log << (transferFailure(*turn.got.failed)
                                     ? texts[2] + QLatin1Char(' ') + n + QStringLiteral(" >> ") +
                                           texts[5]
                                     : texts[6] + QLatin1Char(' ') + n);
                        // The turn is kept with its failure, and its verdict stays as
                        // default-constructed; tellNoDescription therefore looks at the failure
                        // first.
                        turns->push_back(std::move(turn));
                        continue;
                    }
                    *log << texts[2] + QLatin1Char(' ') + n + QStringLiteral(" >> ") + texts[3];
                    *log << texts[4] + QLatin1Char(' ') + n;
                    // Read here, off the window's thread; the download kept
                    // nothing past the limit.
                    UpdateDescriptionRead read = readUpdateDescription(turn.got.bytes);
                    // The first description that reads well ends the search. Its server gets no
                    // entry in turns, which holds failures only.
                    if (read.verdict.ok()) {
                        *description = std::move(read.description);
                        *log << texts[7];
                        break;
                    }
                    // The transfer worked but the answer is no description. The verdict is kept
                    // for the message; the bytes have served their purpose and are dropped before
                    // the turn is stored.
                    turn.verdict = read.verdict;
                    turn.got.bytes.clear();
                    turns->push_back(std::move(turn));
                }
            },
            [check, log, description, turns](std::optional<CaughtError> error) {
                // An exception that left the task itself, not one server's failure, ends here.
                // CheckUpdate is switched off, the files are cleared, and the check ends as done()
                // ends it: finished() first, then deletion.
                if (error) {
                    check->app_.report.ShowError(error->className, error->message,
                                                 QStringLiteral("CheckUpdates"), error->resultCode);
                    check->app_.ini.set(keys::CheckUpdate, false);
                    removeUpdateFiles(check->app_.programFolder());
                    emit check->finished();
                    check->deleteLater();
                    return;
                }
                check->done(*log, *description, *turns);
            });
    });
    return check;
}

void UpdateCheck::done(const QStringList& log, const std::optional<UpdateDescription>& d,
                       const std::vector<UpdateServerTurn>& turns) {
    // The returns inside this block leave just the lambda; the clean-up and finished() below still
    // run, whether there was no description, no newer version or a window that has been closed.
    guarded(app_.report, "CheckUpdates", [&] {
        if (!d) {
            tellNoDescription(turns);
            return;
        }
        // Only a strictly newer version is offered.
        if (!isNewerVersion(d->version, running_))
            return;
        // The window lives on the stack, and modal() keeps this function here until it is closed.
        // The description and the log are passed by reference and outlive it.
        UpdateWindow updatefrm(app_, *d, running_, log, window_);
        app_.dialogs().modal(updatefrm);
    });
    // Runs after the window is closed, so a downloaded setup program stays in place while the
    // window is open. If guarded reports that the clean-up threw, the check is switched off in the
    // settings.
    if (!guarded(app_.report, "CheckUpdates", [this] { removeUpdateFiles(app_.programFolder()); }))
        app_.ini.set(keys::CheckUpdate, false);
    emit finished();
    // Deletion is deferred to the event loop, so directly connected receivers of finished() can
    // still use the object and this function can return from it.
    deleteLater();
}

void UpdateCheck::tellNoDescription(const std::vector<UpdateServerTurn>& turns) {
    for (const UpdateServerTurn& turn : turns) {
        if (turn.got.failed) {
            // A refusal that has been told to the user ends the search, so no second message
            // follows it.
            if (transferRefusalTold(app_, *turn.got.failed, "msg_50"))
                return;
            // A plain transfer failure says nothing about the server's answer, so the next turn is
            // looked at. An answer that was cut short falls through to the message below.
            if (!turn.got.cutShort)
                continue;
        }
        // An answer can turn out cut short in two ways, noticed during the transfer or on reading
        // the text; both lead to the same message.
        if (turn.got.cutShort || turn.verdict.fault == DownloadFault::CutShort)
            app_.report.ShowRefusal("msg_50", "dl_6", {turn.server});
        else
            app_.report.ShowRefusal("msg_50", "dl_5",
                                    {turn.server, QString::number(turn.verdict.line)});
        return;
    }
    // Reached when no turn gave a message of its own, and also when the list held no server at
    // all.
    app_.dialogs().showMessage(app_.texts, "msg_50", "msg_49", Dialogs::Kind::Error, Dialogs::Ok);
}

UpdateWindow::UpdateWindow(AppContext& app, const UpdateDescription& description,
                           const QString& runningVersion, const QStringList& log, QWidget* parent)
    : QDialog(parent), app_(app), description_(description) {
    setObjectName(QStringLiteral("updatefrm"));
    setWindowTitle(QStringLiteral("New version is available"));
    auto* column = new QVBoxLayout(this);
    auto* facts = new QFormLayout;
    // Plain text is forced because version, size and kind come from the server's description:
    // QLabel would otherwise detect markup and render it.
    const auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    lbcurrent = label("lbcurrent", runningVersion);
    lbnew = label("lbnew", description.version);
    // A size that cannot be turned into megabytes is shown as the server wrote it. This is display
    // only; the download goes by statedSize.
    const std::optional<double> mb = sizeInMegabytes(description.sizeText);
    lbsize = label("lbsize", mb ? FormatFloat(app.ini.get(keys::DefaultDecimal), *mb, app.formats) +
                                      QStringLiteral(" MB")
                                : description.sizeText);
    lbtype = label("lbtype", description.kind);
    facts->addRow(QStringLiteral("Current version:"), lbcurrent);
    facts->addRow(QStringLiteral("New version:"), lbnew);
    facts->addRow(QStringLiteral("Download size:"), lbsize);
    facts->addRow(QStringLiteral("Upgrade type:"), lbtype);
    column->addLayout(facts);

    upgradenote = new QPlainTextEdit(this);
    upgradenote->setObjectName(QStringLiteral("upgradenote"));
    upgradenote->setEnabled(false);
    upgradenote->setPlainText(QStringLiteral("Release date: ") + description.releaseDate +
                              QStringLiteral("\n\n") + description.note);
    column->addWidget(upgradenote);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The bar counts in percent, which is what DoUpgrade sets.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    column->addWidget(ProgressBar1);

    warningmes = new QPlainTextEdit(this);
    warningmes->setObjectName(QStringLiteral("warningmes"));
    warningmes->setReadOnly(true);
    warningmes->setStyleSheet(QStringLiteral("color: blue;"));
    warningmes->setPlainText(log.join(QLatin1Char('\n')));
    column->addWidget(warningmes);

    auto* buttons = new QHBoxLayout;
    // The link target "home" is only a marker. The label does not open links itself; a click emits
    // linkActivated, and lbopensiteClick works out the real address from the settings.
    lbopensite = new QLabel(QStringLiteral("<a href=\"home\">Visit homepage</a>"), this);
    lbopensite->setObjectName(QStringLiteral("lbopensite"));
    lbopensite->setTextFormat(Qt::RichText);
    lbopensite->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    btndoupgrade = new QPushButton(QStringLiteral("Download and Install"), this);
    btndoupgrade->setObjectName(QStringLiteral("btndoupgrade"));
    btncancel = new QPushButton(QStringLiteral("Cancel"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    buttons->addWidget(lbopensite);
    buttons->addStretch(1);
    buttons->addWidget(btndoupgrade);
    buttons->addWidget(btncancel);
    column->addLayout(buttons);

    // Without the maker's key the setup program could not be checked: the
    // window only tells that the version exists.
    if (app.ini.get(keys::UpdatePublicKey).trimmed().isEmpty()) {
        // Hiding the button leaves the version facts, the note and the homepage link usable, and
        // the reason is added below the log.
        btndoupgrade->setVisible(false);
        warningmes->appendPlainText(app.texts.text("maker_2"));
    }

    connect(btndoupgrade, &QPushButton::clicked, this, &UpdateWindow::DoUpgrade);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbopensite, &QLabel::linkActivated, this, &UpdateWindow::lbopensiteClick);
}

void UpdateWindow::lbopensiteClick() {
    guarded(app_.report, "lbopensiteClick", [this] {
        // The browser is opened only when makerServerSet returns true; the address is built at the
        // click, from the settings as they are then.
        if (makerServerSet(app_, this))
            app_.platform.opener.openUrl(makerAddress(app_.ini, QString()));
    });
}

void UpdateWindow::DoUpgrade() {
    guarded(app_.report, "DoUpgrade", [this] {
        // The key is read again here, because this method is public and can run without the button
        // that the constructor hides.
        const QString key = app_.ini.get(keys::UpdatePublicKey).trimmed();
        // Clears an earlier attempt first, so that the existence check further down cannot be
        // satisfied by an old file.
        removeUpdateFiles(app_.programFolder());
        if (key.isEmpty()) {
            app_.dialogs().showMessage(app_.texts, "msg_50", "maker_2", Dialogs::Kind::Information,
                                       Dialogs::Ok);
            return;
        }
        // A random number goes into the choice of the download address, so repeated attempts need
        // not use the same one.
        const QString address =
            chooseDownloadAddress(description_, QRandomGenerator::global()->generate());
        const QString installer = inFolder(app_.programFolder(), installerName(address));
        QByteArray signature;
        ProgressBar1->setValue(0);
        // The guarded pointer turns null when the bar is destroyed, and the queued update below
        // tests it before setting a value.
        QPointer<QProgressBar> bar = ProgressBar1;
        // The setup program may bring no more than the description states;
        // a stalled server is given up, and Cancel ends the download.
        const qint64 stated = statedSize(description_);
        const QString caption = app_.texts.text("msg_50");
        if (stated == 0) {
            // No size to hold the download to, and none it could match.
            app_.dialogs().message(caption + QStringLiteral(" (filesize error)"),
                                   app_.texts.text("msg_147"), Dialogs::Kind::Error, Dialogs::Ok);
            return;
        }
        // The task uses local variables of this method by reference, signature among them, which
        // works because runWaiting hands back its outcome before they are read or go out of scope.
        // A failure arrives as a value, not as an exception.
        const std::optional<CaughtError> failed =
            runWaiting(this, btndoupgrade->text(), [&, bar](const WorkProgress& progress) {
                // The server announces the length first; the bar shows the
                // share of it received (the transfer's own total when the
                // answer announced none).
                const qint64 announced =
                    announcedLength(headerLines(address, makerTransfer(0, progress.cancelFlag())));
                // The stated size is the ceiling of the transfer, and the time limit is set to
                // 1800 seconds, half an hour, for the setup program; the small signature keeps the
                // limits of makerTransfer.
                TransferOptions options = makerTransfer(stated, progress.cancelFlag());
                options.timeoutSeconds = 30 * 60;
                options.progress = [progress, bar, announced](qint64 done, qint64 total) {
                    progress(done, total);
                    const int percent = downloadPercent(done, announced > 0 ? announced : total);
                    // The update is queued to the thread of the bar, since widgets may be changed
                    // in the GUI thread only.
                    QMetaObject::invokeMethod(
                        bar.data(),
                        [bar, percent] {
                            if (bar)
                                bar->setValue(percent);
                        },
                        Qt::QueuedConnection);
                };
                downloadFile(address, installer, options);
                // The detached signature lies beside the setup program.
                signature = downloadBytes(address + QStringLiteral(".sig"),
                                          makerTransfer(kSignatureBytes, progress.cancelFlag()));
            });
        if (failed) {
            // A broken-off download may have left a partial file, which is removed before the user
            // is told anything.
            QFile::remove(installer);
            if (!transferRefusalTold(app_, *failed, "msg_50"))
                app_.report.ShowError(failed->className, failed->message,
                                      QStringLiteral("DoUpgrade"), failed->resultCode);
            return;
        }
        if (!QFileInfo::exists(installer)) {
            app_.dialogs().message(caption + QStringLiteral(" (missing file error)"),
                                   app_.texts.text("msg_147"), Dialogs::Kind::Error, Dialogs::Ok);
            return;
        }
        // The transfer limit only caps the size from above; this catches a file that is too short.
        // With "5000000" stated, 4999999 bytes pass the limit but fail here. The comparison is
        // between texts, so the description has to give the plain number of bytes.
        if (QString::number(QFileInfo(installer).size()) != description_.sizeText) {
            QFile::remove(installer);
            app_.dialogs().message(caption + QStringLiteral(" (filesize error)"),
                                   app_.texts.text("msg_147"), Dialogs::Kind::Error, Dialogs::Ok);
            return;
        }
        QFile file(installer);
        // The signature covers the whole content, so the file is read completely. If it cannot be
        // opened, verified is false and the file is treated like one with a wrong signature.
        const bool verified =
            file.open(QIODevice::ReadOnly) && verifyEd25519(file.readAll(), signature, key);
        // Closed before the removal or the start below, because Windows does not delete a file
        // that is still open.
        file.close();
        if (!verified) {
            QFile::remove(installer);
            app_.dialogs().showMessage(app_.texts, "msg_50", "maker_3", Dialogs::Kind::Error,
                                       Dialogs::Ok);
            return;
        }
        ProgressBar1->setValue(100);
        // The one place where the setup program is handed to the system. Each check above returns
        // on failure, so a new step that must hold before the start belongs above this line.
        app_.platform.opener.openFile(installer);
    });
}
