/*
 * Shows the comparison as a grid with the labels in column 0 and a vehicle in each further column.
 * A click leads through refresh(), which copies the settings, lets a worker collect the columns in
 * a vector and hands the vector to showColumns() once the work is over. The grid is therefore
 * touched only outside the worker, and the vector and the cancel mark are all that the two sides
 * share for the result.
 */
#include "analysis/comparisonpage.h"

#include "analysis/comparison.h"
#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/settingscontrols.h"
#include "base/settingskeys.h"
#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/readonlyquery.h"
#include "ui/backgroundwork.h"
#include "ui/recordpage.h"
#include "ui/waitcursor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kDefaultWidth = 150;
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);

QTableWidgetItem* cell(const QString& text, bool centred) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (centred)
        item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

ComparisonPage::ComparisonPage(AppContext& app, PageShell& shell, QWidget* parent)
    : QWidget(parent), app_(app), shell_(shell) {
    setObjectName(QStringLiteral("tab43"));
    auto* page = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    btnRefreshComparison = new QPushButton(QStringLiteral("Refresh Data"), this);
    btnRefreshComparison->setObjectName(QStringLiteral("btnRefreshComparison"));
    top->addWidget(btnRefreshComparison);
    top->addStretch();
    auto* home = new QPushButton(QStringLiteral("Main"), this);
    home->setObjectName(QStringLiteral("btnHome45"));
    top->addWidget(home);
    page->addLayout(top);

    // The title row is the grid's header; column 0 holds the labels.
    comparisontable = new QTableWidget(comparison::figureRows(), 1, this);
    comparisontable->setObjectName(QStringLiteral("comparisontable"));
    comparisontable->verticalHeader()->hide();
    comparisontable->horizontalHeader()->setDefaultSectionSize(kDefaultWidth);
    comparisontable->horizontalHeader()->setSectionsMovable(true);
    comparisontable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    QFont bold = comparisontable->horizontalHeader()->font();
    bold.setBold(true);
    comparisontable->horizontalHeader()->setFont(bold);
    comparisontable->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
    comparisontable->setSelectionBehavior(QAbstractItemView::SelectRows);
    comparisontable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    comparisontable->setAlternatingRowColors(true);
    QPalette colours = comparisontable->palette();
    colours.setColor(QPalette::AlternateBase, kSkyBlue);
    comparisontable->setPalette(colours);
    // The hint names the column and the row under the pointer.
    comparisontable->setMouseTracking(true);
    // The title row is the header, so grid row 0 is figure row 1 and the hint adds 1 to the row
    // alone: the first figure of the second vehicle shows column 2, row 1.
    connect(comparisontable, &QTableWidget::cellEntered, this, [this](int row, int column) {
        comparisontable->setToolTip(QStringLiteral("%1   %2").arg(column).arg(row + 1));
    });
    page->addWidget(comparisontable, 1);

    connect(btnRefreshComparison, &QPushButton::clicked, this,
            &ComparisonPage::btnRefreshComparisonClick);
}

void ComparisonPage::btnRefreshComparisonClick() {
    guarded(app_.report, "btnRefreshComparisonClick", [this] { refresh(); });
}

// The columns are formed on a worker thread over a read-only connection of
// its own, while the window keeps answering; a fleet that takes longer than
// a moment shows how far it is and can be cancelled, which leaves the grid
// as it was. An error shows the columns formed before it, then is reported.
void ComparisonPage::refresh() {
    // Settings, file name and formats are copied out before the work starts, so the worker has no
    // need to reach into app_ or the controls. Without settings controls the switches keep their
    // defaults.
    comparison::Settings settings;
    if (SettingsControls* controls = shell_.settingsControls())
        settings.switches = costSwitches(*controls);
    settings.pattern = app_.ini.get(keys::DefaultDecimal);
    settings.currency = app_.ini.get(keys::CurrencyUnit);
    const QString file = databaseFileOf(app_.db.connection());
    const FormatSettings formats = app_.formats;
    std::vector<comparison::Column> columns;
    bool cancelled = false;
    try {
        runWaitingOrThrow(
            window(), btnRefreshComparison->text(),
            [&](const WorkProgress& progress) {
                // Opened inside the work, so the connection is created, used and closed on the
                // worker thread and the page's own connection stays out of it.
                Connection db;
                db.open(file, Connection::OpenMode::ReadOnly);
                comparison::build(
                    db, settings, formats,
                    [&](const comparison::Column& column) { columns.push_back(column); },
                    {.formed = [&](int formed, int total) { progress(formed, total); },
                     .stop =
                         [&] {
                             // build() returns in the same way when stopped and when finished, so
                             // the answer is kept for the test after the wait. The flag pointer
                             // may be null, which counts as not cancelled. A cancel that comes
                             // after the last vehicle was asked about leaves this false, and the
                             // complete grid is shown.
                             cancelled = progress.cancelFlag() && progress.cancelFlag()->load();
                             return cancelled;
                         }});
            },
            WorkCancel::Yes, WorkAmount::Steps);
    } catch (...) {
        showColumns(columns);
        // Rethrown so that the guarded() call in the click slot gets the error.
        throw;
    }
    if (!cancelled)
        showColumns(columns);
}

void ComparisonPage::showColumns(const std::vector<comparison::Column>& columns) {
    WaitCursor wait;
    // Shrinking the count drops the surplus columns of an earlier run, and setItem() replaces the
    // cells of those that remain. With no columns the labels stand alone.
    comparisontable->setColumnCount(1 + static_cast<int>(columns.size()));
    comparisontable->setRowCount(comparison::figureRows());
    const QStringList labels = comparison::rowLabels(app_.texts);
    for (int r = 0; r < labels.size(); ++r)
        comparisontable->setItem(r, 0, cell(labels[r], false));
    // Column 0 belongs to the labels, so grid column c shows columns[c - 1]: the first vehicle
    // stands in column 1.
    for (int c = 1; c <= static_cast<int>(columns.size()); ++c) {
        const comparison::Column& column = columns[static_cast<std::size_t>(c - 1)];
        comparisontable->setHorizontalHeaderItem(c, cell(column.vehicle, true));
        for (int r = 0; r < column.cells.size(); ++r)
            comparisontable->setItem(r, c, cell(column.cells[r], true));
    }
}
