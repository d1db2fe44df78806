/*
 * Builds a page that searches one table by column, operator and value, and runs that search, or
 * SQL the user types, as a read-only result. Choosing a table fills the column list, and
 * cbsearchcolumnChange decides from the choices whether the search button is enabled. Both buttons
 * end in run(), which hands a new cursor on the query-only connection to the ResultModel; the
 * model reads further batches as the grid scrolls. LoadSearchTables has to be called before there
 * is a table to choose.
 */
#include "reports/searchpage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "data/constraintrefusal.h"
#include "reports/resultgrids.h"
#include "reports/resultmodel.h"
#include "reports/tablesearch.h"
#include "ui/recordpage.h"
#include "ui/statementwatch.h"
#include "ui/waitcursor.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

SearchPage::SearchPage(AppContext& app, PageShell& shell, QWidget* parent)
    : QWidget(parent), app_(app), shell_(shell) {
    setObjectName(QStringLiteral("tab42"));
    auto* page = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Search"), this));
    top->addStretch();
    top->addWidget(named(new QPushButton(QStringLiteral("Main"), this), "btnHome44"));
    page->addLayout(top);

    auto* pick = new QHBoxLayout;
    const auto caption = [&](const char* text) {
        pick->addWidget(new QLabel(QString::fromUtf8(text), this));
    };
    cbsearchtable = named(new QComboBox(this), "cbsearchtable");
    cbsearchtable->setMinimumWidth(160);
    cbsearchcolumn = named(new QComboBox(this), "cbsearchcolumn");
    cbsearchcolumn->setMinimumWidth(160);
    cbsearchoperator = named(new QComboBox(this), "cbsearchoperator");
    cbsearchoperator->addItems(tablesearch::operators());
    edtsearchstring = named(new QLineEdit(this), "edtsearchstring");
    cbSearchDate = named(new QCheckBox(QStringLiteral("Date search"), this), "cbSearchDate");
    cbSearchDate->setToolTip(QStringLiteral("Please use dateformat as YYYY-MM-DD"));
    btnTableSearch = named(new QPushButton(QStringLiteral("Search"), this), "btnTableSearch");
    btnTableSearch->setEnabled(false);
    caption("Table");
    pick->addWidget(cbsearchtable);
    caption("Column");
    pick->addWidget(cbsearchcolumn);
    pick->addWidget(cbsearchoperator);
    caption("String");
    pick->addWidget(edtsearchstring, 1);
    pick->addWidget(cbSearchDate);
    pick->addWidget(btnTableSearch);
    page->addLayout(pick);

    auto* query = new QHBoxLayout;
    edtSearchSQL = named(new QLineEdit(this), "edtSearchSQL");
    btnSearchQuery = named(new QPushButton(QStringLiteral("Query"), this), "btnSearchQuery");
    query->addWidget(edtSearchSQL, 1);
    query->addWidget(btnSearchQuery);
    page->addLayout(query);
    DBGrid72 = named(new GridView(this), "DBGrid72");
    DBGrid72->setEditTriggers(QAbstractItemView::NoEditTriggers);
    page->addWidget(DBGrid72, 1);
    result_ = new ResultModel(app_, DBGrid72);
    DBGrid72->setModel(result_);
    // The connection is given as a function, so the hidden tables follow the user's rights when it
    // is called and not when the page was built. It asks for the connection as run() does, since
    // the cursor reads there.
    watchBatches(
        *result_, app_,
        [this]() -> Connection& {
            return readOnly_.of(app_.db.connection(),
                                tablesearch::hiddenTables(app_.session.UserIsAdmin));
        },
        this, "btnTableSearchClick");
    styleResultGrid(*DBGrid72, kSearchResultColours);

    // activated and textEdited are sent only for the user's own actions, so code that changes
    // these fields has to call the slot itself, as LoadSearchTables does.
    connect(cbsearchtable, &QComboBox::activated, this, &SearchPage::cbsearchtableChange);
    connect(cbsearchcolumn, &QComboBox::activated, this, &SearchPage::cbsearchcolumnChange);
    connect(cbsearchoperator, &QComboBox::activated, this, &SearchPage::cbsearchcolumnChange);
    connect(edtsearchstring, &QLineEdit::textEdited, this, &SearchPage::cbsearchcolumnChange);
    connect(btnTableSearch, &QPushButton::clicked, this, &SearchPage::btnTableSearchClick);
    connect(btnSearchQuery, &QPushButton::clicked, this, &SearchPage::btnSearchQueryClick);
}

