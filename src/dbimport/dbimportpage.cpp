/*
 * Takes an export file through three stages, each of which unlocks the next: loading a file
 * enables the test button of its kind, a passed test enables the import button with the same
 * number, and a successful import turns the buttons off again. The loaded rows live in the grid
 * model, so cells edited between the stages are what test and import read. A number from 1 to 6
 * ties together a kind, its two buttons and the handler names given to guarded. Import reads the
 * rows and formats once on the GUI thread and then hands the work to a worker, or does it in place
 * when the database has no file.
 */
#include "dbimport/dbimportpage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "core/exceptions.h"
#include "data/connection.h"
#include "dbimport/dbimport.h"
#include "dbimport/importgrid.h"
#include "ui/backgroundwork.h"
#include "ui/recordpage.h"
#include "ui/widgets/gridview.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using K = ImportKind;

// The kinds by the numbers of their test and import buttons.
constexpr K kButtonKinds[7] = {K::QuorvexFuel,  K::QuorvexFuel,    K::QuorvexService, K::VelkoFuel,
                               K::VelkoService, K::QuorvexPayment, K::VelkoPayment};

// The search starts at 1, so slot 0, which is there only to let button numbers index the table
// directly, is never looked at. K::VelkoFuel gives 3, K::QuorvexPayment gives 5; a kind outside
// the table would give 1.
int buttonOf(K kind) {
    for (int n = 1; n <= 6; ++n) {
        if (kButtonKinds[n] == kind)
            return n;
    }
    return 1;
}

// Handler names by button number, passed to guarded as the name of the running action: test(3)
// runs as "btnT3Click". Slot 0 is a filler, as in kButtonKinds.
const char* const kHandlersT[7] = {"",           "btnT1Click", "btnT2Click", "btnT3Click",
                                   "btnT4Click", "btnT5Click", "btnT6Click"};
const char* const kHandlersI[7] = {"",           "btnI1Click", "btnI2Click", "btnI3Click",
                                   "btnI4Click", "btnI5Click", "btnI6Click"};

// Returns the same pointer with its concrete type, so a widget can be created, named and assigned
// or added to a layout in one expression.
template <typename W> W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}
template <typename W> W* named(W* widget, const char* name) {
    return named(widget, QString::fromLatin1(name));
}

QComboBox* formatBox(const char* name, const QStringList& items, bool editable, QWidget* parent) {
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(editable);
    box->addItems(items);
    // Qt makes the first item current when items are added to an empty box, so the choice is
    // undone here. An empty text has a meaning: test() takes it as no source format given.
    box->setCurrentIndex(-1);
    return box;
}

void clearBox(QComboBox* box) {
    box->setCurrentIndex(-1);
    // Text that was typed rather than picked may leave the index at -1 already; setting -1 again
    // then changes nothing, so the edit text has to be cleared on its own.
    if (box->isEditable())
        box->clearEditText();
}

} // namespace

