/*
 * Lets the user compose a SELECT from pick lists, run it into a grid, chart it, store it as a
 * report and mail it. Picking a module loads columns_, which fills the other lists; creating the
 * command stores both its forms in built_ and puts the readable one into reportsql. From then on
 * the text in that box is what gets tested, saved and submitted. Statements run through run() on
 * the query-only connection, while column lookups and the saving of a report use the program's
 * own. The buttons are enabled step by step as this goes on.
 */
#include "reports/querymakerpage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/settingskeys.h"
#include "core/exceptions.h"
#include "data/constraintrefusal.h"
#include "data/insertrow.h"
#include "reports/reportchart.h"
#include "reports/reportsdatasets.h"
#include "reports/resultmodel.h"
#include "reports/tablesearch.h"
#include "ui/statementwatch.h"
#include "ui/waitcursor.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Fills a pick list; the edited text of an editable one stays.
void refill(QComboBox* box, const QStringList& items) {
    // The text is read before clear() wipes it. In a list that is not editable, a pick missing
    // from the new items gives findText() -1, which max() turns into 0, the blank entry.
    const QString text = box->currentText();
    box->clear();
    box->addItem(QString());
    box->addItems(items);
    if (box->isEditable())
        box->setEditText(text);
    else
        box->setCurrentIndex(std::max(0, static_cast<int>(box->findText(text))));
}

} // namespace

QueryMakerPage::QueryMakerPage(AppContext& app, PageShell& /*shell*/, QWidget* parent)
    : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("tab3"));
    build();
    result_ = new ResultModel(app_, DBGrid1);
    DBGrid1->setModel(result_);
    watchBatches(
        *result_, app_,
        [this]() -> Connection& {
            // The connection is asked for on each call instead of being kept, so a change of the
            // session's admin flag changes the hidden tables too. run() asks in the same way.
            return readOnly_.of(app_.db.connection(),
                                tablesearch::hiddenTables(app_.session.UserIsAdmin));
        },
        this, "btnTestQueryClick");
    DBGrid1->hide();
    // Picking a module enables the first two, and a successful test the other three. Typing into
    // reportsql enables the test as well, so a statement can be written by hand without a module.
    for (QPushButton* b :
         {btnCreateQuery, btnTestQuery, btnCreateChart, btnSaveQuery, btnSubmitQuery})
        b->setEnabled(false);

    // `activated` fires only for a pick by the user, so the refilling of the lists in
    // moduleChanged() does not set off cond0Change().
    connect(reportmodule, &QComboBox::activated, this, &QueryMakerPage::reportmoduleChange);
    connect(cond0, &QComboBox::activated, this, &QueryMakerPage::cond0Change);
    connect(reportsql, &QPlainTextEdit::textChanged, this, &QueryMakerPage::reportsqlChange);
    connect(btnCreateQuery, &QPushButton::clicked, this, &QueryMakerPage::btnCreateQueryClick);
    connect(btnTestQuery, &QPushButton::clicked, this, &QueryMakerPage::btnTestQueryClick);
    connect(btnCreateChart, &QPushButton::clicked, this, &QueryMakerPage::btnCreateChartClick);
    connect(btnSaveQuery, &QPushButton::clicked, this, &QueryMakerPage::btnSaveQueryClick);
    connect(btnSubmitQuery, &QPushButton::clicked, this, &QueryMakerPage::btnSubmitQueryClick);
}

