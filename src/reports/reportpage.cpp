/*
 * Lets the user pick a stored report, edit it, run its SQL into the lower grid, chart the rows,
 * and save the chart or export the result. The current record of tblReport_ drives all of this:
 * the run, the chart and the export take the SQL from that record's field. A run puts a
 * ResultCursor into result_, and charting reads on from that same cursor instead of starting the
 * statement again. Report statements go through fenced(), while edits of the report records are
 * applied on the program's own connection. LoadReportList has to open the list before there is a
 * record to act on.
 */
#include "reports/reportpage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "core/exceptions.h"
#include "data/constraintrefusal.h"
#include "data/stamps.h"
#include "reports/reportchart.h"
#include "reports/reportsdatasets.h"
#include "reports/resultmodel.h"
#include "reports/storedreports.h"
#include "reports/tablesearch.h"
#include "ui/datasetmodel.h"
#include "ui/fieldbinder.h"
#include "ui/fieldfocus.h"
#include "ui/spreadsheetexport.h"
#include "ui/statementwatch.h"
#include "ui/waitcursor.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Each pair is an editor's object name, as given in build(), and the field of tblReport_ it edits;
// the two spellings must stay in step. The creator is missing because it is a read-only label that
// showRecord fills itself.
constexpr const char* kBindings[][2] = {
    {"dbrepname", "NAME"}, {"dbrepnote", "NOTE"}, {"dbrepcode", "SQL"}};

} // namespace

ReportPage::ReportPage(AppContext& app, PageShell& /*shell*/, QWidget* parent)
    : QWidget(parent), app_(app), tblReport_(app.db.dataset(reports::tblReport)),
      statistics_(app.db.dataset(reports::tblStatistics)) {
    setObjectName(QStringLiteral("tab33"));
    // The widgets must exist before the models, the binder and the connections below can use their
    // pointers.
    build();
    listModel_ = new DatasetModel(tblReport_, app_.formats, DBGrid43);
    listModel_->setFields({QStringLiteral("ID"), QStringLiteral("NAME")});
    DBGrid43->setModel(listModel_);
    result_ = new ResultModel(app_, DBGrid44);
    DBGrid44->setModel(result_);
    // The connection is passed as a function, so each further batch of rows asks fenced() again
    // and follows the login of that moment.
    watchBatches(
        *result_, app_, [this]() -> Connection& { return fenced(); }, this, "btnRunReportClick");
    binder_ = new FieldBinder(*this, tblReport_, app_.formats, app_.texts, app_.clock(),
                              FieldBinder::pairs(kBindings), this);
    // Moves of the current record, whether from a click, a save or a refresh, reach the editors
    // through this listener.
    listener_ = tblReport_.listen([this](Dataset::Change change) {
        if (change == Dataset::Change::Stale)
            return;
        guarded(app_.report, "DBGrid43CellClick", [this] { showRecord(); });
    });

    connect(DBGrid43, &QTableView::clicked, this, [this](const QModelIndex& index) {
        guarded(app_.report, "DBGrid43CellClick", [&] {
            // Grid rows count from 0 and records from 1, so a click on row 4 goes to record 5. A
            // click on the record that is already current moves nothing.
            if (index.isValid() && index.row() + 1 != tblReport_.recNo())
                tblReport_.setRecNo(index.row() + 1);
        });
        // Runs after the move, because the buttons are set from the record that is current by
        // then.
        DBGrid43CellClick();
    });
    // The first click of a double click has already moved the record and set the buttons, so the
    // enabled state tested here belongs to the row under the mouse.
    connect(DBGrid43, &QTableView::doubleClicked, this, [this] {
        if (btnRunReport->isEnabled())
            btnRunReport->click();
    });
    connect(btnRunReport, &QPushButton::clicked, this, &ReportPage::btnRunReportClick);
    connect(btnCreateGraph, &QPushButton::clicked, this, &ReportPage::btnCreateGraphClick);
    connect(showlegend, &QCheckBox::toggled, this, &ReportPage::showlegendChange);
    connect(btnSaveJPG, &QPushButton::clicked, this, &ReportPage::btnSaveJPGClick);
    connect(btnSaveReport, &QPushButton::clicked, this, &ReportPage::btnSaveReportClick);
    connect(btnDeleteReport, &QPushButton::clicked, this, &ReportPage::btnDeleteReportClick);
    connect(btnCancelReport, &QPushButton::clicked, this, &ReportPage::btnCancelReportClick);
    connect(btnRefreshReport, &QPushButton::clicked, this, &ReportPage::btnRefreshReportClick);
    // No record is chosen yet; DBGrid43CellClick turns these buttons on. The chart button waits
    // for a first successful run.
    setRecordButtons(false);
    btnRunReport->setEnabled(false);
    btnCreateGraph->setEnabled(false);
}