// The three build methods must run before the connections are made: they create the radio and step
// buttons used below. They also check the default radio buttons while no handler is connected yet,
// so sourceChanged cannot run on buttons that do not exist.
DbImportPage::DbImportPage(AppContext& app, PageShell& shell, QWidget* parent)
    : QWidget(parent), app_(app), shell_(shell) {
    setObjectName(QStringLiteral("tab32"));
    auto* page = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(named(new QPushButton(QStringLiteral("Main"), this), "btnHome33"));
    page->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildSource());
    left->addWidget(buildFormats());
    left->addWidget(buildSteps());
    left->addStretch();
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* file = new QHBoxLayout;
    btnPart1 = named(new QPushButton(QStringLiteral("Load file"), this), "btnPart1");
    importdbpath = named(new QLineEdit(this), "importdbpath");
    // The path is for display only; btnPart1Click fills it from the file dialog.
    importdbpath->setEnabled(false);
    file->addWidget(btnPart1);
    file->addWidget(importdbpath, 1);
    right->addLayout(file);
    grid_ = new ImportGridModel(this);
    importdb = named(new GridView(this), "importdb");
    importdb->setModel(grid_);
    // The model's column titles would be bare indexes, so they are hidden. The vertical header
    // stays, because it shows each row's line number in the file.
    importdb->horizontalHeader()->hide();
    importdb->verticalHeader()->setDefaultSectionSize(importdb->fontMetrics().height() + 6);
    right->addWidget(importdb, 3);
    importprogress = named(new QProgressBar(this), "importprogress");
    importprogress->setVisible(false);
    right->addWidget(importprogress);
    importlog = named(new QPlainTextEdit(this), "importlog");
    importlog->setReadOnly(true);
    right->addWidget(importlog, 1);
    body->addLayout(right, 1);
    page->addLayout(body, 1);

    connect(btnPart1, &QPushButton::clicked, this, &DbImportPage::btnPart1Click);
    // One click in a radio group emits toggled twice, for the button going off and for the one
    // going on. Reacting only to the latter gives one handler call per change.
    const auto onChecked = [this](QRadioButton* radio, void (DbImportPage::*handler)()) {
        connect(radio, &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on)
                (this->*handler)();
        });
    };
    onChecked(sa1, &DbImportPage::sa1Change);
    onChecked(sa2, &DbImportPage::sa2Change);
    onChecked(sd1, &DbImportPage::sd1Change);
    onChecked(sd2, &DbImportPage::sd2Change);
    // sd3 has no slot of its own and shares the one of sd2; both end in sourceChanged.
    onChecked(sd3, &DbImportPage::sd2Change);
    for (int n = 1; n <= 6; ++n) {
        connect(btnT[n], &QPushButton::clicked, this, [this, n] { test(n); });
        connect(btnI[n], &QPushButton::clicked, this, [this, n] { import(n); });
    }
    // Nothing is loaded yet, so there is nothing to test or import.
    setStepButtons(false);
}

// Radio buttons exclude each other within one parent, so the two group boxes make two independent
// choices. The defaults, sa1 and sd1, make selectedKind return K::QuorvexFuel from the start.
QWidget* DbImportPage::buildSource() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* application = named(new QGroupBox(QStringLiteral("Source Application"), box), "rgSource");
    auto* a = new QVBoxLayout(application);
    sa1 = named(new QRadioButton(QStringLiteral("Quorvex"), application), "sa1");
    sa2 = named(new QRadioButton(QStringLiteral("Velko"), application), "sa2");
    sa1->setChecked(true);
    a->addWidget(sa1);
    a->addWidget(sa2);
    auto* database = named(new QGroupBox(QStringLiteral("Source Database"), box), "rgDatabase");
    auto* d = new QVBoxLayout(database);
    sd1 = named(new QRadioButton(QStringLiteral("fuel"), database), "sd1");
    sd2 = named(new QRadioButton(QStringLiteral("service"), database), "sd2");
    sd3 = named(new QRadioButton(QStringLiteral("payment"), database), "sd3");
    sd1->setChecked(true);
    d->addWidget(sd1);
    d->addWidget(sd2);
    d->addWidget(sd3);
    row->addWidget(application);
    row->addWidget(database);
    return box;
}

// Only the date format can be typed freely, for a pattern the list does not offer; the two
// separators must come from their lists.
QWidget* DbImportPage::buildFormats() {
    auto* box = named(new QGroupBox(QStringLiteral("Source formats"), this), "gbSourceFormats");
    auto* grid = new QGridLayout(box);
    srcdateformat = formatBox(
        "srcdateformat",
        {"yyyy.mm.dd", "dd.mm.yyyy", "d/m/yy",      "d/m/yyyy",  "d/mm/yyyy",   "dd/mm/yy",
         "dd/mm/yyyy", "dd-mmm-yy",  "dd-mmm-yyyy", "d-mmmm-yy", "d-mmmm-yyyy", "d-mmm-yy",
         "d-mmm-yyyy", "mm/dd/yy",   "mm/dd/yyyy",  "mmm-dd-yy", "mmm-dd-yyyy", "yy/mm/dd",
         "yyyy/mm/dd", "yyyy-mm-dd", "dd-mm-yyyy"},
        true, box);
    srcseparatorformat = formatBox("srcseparatorformat", {".", "-", "/"}, false, box);
    srcdecimalformat = formatBox("srcdecimalformat", {",", "."}, false, box);
    const std::pair<const char*, QComboBox*> rows[] = {{"Source date format", srcdateformat},
                                                       {"Date separator", srcseparatorformat},
                                                       {"Decimal separator", srcdecimalformat}};
    int r = 0;
    for (const auto& [caption, control] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), box), r, 0);
        grid->addWidget(control, r++, 1);
    }
    return box;
}

