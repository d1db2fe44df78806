#pragma once

#include "data/readonlyquery.h"
#include "reports/querymaker.h"

#include <QWidget>

class AppContext;
class PageShell;
class QChartView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class ResultModel;

// The Query maker page (tab3): a one-table SELECT built from picked
// columns, functions, one condition, a grouping and an order; tested into a
// grid on the query-only connection, drawn as bars, stored as a report and
// handed to the mail program.
class QueryMakerPage : public QWidget {
    Q_OBJECT
public:
    QueryMakerPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    QComboBox* reportmodule = nullptr;
    QComboBox* reportxfields = nullptr;
    QComboBox* math1 = nullptr;
    QComboBox* reportyfields = nullptr;
    QComboBox* math2 = nullptr;
    QComboBox* cond0 = nullptr;
    QComboBox* cond1 = nullptr;
    QComboBox* cond2 = nullptr;
    QComboBox* group = nullptr;
    QComboBox* order = nullptr;
    QRadioButton* asc = nullptr;
    QRadioButton* desc = nullptr;
    QPlainTextEdit* reportsql = nullptr;
    QLineEdit* reportname = nullptr;
    QPlainTextEdit* reportnote = nullptr;
    QLineEdit* reportcreated = nullptr;
    QCheckBox* reportpublic = nullptr;
    QTableView* DBGrid1 = nullptr;
    QChartView* Chart1 = nullptr;
    QPushButton* btnCreateQuery = nullptr;
    QPushButton* btnTestQuery = nullptr;
    QPushButton* btnCreateChart = nullptr;
    QPushButton* btnSaveQuery = nullptr;
    QPushButton* btnSubmitQuery = nullptr;

    // Each time the page is shown: the test grid hidden, the logged-in user
    // as "Created by".
    void pageShown();

public slots:
    void reportmoduleChange();
    void cond0Change();
    void btnCreateQueryClick();
    void reportsqlChange();
    void btnTestQueryClick();
    void btnCreateChartClick();
    void btnSaveQueryClick();
    void btnSubmitQueryClick();

private:
    void build();
    void moduleChanged();
    void run(const QString& sql, const Dataset::Params& params);
    querymaker::Choice choice() const;

    AppContext& app_;
    ResultModel* result_ = nullptr;
    QueryOnlyConnection readOnly_;
    std::vector<querymaker::TableColumn> columns_;
    querymaker::Statement built_;
};