void QueryMakerPage::build() {
    auto* page = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Querymaker"), this));
    top->addStretch();
    top->addWidget(named(new QPushButton(QStringLiteral("Main"), this), "btnHome31"));
    page->addLayout(top);

    auto* grid = new QGridLayout;
    const auto combo = [this](const char* name, bool editable = false) {
        auto* box = named(new QComboBox(this), name);
        box->setEditable(editable);
        box->setMinimumWidth(140);
        return box;
    };
    reportmodule = combo("reportmodule");
    reportmodule->addItem(QString());
    for (const querymaker::Module& m : querymaker::modules())
        reportmodule->addItem(QString::fromLatin1(m.name));
    reportxfields = combo("reportxfields");
    math1 = combo("math1");
    reportyfields = combo("reportyfields");
    math2 = combo("math2");
    for (QComboBox* math : {math1, math2}) {
        math->addItem(QString());
        math->addItems(querymaker::functions());
    }
    cond0 = combo("cond0");
    cond1 = combo("cond1");
    // These operators stand until a condition column with a list of its own is picked;
    // cond0Change() then replaces them.
    cond1->addItems({QString(), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("="),
                     QStringLiteral(">="), QStringLiteral(">")});
    cond2 = combo("cond2", true);
    group = combo("group");
    order = combo("order");
    // Radio buttons with the same parent exclude each other. Both start unchecked, which choice()
    // reads as no direction; after the first click one of them stays checked.
    asc = named(new QRadioButton(QStringLiteral("ASC"), this), "asc");
    desc = named(new QRadioButton(QStringLiteral("DESC"), this), "desc");
    int row = 0;
    const auto line = [&](const char* caption, std::initializer_list<QWidget*> widgets) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        int column = 1;
        for (QWidget* w : widgets)
            grid->addWidget(w, row, column++);
        ++row;
    };
    line("Module", {reportmodule});
    line("X", {reportxfields, math1});
    line("Y", {reportyfields, math2});
    line("Condition", {cond0, cond1, cond2});
    line("Group by", {group});
    line("Order by", {order, asc, desc});
    // The widgets of a line reach column 3 at most, so the empty column 4 takes the spare width
    // and keeps them together on the left.
    grid->setColumnStretch(4, 1);

    auto* upper = new QHBoxLayout;
    upper->addLayout(grid, 3);
    auto* store = new QGridLayout;
    reportname = named(new QLineEdit(this), "reportname");
    reportnote = named(new QPlainTextEdit(this), "reportnote");
    reportnote->setMaximumHeight(60);
    reportcreated = named(new QLineEdit(this), "reportcreated");
    reportpublic = named(new QCheckBox(QStringLiteral("Public"), this), "reportpublic");
    store->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 0);
    store->addWidget(reportname, 0, 1);
    store->addWidget(new QLabel(QStringLiteral("Note"), this), 1, 0);
    store->addWidget(reportnote, 1, 1);
    store->addWidget(new QLabel(QStringLiteral("Created by"), this), 2, 0);
    store->addWidget(reportcreated, 2, 1);
    store->addWidget(reportpublic, 3, 1);
    upper->addLayout(store, 2);
    page->addLayout(upper);

    reportsql = named(new QPlainTextEdit(this), "reportsql");
    reportsql->setMaximumHeight(110);
    page->addWidget(reportsql);
    auto* buttons = new QHBoxLayout;
    btnCreateQuery = addNamedButton(buttons, this, "btnCreateQuery", "Create query command");
    btnTestQuery = addNamedButton(buttons, this, "btnTestQuery", "Test command");
    btnCreateChart = addNamedButton(buttons, this, "btnCreateChart", "Create chart");
    btnSaveQuery = addNamedButton(buttons, this, "btnSaveQuery", "Save query data");
    btnSubmitQuery = addNamedButton(buttons, this, "btnSubmitQuery", "Submit command");
    buttons->addStretch();
    page->addLayout(buttons);

    auto* lower = new QHBoxLayout;
    DBGrid1 = named(new GridView(this), "DBGrid1");
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lower->addWidget(DBGrid1, 1);
    auto* chart = new QChart;
    chart->legend()->hide();
    Chart1 = named(new QChartView(chart, this), "Chart1");
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setMinimumHeight(200);
    lower->addWidget(Chart1, 1);
    page->addLayout(lower, 1);
}

void QueryMakerPage::pageShown() {
    DBGrid1->hide();
    reportcreated->setText(app_.session.StatusUser);
}

querymaker::Choice QueryMakerPage::choice() const {
    // A blank entry gives an empty string, which querymaker::build() takes as nothing picked for
    // that part.
    querymaker::Choice c;
    c.module = reportmodule->currentText();
    c.x = reportxfields->currentText();
    c.f1 = math1->currentText();
    c.y = reportyfields->currentText();
    c.f2 = math2->currentText();
    c.conditionColumn = cond0->currentText();
    c.conditionOperator = cond1->currentText();
    c.conditionValue = cond2->currentText();
    c.group = group->currentText();
    c.order = order->currentText();
    c.direction = asc->isChecked()    ? querymaker::Choice::Direction::Ascending
                  : desc->isChecked() ? querymaker::Choice::Direction::Descending
                                      : querymaker::Choice::Direction::None;
    return c;
}