QWidget* DbImportPage::buildSteps() {
    auto* box = named(new QGroupBox(QStringLiteral("Test and import"), this), "gbImportSteps");
    auto* grid = new QGridLayout(box);
    // In the order of the radio buttons: Quorvex, then Velko.
    const K kinds[] = {K::QuorvexFuel, K::QuorvexService, K::QuorvexPayment,
                       K::VelkoFuel,   K::VelkoService,   K::VelkoPayment};
    int r = 0;
    for (const K kind : kinds) {
        // The place in the grid and the button number differ: the third row, K::QuorvexPayment,
        // gets btnT5 and btnI5, while the fourth, K::VelkoFuel, gets btnT3 and btnI3. Handlers and
        // arrays go by the number, not by the row.
        const int n = buttonOf(kind);
        grid->addWidget(new QLabel(QString::fromLatin1(importFormat(kind).caption), box), r, 0);
        btnT[n] =
            named(new QPushButton(QStringLiteral("Test"), box), QStringLiteral("btnT%1").arg(n));
        btnI[n] =
            named(new QPushButton(QStringLiteral("Import"), box), QStringLiteral("btnI%1").arg(n));
        grid->addWidget(btnT[n], r, 1);
        grid->addWidget(btnI[n], r++, 2);
    }
    return box;
}

// The radio slots share one reaction and store nothing: selectedKind reads the buttons again when
// a file is loaded.
void DbImportPage::sa1Change() {
    sourceChanged();
}
void DbImportPage::sa2Change() {
    sourceChanged();
}
void DbImportPage::sd1Change() {
    sourceChanged();
}
void DbImportPage::sd2Change() {
    sourceChanged();
}

// Fuel and service files must be loaded again; the payment buttons keep
// their state.
void DbImportPage::sourceChanged() {
    // In kButtonKinds the numbers 1 to 4 are the fuel and service kinds, 5 and 6 the payment
    // kinds, so this bound depends on the order of that table.
    for (int n = 1; n <= 4; ++n) {
        btnT[n]->setEnabled(false);
        btnI[n]->setEnabled(false);
    }
}

// Fuel is the case left over when neither sd2 nor sd3 is checked. Velko with payment gives
// K::VelkoPayment, whose buttons are number 6.
ImportKind DbImportPage::selectedKind() const {
    const bool velko = sa2->isChecked();
    if (sd2->isChecked())
        return velko ? K::VelkoService : K::QuorvexService;
    if (sd3->isChecked())
        return velko ? K::VelkoPayment : K::QuorvexPayment;
    return velko ? K::VelkoFuel : K::QuorvexFuel;
}

// The leading :: is needed: inside the class the member's name hides the free function of the same
// name. The box texts are read at each call, so test and import both see what the boxes show at
// that moment.
FormatSettings DbImportPage::readingFormats() const {
    return ::readingFormats({srcdateformat->currentText(), srcseparatorformat->currentText(),
                             srcdecimalformat->currentText()},
                            app_.formats);
}

void DbImportPage::setStepButtons(bool enabled) {
    for (int n = 1; n <= 6; ++n) {
        btnT[n]->setEnabled(enabled);
        btnI[n]->setEnabled(enabled);
    }
}

