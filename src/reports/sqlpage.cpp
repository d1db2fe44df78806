/*
 * Runs the SQL typed in a memo and shows its rows in a grid that can be edited when each row is
 * found by a key. open() reads through the query-only connection into a Dataset, with a
 * DatasetModel between it and the grid. Cell edits stay pending in the Dataset until Save or
 * Delete Row passes them through changesAllowed() and apply(), which writes them on the main
 * connection. ExecSQL runs a statement on a connection of its own, and the remaining buttons load
 * and store the memo as a file. A null result_ means that no result is open, and the model must
 * not outlive the Dataset it refers to.
 */
#include "reports/sqlpage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "core/exceptions.h"
#include "core/numberformat.h"
#include "core/safefile.h"
#include "data/connection.h"
#include "data/constraintrefusal.h"
#include "data/identifier.h"
#include "data/resultsize.h"
#include "reports/resultgrids.h"
#include "reports/resultmodel.h"
#include "reports/storedreports.h"
#include "reports/tablesearch.h"
#include "ui/celledit.h"
#include "ui/datasetmodel.h"
#include "ui/spreadsheetexport.h"
#include "ui/statementwatch.h"
#include "ui/waitcursor.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

SqlPage::SqlPage(AppContext& app, PageShell& /*shell*/, QWidget* parent)
    : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("tab6"));
    // The buttons are created here, so this has to come before the connects below.
    build();
    connect(btnRunSQL, &QPushButton::clicked, this, &SqlPage::btnRunSQLClick);
    connect(btnClearSQL, &QPushButton::clicked, this, &SqlPage::btnClearSQLClick);
    connect(btnUpdateSQL, &QPushButton::clicked, this, &SqlPage::btnUpdateSQLClick);
    connect(btnSaveSQL, &QPushButton::clicked, this, &SqlPage::btnSaveSQLClick);
    connect(btnDeleteSQL, &QPushButton::clicked, this, &SqlPage::btnDeleteSQLClick);
    connect(btnRunExecSQL, &QPushButton::clicked, this, &SqlPage::btnRunExecSQLClick);
    connect(btnOpenSQLCommand, &QPushButton::clicked, this, &SqlPage::btnOpenSQLCommandClick);
    connect(btnSaveSQLCommand, &QPushButton::clicked, this, &SqlPage::btnSaveSQLCommandClick);
    connect(btnSaveAsSQLCommand, &QPushButton::clicked, this, &SqlPage::btnSaveAsSQLCommandClick);
}

// The model has no parent and refers to the Dataset in result_. It is deleted here, before the
// members are destroyed, and the grid lets go of it first.
SqlPage::~SqlPage() {
    DBGrid5->setModel(nullptr);
    delete model_;
}

void SqlPage::build() {
    auto* page = new QVBoxLayout(this);
    auto* top = named(new QWidget(this), "pnSQLtop");
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("SQL"), top));
    sqlcom = named(new QLabel(QStringLiteral("..."), top), "sqlcom");
    head->addWidget(sqlcom, 1);
    head->addWidget(named(new QPushButton(QStringLiteral("Main"), top), "btnHome19"));
    topLayout->addLayout(head);
    sqlcommand = named(new QPlainTextEdit(top), "sqlcommand");
    sqlcommand->setMinimumHeight(90);
    sqlcommand->setMaximumHeight(160);
    topLayout->addWidget(sqlcommand);
    auto* buttons = new QHBoxLayout;
    btnRunSQL = addNamedButton(buttons, top, "btnRunSQL", "Run");
    btnClearSQL = addNamedButton(buttons, top, "btnClearSQL", "Clear");
    btnUpdateSQL = addNamedButton(buttons, top, "btnUpdateSQL", "Update and Run");
    btnSaveSQL = addNamedButton(buttons, top, "btnSaveSQL", "Save");
    btnDeleteSQL = addNamedButton(buttons, top, "btnDeleteSQL", "Delete Row");
    btnRunExecSQL = addNamedButton(buttons, top, "btnRunExecSQL", "ExecSQL");
    btnOpenSQLCommand = addNamedButton(buttons, top, "btnOpenSQLCommand", "Open SQL file");
    btnSaveSQLCommand = addNamedButton(buttons, top, "btnSaveSQLCommand", "Save SQL file");
    btnSaveAsSQLCommand = addNamedButton(buttons, top, "btnSaveAsSQLCommand", "Save As SQL file");
    // Enabled once sqlcom holds the path of a file that was opened or saved.
    btnSaveSQLCommand->setEnabled(false);
    buttons->addStretch();
    topLayout->addLayout(buttons);
    page->addWidget(top);

    DBGrid5 = named(new GridView(this), "DBGrid5");
    // The grid sends customContextMenuRequested only under this policy.
    DBGrid5->setContextMenuPolicy(Qt::CustomContextMenu);
    SQLresult = named(new QMenu(DBGrid5), "SQLresult");
    QAction* export2 = SQLresult->addAction(QStringLiteral("Export to Excel"));
    export2->setObjectName(QStringLiteral("MenuItem2"));
    connect(export2, &QAction::triggered, this, &SqlPage::MenuItem2Click);
    // For a scroll area such as the grid, the position is given in the viewport's coordinates, so
    // the viewport and not the grid maps it to the screen.
    connect(DBGrid5, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { SQLresult->popup(DBGrid5->viewport()->mapToGlobal(at)); });
    page->addWidget(DBGrid5, 1);
}