ReportPage::~ReportPage() {
    // The listener captures this page while the dataset belongs to the program's database object,
    // so a later change would otherwise call into a destroyed page.
    tblReport_.unlisten(listener_);
}

// Creates the widgets and their layout: list, editors and record buttons on the left, actions,
// result grid and chart on the right. The object names matter, since the bindings and the page
// registration refer to widgets by name.
void ReportPage::build() {
    auto* page = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Report"), this));
    top->addStretch();
    top->addWidget(named(new QPushButton(QStringLiteral("Main"), this), "btnHome32"));
    page->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    DBGrid43 = named(new GridView(this), "DBGrid43");
    DBGrid43->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid43->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid43->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid43->horizontalHeader()->setStretchLastSection(true);
    DBGrid43->setMinimumWidth(260);
    left->addWidget(DBGrid43, 1);
    auto* form = new QVBoxLayout;
    form->addWidget(new QLabel(QStringLiteral("Name"), this));
    dbrepname = named(new QLineEdit(this), "dbrepname");
    form->addWidget(dbrepname);
    form->addWidget(new QLabel(QStringLiteral("Note"), this));
    dbrepnote = named(new QPlainTextEdit(this), "dbrepnote");
    dbrepnote->setMaximumHeight(60);
    form->addWidget(dbrepnote);
    form->addWidget(new QLabel(QStringLiteral("SQL"), this));
    dbrepcode = named(new QPlainTextEdit(this), "dbrepcode");
    dbrepcode->setMaximumHeight(110);
    form->addWidget(dbrepcode);
    auto* creator = new QHBoxLayout;
    creator->addWidget(new QLabel(QStringLiteral("Created by:"), this));
    dbrepcreator = named(new QLabel(this), "dbrepcreator");
    creator->addWidget(dbrepcreator, 1);
    form->addLayout(creator);
    left->addLayout(form);
    auto* buttons = new QHBoxLayout;
    btnSaveReport = addNamedButton(buttons, this, "btnSaveReport", "Save");
    btnDeleteReport = addNamedButton(buttons, this, "btnDeleteReport", "Delete");
    btnCancelReport = addNamedButton(buttons, this, "btnCancelReport", "Cancel");
    btnRefreshReport = addNamedButton(buttons, this, "btnRefreshReport", "Refresh");
    left->addLayout(buttons);
    body->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    auto* actions = new QHBoxLayout;
    btnRunReport = named(new QPushButton(QStringLiteral("Run query"), this), "btnRunReport");
    btnCreateGraph = named(new QPushButton(QStringLiteral("Create chart"), this), "btnCreateGraph");
    btnSaveJPG = named(new QPushButton(QStringLiteral("Save as jpg"), this), "btnSaveJPG");
    chartbar = named(new QRadioButton(QStringLiteral("Bar"), this), "chartbar");
    chartline = named(new QRadioButton(QStringLiteral("Line"), this), "chartline");
    chartpie = named(new QRadioButton(QStringLiteral("Pie"), this), "chartpie");
    // One kind is chosen from the start; btnCreateGraphClick also falls back to bars when neither
    // pie nor line is checked.
    chartbar->setChecked(true);
    showlegend = named(new QCheckBox(QStringLiteral("show legend"), this), "showlegend");
    // The list type is spelled out because the buttons, radio buttons and check box have different
    // pointer types, from which none could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{btnRunReport, btnCreateGraph, btnSaveJPG,
                                                      chartbar, chartline, chartpie, showlegend})
        actions->addWidget(w);
    actions->addStretch();
    right->addLayout(actions);
    auto* split = new QSplitter(Qt::Vertical, this);
    DBGrid44 = named(new GridView(split), "DBGrid44");
    DBGrid44->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy Qt emits customContextMenuRequested, which opens the export menu below,
    // instead of handling the menu event itself.
    DBGrid44->setContextMenuPolicy(Qt::CustomContextMenu);
    ReportResult = named(new QMenu(DBGrid44), "ReportResult");
    QAction* export3 = ReportResult->addAction(QStringLiteral("Export to Excel"));
    export3->setObjectName(QStringLiteral("MenuItem3"));
    connect(export3, &QAction::triggered, this, &ReportPage::MenuItem3Click);
    connect(DBGrid44, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // For a scroll area such as this grid the position arrives in viewport coordinates, so the
        // viewport and not the grid maps it to the screen.
        ReportResult->popup(DBGrid44->viewport()->mapToGlobal(at));
    });
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Matches the check box, which starts unchecked.
    chart->legend()->hide();
    Chart2 = named(new QChartView(chart, split), "Chart2");
    Chart2->setRenderHint(QPainter::Antialiasing);
    Chart2->setMinimumHeight(200);
    split->addWidget(DBGrid44);
    split->addWidget(Chart2);
    right->addWidget(split, 1);
    body->addLayout(right, 3);
    page->addLayout(body, 1);
}

