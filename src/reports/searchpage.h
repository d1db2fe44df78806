#pragma once

#include "data/readonlyquery.h"

#include <QWidget>

class AppContext;
class PageShell;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class ResultModel;

// The Search page (tab42): the rows of one table whose column compares with
// a value, the statement shown and run again as edited. Runs only queries,
// on the query-only connection; USERS and SETTINGS are an administrator's.
class SearchPage : public QWidget {
    Q_OBJECT
public:
    SearchPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    QComboBox* cbsearchtable = nullptr;
    QComboBox* cbsearchcolumn = nullptr;
    QComboBox* cbsearchoperator = nullptr;
    QLineEdit* edtsearchstring = nullptr;
    QCheckBox* cbSearchDate = nullptr;
    QPushButton* btnTableSearch = nullptr;
    QLineEdit* edtSearchSQL = nullptr;
    QPushButton* btnSearchQuery = nullptr;
    QTableView* DBGrid72 = nullptr;

    // The tables the logged-in user may search.
    void LoadSearchTables();

public slots:
    void cbsearchtableChange();
    void cbsearchcolumnChange();
    void btnTableSearchClick();
    void btnSearchQueryClick();

private:
    void run(const QString& sql, const Dataset::Params& params);

    AppContext& app_;
    PageShell& shell_;
    ResultModel* result_ = nullptr;
    QueryOnlyConnection readOnly_;
};