void QueryMakerPage::run(const QString& sql, const Dataset::Params& params) {
    // The old cursor is dropped before anything that can throw. After a failed statement the model
    // thus has no cursor, and the chart button reports a closed dataset instead of drawing the
    // rows of the previous statement. The watch must live until the new cursor is built and handed
    // over.
    result_->setCursor(nullptr);
    Connection& fenced =
        readOnly_.of(app_.db.connection(), tablesearch::hiddenTables(app_.session.UserIsAdmin));
    StatementWatch watch(app_, fenced, window());
    result_->setCursor(std::make_unique<ResultCursor>(fenced, sql, params));
}

void QueryMakerPage::moduleChanged() {
    const QString table = querymaker::tableOf(reportmodule->currentText());
    if (table.isEmpty())
        return;
    columns_ = querymaker::tableColumns(app_.db.connection(), table);
    const QStringList listed = querymaker::listedColumns(columns_);
    // refill() keeps a pick that the new table also has. btnCreateQueryClick() depends on this: it
    // calls moduleChanged() first and reads the picks afterwards, so they must survive a reload of
    // the same module.
    for (QComboBox* box : {reportxfields, cond0, order, group})
        refill(box, listed);
    refill(reportyfields, querymaker::numericColumns(columns_));
    // The model gets all rows of the table at once, but the grid is not shown here. If this
    // throws, the two buttons below are not enabled.
    run(QStringLiteral("SELECT * FROM ") + table, {});
    btnCreateQuery->setEnabled(true);
    btnTestQuery->setEnabled(true);
}

void QueryMakerPage::reportmoduleChange() {
    // The guard sits here and not in moduleChanged(), so that a failure there, when called from
    // btnCreateQueryClick(), reaches that slot's own guard and stops it before a statement is
    // built.
    guarded(app_.report, "reportmoduleChange", [&] { moduleChanged(); });
}

void QueryMakerPage::cond0Change() {
    guarded(app_.report, "cond0Change", [&] {
        const QString column = cond0->currentText();
        const QString table = querymaker::tableOf(reportmodule->currentText());
        if (column.isEmpty() || table.isEmpty())
            return;
        for (const querymaker::TableColumn& c : columns_) {
            if (c.name != column)
                continue;
            // For the key and other columns without operators the list keeps its entries from
            // before, and with them the current operator.
            if (const auto operators = querymaker::operatorsFor(c)) {
                cond1->clear();
                cond1->addItems(*operators);
            }
        }
        // cond2 is editable: the stored values are suggestions, and the user may type another one.
        cond2->clear();
        cond2->addItems(querymaker::distinctValues(app_.db.connection(), table, column));
    });
}

void QueryMakerPage::btnCreateQueryClick() {
    guarded(app_.report, "btnCreateQueryClick", [&] {
        DBGrid1->hide();
        reportsql->clear();
        moduleChanged();
        if (reportmodule->currentText().isEmpty())
            return;
        // If build() throws, the text box stays empty, as it was cleared above, and built_ still
        // holds the previous statement. Saving is switched off below until the new text has been
        // run.
        built_ = querymaker::build(app_.db.connection(), choice());
        reportsql->setPlainText(built_.shown);
        btnTestQuery->setEnabled(true);
        btnSaveQuery->setEnabled(false);
    });
}

void QueryMakerPage::reportsqlChange() {
    btnTestQuery->setEnabled(true);
}