QString SqlPage::sqlFolder() const {
    return app_.programFolder() + QStringLiteral("/sql");
}

// Takes the result apart from the outside in: the grid lets go of the model, the model of the
// Dataset, and only then is the Dataset freed. Edits not yet saved go with it. It may be called
// when nothing is open.
void SqlPage::dropResult() {
    DBGrid5->setModel(nullptr);
    delete model_;
    model_ = nullptr;
    result_.reset();
    ranBy_.clear();
}

// The rows were read with the rights of the user who ran the statement, so they are not left on
// the page for another user.
void SqlPage::pageShown() {
    if (result_ && ranBy_ != app_.session.CurrentUser)
        dropResult();
}

// The memo's statement as the grid's result: only a statement that reads
// rows runs here, on the fenced connection; its rows take edits when each
// is found by its key.
void SqlPage::open() {
    const QString sql = sqlcommand->toPlainText();
    Connection& fenced =
        readOnly_.of(app_.db.connection(), tablesearch::hiddenTables(app_.session.UserIsAdmin));
    // The old result goes before the new statement is checked, so a statement that is refused
    // leaves an empty grid and not rows that belong to another text.
    dropResult();
    prepareReadOnly(fenced, sql);
    // An empty table name marks a result whose rows cannot be found by a key. It turns off
    // stamping, the cell editor and the edit triggers below, and makes Delete Row refuse.
    const QString table = keyedTableOf(fenced, sql).value_or(QString());
    result_ = std::make_unique<Dataset>(QStringLiteral("qrySql"), sql, table,
                                        DatasetOptions{.maxBytes = ResultSize::kUserLimit});
    {
        // The inner block ends the watch as soon as the rows are read, before the model and grid
        // are set up.
        StatementWatch watch(app_, fenced, window());
        try {
            result_->open(fenced);
        } catch (...) {
            // A Dataset that failed to open is not kept, since the other methods take a result_
            // that is set as an open result.
            result_.reset();
            throw;
        }
    }
    ranBy_ = app_.session.CurrentUser;
    // For a user who is not an administrator the program fills in who
    // changed each written row and when, inside the save's transaction.
    if (!table.isEmpty() && !app_.session.UserIsAdmin &&
        sqlgrid::hasStamps(app_.db.connection(), table)) {
        // The table name is copied into the function, which outlives this call. The user's name
        // and the time are taken when a row is written, not when the statement ran.
        result_->setRowWritten([this, table](Connection& db, std::int64_t rowid, RowState state) {
            sqlgrid::stampRow(db, table, rowid, state == RowState::Inserted,
                              app_.session.StatusUser, app_.clock().now());
        });
    }
    // Made without a parent, so dropResult() or the destructor deletes it.
    model_ = new DatasetModel(*result_, app_.formats, nullptr);
    model_->setRealPattern(resultRealPattern(app_.ini));
    // Its cells take edits only when the result can be written back (its
    // rows are found by their table's key).
    if (!table.isEmpty())
        model_->setCellEditor(
            [this](const DatasetModel::CellEdit& edit) { return DBGrid5EditingDone(edit); });
    DBGrid5->setModel(model_);
    styleResultGrid(*DBGrid5, kSqlResultColours);
    DBGrid5->setEditTriggers(table.isEmpty() ? QAbstractItemView::NoEditTriggers
                                             : QAbstractItemView::DoubleClicked |
                                                   QAbstractItemView::EditKeyPressed |
                                                   QAbstractItemView::AnyKeyPressed);
}

