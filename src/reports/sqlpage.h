#pragma once

#include "reports/sqlgridrules.h"

#include "data/readonlyquery.h"
#include "ui/datasetmodel.h"

#include <QWidget>

#include <memory>

class AppContext;
class PageShell;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// The SQL page (tab6): the user's own statement run into an editable grid,
// the edits written back row by row, statements without rows executed by an
// administrator, statements kept in .sql files and the result exported.
// The statement is read on the fenced query-only connection (USERS and
// SETTINGS hidden from a user who is no administrator); edits are written on
// the main connection. Edits are taken only when every row of the result is
// found by its key: the result shows plain columns of one table, its ID
// among them. They are checked as a record page checks its row: the rights,
// a closed row while ClosedFrozen, and a row another user changed since it
// was read (every row is found by all its values as read).
class SqlPage : public QWidget {
    Q_OBJECT
public:
    SqlPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    ~SqlPage() override;

    QPlainTextEdit* sqlcommand = nullptr;
    QPushButton* btnRunSQL = nullptr;
    QPushButton* btnClearSQL = nullptr;
    QPushButton* btnUpdateSQL = nullptr;
    QPushButton* btnSaveSQL = nullptr;
    QPushButton* btnDeleteSQL = nullptr;
    QPushButton* btnRunExecSQL = nullptr;
    QPushButton* btnOpenSQLCommand = nullptr;
    QPushButton* btnSaveSQLCommand = nullptr;
    QPushButton* btnSaveAsSQLCommand = nullptr;
    QLabel* sqlcom = nullptr;
    QTableView* DBGrid5 = nullptr;
    QMenu* SQLresult = nullptr;

    // The result shown; null before the first run.
    Dataset* result() const { return result_.get(); }
    // A result read for another user is dropped.
    void pageShown();
    // An edit typed into a result cell; false when it is refused.
    bool DBGrid5EditingDone(const DatasetModel::CellEdit& edit);

public slots:
    void btnRunSQLClick();
    void btnRunExecSQLClick();
    void btnUpdateSQLClick();
    void btnSaveSQLClick();
    void btnDeleteSQLClick();
    void btnClearSQLClick();
    void btnOpenSQLCommandClick();
    void btnSaveSQLCommandClick();
    void btnSaveAsSQLCommandClick();
    void MenuItem2Click();

private:
    void build();
    void open();
    void dropResult();
    bool changesAllowed(const char* textId, int deletingRow);
    // Who writes through the grid, as the write rules see it.
    sqlgrid::Writer writer() const;
    bool storedRowClosed(const Value& id);
    void apply();
    void writeFile(const QString& path);
    QString sqlFolder() const;

    AppContext& app_;
    QueryOnlyConnection readOnly_;
    std::unique_ptr<Dataset> result_;
    QString ranBy_; // the user the result was read for
    DatasetModel* model_ = nullptr;
};