// Fills the table list again and keeps the earlier choice if it is still offered. If it is gone,
// findText gives -1, max(0, -1) selects the blank entry 0 and the columns are cleared; a choice
// found at 3 keeps its columns.
void SearchPage::LoadSearchTables() {
    const QString chosen = cbsearchtable->currentText();
    cbsearchtable->clear();
    cbsearchtable->addItem(QString());
    cbsearchtable->addItems(tablesearch::tables(app_.session.UserIsAdmin));
    const int at = cbsearchtable->findText(chosen);
    cbsearchtable->setCurrentIndex(std::max(0, at));
    if (at <= 0)
        cbsearchcolumn->clear();
    cbsearchcolumnChange();
}

void SearchPage::cbsearchtableChange() {
    guarded(app_.report, "cbsearchtableChange", [&] {
        if (!cbsearchtable->currentText().isEmpty()) {
            // Filling an emptied combo box selects its first entry, so a new table starts with a
            // column chosen if it has any.
            cbsearchcolumn->clear();
            cbsearchcolumn->addItems(tablesearch::columnsOf(
                app_.db.connection(), cbsearchtable->currentText(), app_.session.UserIsAdmin));
        }
        cbsearchcolumnChange();
    });
}

// The search text is not tested, so a search for an empty string can be run.
void SearchPage::cbsearchcolumnChange() {
    btnTableSearch->setEnabled(!cbsearchtable->currentText().isEmpty() &&
                               !cbsearchcolumn->currentText().isEmpty() &&
                               !cbsearchoperator->currentText().isEmpty());
}

void SearchPage::run(const QString& sql, const Dataset::Params& params) {
    // Drops the earlier rows before the new statement can throw, so a failure leaves an empty grid
    // and not another statement's rows.
    result_->setCursor(nullptr);
    Connection& fenced =
        readOnly_.of(app_.db.connection(), tablesearch::hiddenTables(app_.session.UserIsAdmin));
    // Covers the first batch, which setCursor reads at once. This watch ends with the method;
    // later batches run under the one watchBatches sets up.
    StatementWatch watch(app_, fenced, window());
    result_->setCursor(std::make_unique<ResultCursor>(fenced, sql, params));
}

void SearchPage::btnTableSearchClick() {
    guarded(app_.report, "btnTableSearchClick", [&] {
        result_->setCursor(nullptr);
        const tablesearch::Search search{
            cbsearchtable->currentText(), cbsearchcolumn->currentText(),
            cbsearchoperator->currentText(), edtsearchstring->text(), cbSearchDate->isChecked()};
        const auto statement =
            tablesearch::build(app_.db.connection(), search, app_.session.UserIsAdmin);
        // Without a statement the grid stays empty and the query line keeps its text.
        if (!statement)
            return;
        // btnSearchQueryClick runs this text without parameters, while the search itself runs the
        // form that goes with its bound values.
        edtSearchSQL->setText(statement->shown);
        WaitCursor wait;
        run(statement->sql, statement->params);
    });
}

void SearchPage::btnSearchQueryClick() {
    guarded(app_.report, "btnSearchQueryClick", [&] {
        runUserStatement([&] {
            if (edtSearchSQL->text().isEmpty())
                return;
            WaitCursor wait;
            try {
                run(edtSearchSQL->text(), {});
            } catch (...) {
                // The page stays usable for correcting the statement.
                shell_.showWorkarea();
                throw;
            }
        });
    });
}