// Takes one edited cell into the Dataset as a pending change and tells the model whether it was
// accepted. The flag is set last, so a refusal, a value that cannot be used or an exception all
// give false.
bool SqlPage::DBGrid5EditingDone(const DatasetModel::CellEdit& edit) {
    bool accepted = false;
    guarded(app_.report, "DBGrid5EditingDone", [&] {
        if (!result_ || edit.row < 0 || edit.row >= result_->recordCount())
            return;
        // Refuses a stamp column while the cell is being edited; sqlgrid::refusal() tests it again
        // when the row is saved.
        if (!app_.session.UserIsAdmin && sqlgrid::isStampColumn(edit.field)) {
            app_.dialogs().showMessage(app_.texts, "msg_12", "db_23", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
            return;
        }
        const std::optional<Value> value = editedValue(app_, edit);
        if (!value)
            return;
        postCellEdit(*result_, edit.row, edit.field, *value);
        accepted = true;
    });
    return accepted;
}

// open() drops the result before it, so edits not yet saved are lost when a statement is run.
void SqlPage::btnRunSQLClick() {
    guarded(app_.report, "btnRunSQLClick", [&] {
        runUserStatement([&] {
            if (sqlcommand->toPlainText().isEmpty())
                return;
            WaitCursor wait;
            open();
        });
    });
}

void SqlPage::btnUpdateSQLClick() {
    guarded(app_.report, "btnUpdateSQLClick", [&] {
        runUserStatement([&] {
            if (sqlcommand->toPlainText().isEmpty())
                return;
            WaitCursor wait;
            open();
        });
    });
}

void SqlPage::btnRunExecSQLClick() {
    guarded(app_.report, "btnRunExecSQLClick", [&] {
        runUserStatement([&] {
            if (sqlcommand->toPlainText().isEmpty())
                return;
            // The statement here may change data and does not pass through changesAllowed(), so it
            // is kept for administrators.
            if (!app_.session.UserIsAdmin) {
                app_.dialogs().showMessage(app_.texts, "msg_12", "msg_26", Dialogs::Kind::Warning,
                                           Dialogs::Ok);
                return;
            }
            WaitCursor wait;
            // A connection of its own on the same database file, because the fenced one takes only
            // queries. A result already in the grid is not read again and keeps the rows it had.
            Connection handle;
            handle.open(databaseFileOf(app_.db.connection()));
            // Declared after the handle, so the watch ends before the connection it watches is
            // destroyed.
            StatementWatch watch(app_, handle, window());
            handle.exec(sqlcommand->toPlainText());
        });
    });
}

// The values follow the order of Writer's fields. Two names and two flags stand side by side, so a
// swapped pair would still compile and give the wrong rights.
sqlgrid::Writer SqlPage::writer() const {
    return {app_.session.CurrentUser, app_.session.StatusUser, app_.session.UserIsAdmin,
            app_.session.FleetApprover};
}

// The stored row, not the edited one, decides; only a table with the
// CLOSED flag has closed rows.
bool SqlPage::storedRowClosed(const Value& id) {
    // Reads on the main connection, where the changes will be written, so the answer is the row as
    // it is stored now and not as the grid read it.
    Connection& db = app_.db.connection();
    Statement flag = db.prepare(
        QStringLiteral("SELECT 1 FROM pragma_table_info(?1) WHERE upper(name) = 'CLOSED'"));
    flag.bind(1, Value(result_->table()));
    if (!flag.step())
        return false;
    Statement st =
        db.prepare(QStringLiteral("SELECT CLOSED FROM ") + quotedIdentifier(result_->table()) +
                   QStringLiteral(" WHERE ID = ?1"));
    st.bind(1, id);
    // A row that is no longer stored counts as not closed; the write itself then has to deal with
    // its absence.
    return st.step() && st.value(0).isTrue();
}

// The result's pending changes, and the row `deletingRow` (counted from 0;
// -1 for none) that Delete Row is about to delete, checked row by row as a
// record page checks its row: the table is one the user may read here, the
// user holds the right for each kind of change, and while ClosedFrozen no
// row changed or deleted is stored closed. The user is told of the first
// refusal (`textId` names the refused operation when the table is hidden)
// and false is returned; a closed row's edits are dropped.
bool SqlPage::changesAllowed(const char* textId, int deletingRow) {
    Dataset& ds = *result_;
    // The changes go out on the main connection and not on the fenced one that read them, so the
    // hidden tables are tested here as well.
    if (tablesearch::hiddenTables(app_.session.UserIsAdmin)
            .contains(ds.table(), Qt::CaseInsensitive)) {
        app_.dialogs().showMessage(app_.texts, "msg_12", textId, Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return false;
    }
    const int id = ds.columnIndex(u"ID");
    std::vector<Value> stored; // the IDs of the stored rows written
    // Goes through the whole result even for a deletion, because apply() writes the pending edits
    // of the other rows along with it.
    for (int r = 0; r < ds.recordCount(); ++r) {
        const Row row = ds.row(r);
        // The right to delete is not asked for here; btnDeleteSQLClick has tested it. A row that
        // was only appended has no stored version to look up.
        if (r == deletingRow) {
            if (row.state() != RowState::Inserted)
                stored.push_back(row.oldValue(id));
        } else if (row.state() == RowState::Modified) {
            if (!app_.rightGranted('S', "msg_26"))
                return false;
            stored.push_back(row.oldValue(id));
        } else if (row.state() == RowState::Inserted && !app_.rightGranted('N', "msg_25")) {
            return false;
        }
        // Rows without changes give nullptr, so only changed rows and the one to be deleted can be
        // refused.
        if (const char* refused = sqlgrid::refusal(ds, r, r == deletingRow, writer())) {
            app_.dialogs().showMessage(app_.texts, "msg_12", refused, Dialogs::Kind::Warning,
                                       Dialogs::Ok);
            return false;
        }
    }
    // Runs after the loop, so the database is asked about closed rows only when the rights and the
    // grid's rules have let each row pass.
    if (app_.session.ClosedFrozen) {
        for (const Value& key : stored) {
            if (!storedRowClosed(key))
                continue;
            app_.dialogs().showMessage(app_.texts, "msg_24", "msg_16", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
            // This drops the pending changes of the whole result, not just the closed row's. The
            // refusals above leave them in place, so the user can correct them.
            ds.cancelUpdates();
            return false;
        }
    }
    return true;
}

// Writes the pending changes on the main connection. A refused write (a row
// another user changed or deleted since it was read, a constraint) drops
// them and reads the result again, so the grid shows what the file holds.
void SqlPage::apply() {
    try {
        result_->applyUpdates(app_.db.connection());
    } catch (...) {
        result_->cancelUpdates();
        try {
            // A try of its own, so that a failing refresh does not replace the error of the write.
            result_->refresh();
        } catch (...) {
            // The result is closed; the write's error is the one to report.
        }
        // With the inner handler finished, the exception in hand is again the one from
        // applyUpdates, and that is what goes on to the caller.
        throw;
    }
}

void SqlPage::btnSaveSQLClick() {
    guarded(app_.report, "btnSaveSQLClick", [&] {
        // The right is tested first, so a user without it is refused even when no result is open.
        if (!app_.rightGranted('S', "msg_26") || !result_)
            return;
        // A row still being edited is posted first; otherwise its change would be missing from the
        // count and from the checks.
        if (result_->isEditing())
            result_->post();
        if (result_->changeCount() == 0 || !changesAllowed("msg_26", -1))
            return;
        apply();
    });
}

void SqlPage::btnDeleteSQLClick() {
    guarded(app_.report, "btnDeleteSQLClick", [&] {
        if (!app_.rightGranted('D', "msg_27") || !result_ || result_->isEmpty())
            return;
        // Without a table name there is no key to delete by. Thrown inside guarded, so it is
        // reported as other errors of this button are.
        if (result_->table().isEmpty())
            throw EDatabaseError(
                QStringLiteral("The result has no key to find its rows by: nothing is deleted"));
        // Moves the Dataset to the row selected in the grid, since deleteRecord() works on the
        // Dataset's current record. With no cell selected that record stays as it is.
        const QModelIndex current = DBGrid5->currentIndex();
        if (current.isValid())
            result_->setRecNo(current.row() + 1);
        if (result_->isEditing())
            result_->post();
        // Model rows count from 0 and record numbers from 1: grid row 4 became record 5 above and
        // is passed on as 4.
        if (!changesAllowed("msg_27", result_->recNo() - 1))
            return;
        // Asked after the checks, so nobody confirms a deletion that would then be refused. Any
        // answer but Yes leaves the row and the pending edits as they are.
        if (app_.dialogs().showMessage(app_.texts, "msg_18", "msg_19", Dialogs::Kind::Confirmation,
                                       Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
            return;
        result_->deleteRecord();
        // Writes the deletion together with edits in other rows that were still pending.
        apply();
    });
}

// The path in sqlcom stays, so Save SQL file would still write to that file.
void SqlPage::btnClearSQLClick() {
    sqlcommand->clear();
}

void SqlPage::btnOpenSQLCommandClick() {
    guarded(app_.report, "btnOpenSQLCommandClick", [&] {
        Dialogs::FileChoice choice;
        choice.filter = QStringLiteral("SQL command|*.sql");
        choice.initialDir = sqlFolder();
        const std::optional<QString> chosen = app_.dialogs().openFile(choice);
        if (!chosen)
            return;
        // Cleared before the file is read, so a file that cannot be opened does not leave the old
        // text under a new choice.
        sqlcom->clear();
        sqlcommand->clear();
        QFile file(*chosen);
        if (!file.open(QIODevice::ReadOnly))
            throw EInOutError(QStringLiteral("Unable to open file \"%1\"").arg(*chosen));
        sqlcommand->setPlainText(QString::fromUtf8(file.readAll()));
        // The label is also where btnSaveSQLCommandClick finds its path, so it holds the full path
        // and not just the name.
        sqlcom->setText(QFileInfo(*chosen).absoluteFilePath());
        btnSaveSQLCommand->setEnabled(true);
    });
}

// writeFileSafely gives its error as text, empty on success. It is turned into an exception here,
// so callers go on to change the label only after a file was written.
void SqlPage::writeFile(const QString& path) {
    const QString error = writeFileSafely(path, sqlcommand->toPlainText().toUtf8());
    if (!error.isEmpty())
        throw EInOutError(QStringLiteral("Unable to write file \"%1\": %2").arg(path, error));
}

void SqlPage::btnSaveSQLCommandClick() {
    guarded(app_.report, "btnSaveSQLCommandClick", [&] {
        const QString name = sqlcom->text();
        // Writes only over a file that is still there; if it was removed or renamed meanwhile,
        // nothing is written.
        if (QFile::exists(name))
            writeFile(storedreports::sqlFileName(name));
    });
}

void SqlPage::btnSaveAsSQLCommandClick() {
    guarded(app_.report, "btnSaveAsSQLCommandClick", [&] {
        Dialogs::FileChoice choice;
        choice.filter = QStringLiteral("SQL command|*.sql");
        choice.initialDir = sqlFolder();
        const std::optional<QString> chosen = app_.dialogs().saveFile(choice);
        if (!chosen)
            return;
        if (QFile::exists(*chosen) &&
            app_.dialogs().showMessage(app_.texts, "msg_122", "msg_139",
                                       Dialogs::Kind::Confirmation,
                                       Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
            return;
        const QString path = storedreports::sqlFileName(*chosen);
        writeFile(path);
        // Shows the path that was written, which can differ from the one chosen, so that Save SQL
        // file goes to the same file later.
        sqlcom->setText(QFileInfo(path).absoluteFilePath());
        btnSaveSQLCommand->setEnabled(true);
    });
}

void SqlPage::MenuItem2Click() {
    if (!result_) {
        // Throwing inside guarded reports the missing result in the same way as other errors. The
        // export below runs outside it and is given the reporter itself.
        guarded(app_.report, "MenuItem2Click",
                [] { throw EDatabaseError(QStringLiteral("Dataset is closed")); });
        return;
    }
    SpreadsheetExport(app_.texts, app_.formats, app_.platform, app_.report)
        .run("MenuItem2Click", *result_);
}