// Runs on each entry to the page: the dataset is opened only once, but the filter is set anew so
// that it follows the user now logged in.
void ReportPage::LoadReportList() {
    const QString user = app_.session.StatusUser;
    if (!tblReport_.isOpen())
        tblReport_.open(app_.db.connection());
    // The user name is captured by value because the filter outlives this call. The text beside
    // the function states the same condition in words.
    tblReport_.setFilter(
        [user](const Row& row) {
            return storedreports::listed(row.value(u"USER"), row.value(u"PUBLIC"), user);
        },
        QStringLiteral("USER='%1' or PUBLIC").arg(user));
    tblReport_.first();
}

// The run button is left out on purpose: after a save or a cancel these four go off while the
// report can still be run.
void ReportPage::setRecordButtons(bool enabled) {
    for (QPushButton* b : {btnSaveReport, btnDeleteReport, btnCancelReport, btnRefreshReport})
        b->setEnabled(enabled);
}

// Fills the editors and the creator label from the current record and moves the list's highlight
// to it. Selecting a row does not emit clicked, so this does not come back through the click
// handler.
void ReportPage::showRecord() {
    binder_->showRecord();
    const Value creator = tblReport_.isOpen() ? tblReport_.value(u"CREATOR") : Value();
    dbrepcreator->setText(creator.toString());
    // Record numbers start at 1 and 0 means no record, so record 3 selects grid row 2.
    if (tblReport_.isOpen() && tblReport_.recNo() > 0)
        DBGrid43->selectRow(tblReport_.recNo() - 1);
}

// Counts a report as selected only when the list is open, has a current record and its ID is above
// 0; a missing ID read as 0 leaves the buttons off.
void ReportPage::DBGrid43CellClick() {
    guarded(app_.report, "DBGrid43CellClick", [&] {
        const bool selected =
            tblReport_.isOpen() && tblReport_.recNo() > 0 && tblReport_.value(u"ID").toInt64(0) > 0;
        setRecordButtons(selected);
        btnRunReport->setEnabled(selected);
    });
}

// The hidden tables depend on the administrator flag at the time of the call, so callers ask again
// for each statement instead of keeping the reference.
Connection& ReportPage::fenced() {
    return readOnly_.of(app_.db.connection(), tablesearch::hiddenTables(app_.session.UserIsAdmin));
}

void ReportPage::btnRunReportClick() {
    guarded(app_.report, "btnRunReportClick", [&] {
        runUserStatement([&] {
            const QString sql = tblReport_.value(u"SQL").toString();
            // A blank statement ends the run before anything is touched, so the earlier result
            // stays.
            if (sql.trimmed().isEmpty())
                return;
            WaitCursor wait;
            statistics_.close();
            // The grid shows the earlier result until the new one has its
            // first rows: a failed or cancelled run leaves it as it was.
            Connection& db = fenced();
            // Must be in place before setCursor, which already reads the first batch on this
            // connection.
            StatementWatch watch(app_, db, window());
            result_->setCursor(std::make_unique<ResultCursor>(db, sql));
            // Reached only when the first batch was read; a failed run leaves the button as it
            // was.
            btnCreateGraph->setEnabled(true);
        });
    });
}