void DbImportPage::btnPart1Click() {
    guarded(app_.report, "btnPart1Click", [&] {
        // Everything from the previous file is reset before the dialog opens. If the user cancels,
        // the buttons stay off and path and formats stay empty, while the grid still shows the old
        // rows. The format boxes are enabled again here because a test may have locked them.
        setStepButtons(false);
        for (QComboBox* box : {srcdateformat, srcseparatorformat, srcdecimalformat}) {
            box->setEnabled(true);
            clearBox(box);
        }
        importdbpath->clear();
        // The kind is read once, so the dialog's filter, the field separator, the blank removal
        // and the test button enabled at the end all belong to the same kind.
        const ImportKind kind = selectedKind();
        const ImportFormat& format = importFormat(kind);
        Dialogs::FileChoice choice;
        choice.filter = QString::fromLatin1(format.caption) + QLatin1Char('|') +
                        QString::fromLatin1(format.pattern);
        choice.initialDir = app_.programFolder();
        const std::optional<QString> path = app_.dialogs().openFile(choice);
        if (!path)
            return;
        importdbpath->setText(*path);
        // The old rows go before the new file is opened. If opening or reading fails, the grid is
        // empty instead of showing another file's rows under the new path.
        grid_->setRows({});
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly))
            throw EInOutError(QStringLiteral("Cannot open %1: %2").arg(*path, file.errorString()));
        // Rows are gathered aside and given to the model in one step, so an exception in the
        // middle of the file leaves no half-loaded grid.
        std::vector<ImportRow> rows;
        readImportFile(file, format.separator,
                       [&](ImportRow row) { rows.push_back(std::move(row)); });
        // This comes before setRows, which measures the widest row and pads the others to it.
        removeBlanks(kind, rows);
        grid_->setRows(std::move(rows));
        // Only the test button of the loaded kind comes on; its import button waits for test() to
        // pass.
        btnT[buttonOf(kind)]->setEnabled(true);
        app_.dialogs().showMessage(app_.texts, "msg_7", "msg_112", Dialogs::Kind::Information,
                                   Dialogs::Ok);
    });
}

// Checks the rows as they stand in the grid, edits included, and enables the import button of the
// same number only when the check passes. It can be repeated after cells have been corrected.
void DbImportPage::test(int button) {
    const ImportKind kind = kButtonKinds[button];
    guarded(app_.report, kHandlersT[button], [&] {
        // Date format and date separator both have to be filled in to count; the decimal separator
        // alone does not lock the boxes.
        const bool sourceFormats =
            !srcdateformat->currentText().isEmpty() && !srcseparatorformat->currentText().isEmpty();
        const ImportCheck check = checkImportRows(kind, grid_->rows(), grid_->columnCount(),
                                                  readingFormats(), app_.clock().today());
        // Once the dates were read with them, the formats stay as they are
        // until the next file is loaded.
        if (sourceFormats && (check.passed() || check.badCell)) {
            // Locking the boxes makes import() read with the formats that were tested. A bad cell
            // locks them too, so the user then corrects the cell and not the formats.
            for (QComboBox* box : {srcdateformat, srcseparatorformat, srcdecimalformat})
                box->setEnabled(false);
        }
        if (!check.passed()) {
            // Any failed check shows this message. A bad cell is also thrown as an error that
            // carries the cell's problem text, while other failures end with the message alone.
            app_.dialogs().showMessage(app_.texts, "msg_7", "msg_114", Dialogs::Kind::Error,
                                       Dialogs::Ok);
            if (check.badCell)
                throw EConvertError(check.problem);
            return;
        }
        app_.dialogs().showMessage(app_.texts, "msg_7", "msg_113", Dialogs::Kind::Information,
                                   Dialogs::Ok);
        btnI[button]->setEnabled(true);
    });
}

QString DbImportPage::logFile() const {
    return QDir(app_.programFolder()).filePath(QStringLiteral("importlog.txt"));
}

// An empty list must be skipped, because appending an empty text would still add a blank line to
// the log.
void DbImportPage::appendLog(const QStringList& lines) {
    if (!lines.isEmpty())
        importlog->appendPlainText(lines.join(QLatin1Char('\n')));
}