void QueryMakerPage::btnTestQueryClick() {
    guarded(app_.report, "btnTestQueryClick", [&] {
        runUserStatement([&] {
            // The comparison is exact. With "WHERE C>=12" as built, the bound form runs; once the
            // user changes 12 to 13, the text no longer matches and runs as it stands, its value a
            // literal.
            const QString text = reportsql->toPlainText();
            if (text.isEmpty())
                return;
            WaitCursor wait;
            // The statement as built runs with its value bound; an edited one as
            // the user wrote it.
            if (text == built_.shown && !built_.sql.isEmpty())
                run(built_.sql, built_.params);
            else
                run(text, {});
            // Reached only when run() did not throw, so a refused statement neither shows the grid
            // nor enables a button.
            DBGrid1->show();
            btnCreateChart->setEnabled(true);
            btnSubmitQuery->setEnabled(true);
            btnSaveQuery->setEnabled(true);
        });
    });
}

void QueryMakerPage::btnCreateChartClick() {
    guarded(app_.report, "btnCreateChartClick", [&] {
        runUserStatement([&] {
            if (reportmodule->currentText().isEmpty())
                return;
            std::vector<storedreports::ChartPoint> points;
            // The chart is drawn from the rows of whatever ran last, not from the text in the box.
            // That may be the plain SELECT * that moduleChanged() runs.
            ResultCursor* cursor = result_->cursor();
            if (!cursor)
                throw EDatabaseError(QStringLiteral("Dataset is closed"));
            // The second column names the series; a result with one column leaves the name empty.
            const QString second =
                cursor->columnCount() > 1 ? cursor->columns()[1].name : QString();
            try {
                storedreports::chartPoints(*cursor, points);
            } catch (...) {
                // `points` is filled by reference, so the rows read before the failure are still
                // there. They are drawn and shown in the grid, then the same exception goes on to
                // be reported.
                result_->showReadRows();
                drawReportChart(*Chart1->chart(), points, ChartKind::Bar, reportname->text(),
                                second, app_.formats, Chart1->size());
                throw;
            }
            result_->showReadRows();
            drawReportChart(*Chart1->chart(), points, ChartKind::Bar, reportname->text(), second,
                            app_.formats, Chart1->size());
            btnSaveQuery->setEnabled(true);
        });
    });
}

void QueryMakerPage::btnSaveQueryClick() {
    guarded(app_.report, "btnSaveQueryClick", [&] {
        if (!app_.rightGranted('N', "msg_25"))
            return;
        Dialogs& dialogs = app_.dialogs();
        if (reportsql->toPlainText().isEmpty() || reportname->text().isEmpty()) {
            dialogs.showMessage(app_.texts, "msg_109", "msg_37", Dialogs::Kind::Error, Dialogs::Ok);
            return;
        }
        if (dialogs.showMessage(app_.texts, "msg_109", "msg_110", Dialogs::Kind::Confirmation,
                                Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
            return;
        const QString user = app_.session.StatusUser;
        // USER is the logged-in user, while CREATOR is the editable "Created by" field, so the two
        // can differ. SQL takes the readable text with its literal value; the bound form would
        // need the parameter, which is not stored.
        std::vector<NewColumn> columns{{QStringLiteral("USER"), Value(user)},
                                       {QStringLiteral("CREATOR"), Value(reportcreated->text())},
                                       {QStringLiteral("NAME"), Value(reportname->text())},
                                       {QStringLiteral("SQL"), Value(reportsql->toPlainText())},
                                       {QStringLiteral("PUBLIC"), Value(reportpublic->isChecked())},
                                       {QStringLiteral("NOTE"), Value(reportnote->toPlainText())}};
        // The stamps are added to `columns` itself, so this must come before the insert.
        addNewRowStamps(columns, user, app_.clock().now());
        insertRow(app_.db.connection(), QStringLiteral("REPORT"), columns);
        // An open list of reports is read again to include the new row; a closed one is left
        // closed.
        Dataset& reports = app_.db.dataset(reports::tblReport);
        if (reports.isOpen())
            reports.refresh();
        dialogs.showMessage(app_.texts, "msg_109", "msg_111", Dialogs::Kind::Information,
                            Dialogs::Ok);
    });
}

void QueryMakerPage::btnSubmitQueryClick() {
    guarded(app_.report, "btnSubmitQueryClick", [&] {
        // The link is only opened here, with the text as it now stands in the box, including edits
        // made since the last test.
        app_.platform.opener.openUrl(querymaker::submitLink(
            app_.ini.get(keys::SupportEmail), reportname->text(), reportsql->toPlainText()));
    });
}