// Charts the result in the grid by reading the remaining rows of its cursor. The points are
// collected in a vector outside the try block, so those read before a failure can still be drawn.
void ReportPage::btnCreateGraphClick() {
    guarded(app_.report, "btnCreateGraphClick", [&] {
        runUserStatement([&] {
            const QString sql = tblReport_.value(u"SQL").toString();
            if (sql.trimmed().isEmpty())
                return;
            std::vector<storedreports::ChartPoint> points;
            const ChartKind kind = chartpie->isChecked()    ? ChartKind::Pie
                                   : chartline->isChecked() ? ChartKind::Line
                                                            : ChartKind::Bar;
            const QString name = tblReport_.value(u"NAME").toString();
            ResultCursor* cursor = result_->cursor();
            const QSize plot = Chart2->size();
            // Without a result the old chart is replaced by an empty one first, and then the error
            // is raised.
            if (!cursor) {
                drawReportChart(*Chart2->chart(), points, kind, name, QString(), app_.formats,
                                plot);
                throw EDatabaseError(QStringLiteral("Dataset is closed"));
            }
            // The second column names the series; columns count from 0, hence index 1. A result of
            // a single column gets an empty series name.
            const QString second =
                cursor->columnCount() > 1 ? cursor->columns()[1].name : QString();
            // A cancelled read returns without announcing the rows read so far; the model still
            // sees more rows in the cursor than it shows and hands them over when the grid next
            // asks. Other failures draw what was read and then pass the error on.
            try {
                StatementWatch watch(app_, fenced(), window());
                storedreports::chartPoints(*cursor, points);
            } catch (const ESQLDatabaseError& error) {
                // Cancelled: the chart stays as it was.
                if (wasInterrupted(error))
                    throw;
                result_->showReadRows();
                drawReportChart(*Chart2->chart(), points, kind, name, second, app_.formats, plot);
                throw;
            } catch (...) {
                result_->showReadRows();
                drawReportChart(*Chart2->chart(), points, kind, name, second, app_.formats, plot);
                throw;
            }
            // The chart read the cursor behind the model's back. If the grid showed 100 rows and
            // the cursor now holds 1000, this announces rows 100 to 999.
            result_->showReadRows();
            drawReportChart(*Chart2->chart(), points, kind, name, second, app_.formats, plot);
            // drawReportChart is not told of the check box, so the legend's visibility is set
            // again after drawing.
            showlegendChange();
        });
    });
}

void ReportPage::showlegendChange() {
    Chart2->chart()->legend()->setVisible(showlegend->isChecked());
}