// The import runs on a worker thread over a connection of its own to the
// same file, as one transaction; the window waits without taking input, so
// nothing else writes meanwhile, and the program's own connection reads the
// result afterwards (RefreshAll). A database without a file (no second
// connection can reach it) is imported on the GUI thread.
void DbImportPage::import(int button) {
    const ImportKind kind = kButtonKinds[button];
    const char* handler = kHandlersI[button];
    guarded(app_.report, handler, [&] {
        // The right and the confirmation come first, so a refusal at either point leaves the
        // database, the log and the buttons untouched.
        if (!app_.rightGranted('N', "msg_25"))
            return;
        const QString vehicle = app_.session.working.vehicle;
        if (app_.dialogs().message(app_.texts.text("msg_7"), app_.texts.text("msg_115") + vehicle,
                                   Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
            return;
        // The job collects all settings here on the GUI thread, since the worker must not read
        // widgets.
        ImportJob job;
        job.kind = kind;
        job.vehicle = vehicle;
        job.reading = readingFormats();
        job.today = app_.clock().today();
        // This is a copy, so the import does not depend on the model's own rows while it runs.
        const std::vector<ImportRow> rows = grid_->rows();
        const QString file = connectionFile(app_.db.connection());

        QPointer<QProgressBar> bar = importprogress;
        // A range of 0 to 0 makes Qt show a busy bar until the first progress call sets the real
        // total.
        bar->setRange(0, 0);
        bar->setValue(0);
        bar->setVisible(true);
        ImportOutcome outcome;
        // An error is stored instead of being passed on, so that both branches come back to the
        // same place, where the bar is hidden and the log is written before the error is shown.
        std::optional<CaughtError> failure;
        if (file.isEmpty()) {
            try {
                outcome = importRecords(app_.db.connection(), job, rows);
            } catch (...) {
                failure = currentError();
            }
        } else {
            failure = runWaiting(
                window(), QStringLiteral("Importing"),
                [&](const WorkProgress& progress) {
                    // The connection is opened inside the worker's function and ends with it, so
                    // it is used by that thread alone.
                    Connection own;
                    own.open(file);
                    outcome = importRecords(own, job, rows, [&](qint64 done, qint64 total) {
                        progress(done, total);
                        // Widgets may be touched only on the GUI thread, so each update is queued
                        // to the bar's thread. The numbers are captured by value, because the
                        // callback's parameters are gone by the time the update runs.
                        QMetaObject::invokeMethod(
                            bar.data(),
                            [bar, done, total] {
                                // The update runs later than it was queued, and the QPointer turns
                                // null if the bar has been destroyed in between.
                                if (!bar)
                                    return;
                                bar->setRange(0, static_cast<int>(total));
                                bar->setValue(static_cast<int>(done));
                            },
                            Qt::QueuedConnection);
                    });
                },
                // The import is one transaction that runs to its end.
                WorkCancel::No);
        }
        bar->setVisible(false);

        if (failure) {
            // A failed import is logged as well, and the log is saved before the error is shown.
            // The buttons keep their state, so the import can be started again.
            appendLog({importFailedLine(failure->message)});
            saveImportLog(logFile(), importlog->toPlainText().split(QLatin1Char('\n')));
            app_.report.ShowError(failure->className, failure->message,
                                  QString::fromLatin1(handler), failure->resultCode);
            return;
        }
        appendLog(outcome.log);
        // The whole text of the log box is handed over, not just the new lines, so it includes the
        // earlier imports of this run.
        saveImportLog(logFile(), importlog->toPlainText().split(QLatin1Char('\n')));
        app_.dialogs().message(app_.texts.text("msg_7"), logFile(), Dialogs::Kind::Information,
                               Dialogs::Ok);
        // The rows are now in the database; with the buttons off, a second click cannot add them
        // again. Another import needs the file to be loaded and tested anew.
        setStepButtons(false);
        app_.db.RefreshAll();
    });
}