void ReportPage::btnSaveJPGClick() {
    guarded(app_.report, "btnSaveJPGClick", [&] {
        Dialogs::FileChoice choice;
        choice.filter = QStringLiteral("Picture file (jpg, jpeg)|*.jpg;*.jpeg");
        choice.initialDir = app_.programFolder();
        const std::optional<QString> chosen = app_.dialogs().saveFile(choice);
        if (!chosen)
            return;
        // The existence test, the write and the error text all use this name, not the one chosen
        // in the dialog.
        const QString file = storedreports::pictureFileName(*chosen);
        if (QFile::exists(file) &&
            app_.dialogs().showMessage(app_.texts, "msg_122", "msg_126",
                                       Dialogs::Kind::Confirmation,
                                       Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
            return;
        // Takes the chart view as it is laid out now, so the picture has the view's current size.
        // A failed write only returns false and is turned into an error here.
        if (!Chart2->grab().save(file, "JPG"))
            throw EInOutError(QStringLiteral("Unable to write file \"%1\"").arg(file));
        app_.dialogs().showMessage(app_.texts, "msg_122", "msg_129", Dialogs::Kind::Information,
                                   Dialogs::Ok);
    });
}

// Runs the report's SQL again into the statistics dataset, so the export does not depend on how
// many rows the grid has fetched.
void ReportPage::MenuItem3Click() {
    Dataset& statistics = statistics_;
    const bool opened = guarded(app_.report, "MenuItem3Click", [&] {
        const QString sql = tblReport_.value(u"SQL").toString();
        // A filter left from an earlier use of this dataset would hold back rows of the export.
        statistics.clearFilter();
        runUserStatement([&] { openReadOnly(statistics, fenced(), sql); });
    });
    // Skipped when opening failed, since the dataset then holds no result of this report.
    if (opened)
        SpreadsheetExport(app_.texts, app_.formats, app_.platform, app_.report)
            .run("MenuItem3Click", statistics);
}

// Compares the USER field, not the CREATOR shown on the page. On refusal it shows the message
// `textId`, so save and delete each give their own.
bool ReportPage::ownerGranted(const char* textId) {
    if (storedreports::mayChange(tblReport_.value(u"USER"), app_.session.StatusUser,
                                 app_.session.UserIsAdmin))
        return true;
    app_.dialogs().showMessage(app_.texts, "msg_12", textId, Dialogs::Kind::Warning, Dialogs::Ok);
    return false;
}

void ReportPage::btnSaveReportClick() {
    guarded(app_.report, "btnSaveReportClick", [&] {
        WaitCursor wait;
        // Kept now because the refresh further down moves the list to its first row.
        const int recNo = tblReport_.recNo();
        if (!app_.rightGranted('S', "msg_26") || !ownerGranted("msg_26"))
            return;
        // Both required fields are checked before telling, so the user hears of them in one
        // message; the note may stay empty.
        std::vector<QWidget*> missing;
        if (dbrepname->text().isEmpty())
            missing.push_back(dbrepname);
        if (dbrepcode->toPlainText().isEmpty())
            missing.push_back(dbrepcode);
        if (!missing.empty()) {
            tellMissing(app_, "msg_1", missing);
            return;
        }
        binder_->commit();
        // The stamps are field changes and need the record in edit mode, which it may already be
        // in.
        if (!tblReport_.isEditing())
            tblReport_.edit();
        writeStamps(tblReport_, app_.session.StatusUser, app_.clock().now());
        tblReport_.post();
        tblReport_.applyUpdates(app_.db.connection());
        // Nothing is pending now: the refresh re-reads every dataset and
        // leaves the list on its first row, so the saved row is sought again.
        btnRefreshReportClick();
        // The list may be shorter after the re-read: with record 5 remembered and 4 left, it stays
        // on the first row.
        if (recNo > 0 && recNo <= tblReport_.recordCount())
            tblReport_.setRecNo(recNo);
        setRecordButtons(false);
    });
}

void ReportPage::btnDeleteReportClick() {
    guarded(app_.report, "btnDeleteReportClick", [&] {
        if (!app_.rightGranted('D', "msg_27") || !ownerGranted("msg_27"))
            return;
        if (app_.dialogs().showMessage(app_.texts, "msg_15", "msg_19", Dialogs::Kind::Confirmation,
                                       Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
            return;
        tblReport_.deleteRecord();
        tblReport_.applyUpdates(app_.db.connection());
        setRecordButtons(false);
        // Can only turn the run button off, when the last listed report is gone; it never enables
        // a button that was disabled.
        btnRunReport->setEnabled(!tblReport_.isEmpty() && btnRunReport->isEnabled());
    });
}

// Drops changes from the inside out: first the open edit, then posted changes not yet applied, and
// only then is the list re-read, unsorted, from its first row. Refreshing and leaving the page
// come through here too.
void ReportPage::btnCancelReportClick() {
    guarded(app_.report, "btnCancelReportClick", [&] {
        if (tblReport_.isEditing())
            tblReport_.cancel();
        tblReport_.cancelUpdates();
        tblReport_.setSort({});
        tblReport_.refresh();
        tblReport_.first();
        showRecord();
        setRecordButtons(false);
        app_.db.markSeen();
    });
}

void ReportPage::btnRefreshReportClick() {
    guarded(app_.report, "btnRefreshReportClick", [&] {
        WaitCursor wait;
        // Unsaved work can sit in three places: text in the editors, a record in edit mode, or
        // posted changes not yet applied. After a successful save all three are expected to be
        // empty, so no question is asked.
        const bool pending =
            binder_->hasChanges() || tblReport_.isEditing() || tblReport_.changeCount() > 0;
        if (pending && !app_.dropEditsConfirmed())
            return;
        btnCancelReportClick();
        app_.db.RefreshAll();
        setRecordButtons(false);
    });
}

// Offers no save for any button name; the home handler registered for this page has a cancel step
// and no save step.
bool ReportPage::saveEnabled(const QString& /*saveButton*/) const {
    return false;
}

// The page has a single cancel button, so the name passed in makes no difference.
void ReportPage::cancel(const QString& /*cancelButton*/) {
    btnCancelReportClick();
}
