/*
 * Shows the expenses linked to the record a page currently stands on, with their total, and lets
 * the user delete one or write the sum into the parent's COST. showParent() loads the list for the
 * page's current record; a click in the grid then moves the list dataset to that row and enables
 * the row buttons. Each click slot goes through run(), which executes the real work under a
 * handler name. The list dataset belongs to the application's database module and the parent to
 * the page, so both are looked up afresh instead of being kept here.
 */
#include "ui/linkedcostlist.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "data/dataset.h"
#include "ui/datasetmodel.h"
#include "ui/gridstyle.h"
#include "ui/recordpage.h"
#include "ui/waitcursor.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

LinkedCostList::LinkedCostList(AppContext& app, PageShell& shell, RecordPage& page,
                               linkedcost::Parent parent, const Names& names, QLabel* mark,
                               QWidget* parentWidget)
    : QWidget(parentWidget), app_(app), shell_(shell), page_(page), parent_(parent), names_(names),
      mark_(mark) {
    if (names.panel)
        setObjectName(QString::fromLatin1(names.panel));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = named<QTabWidget>(this, names.tabs);
    layout->addWidget(tabs);
    auto* sheet = new QWidget(tabs);
    tabs->addTab(sheet, QStringLiteral("Expense"));
    auto* column = new QVBoxLayout(sheet);
    auto* bar = new QHBoxLayout;
    column->addLayout(bar);
    refresh_ = namedButton(sheet, names.refresh, "Refresh");
    remove_ = namedButton(sheet, names.remove, "Delete");
    update_ = namedButton(sheet, names.update, "Update with SUM");
    // All three start disabled: a row click enables Refresh and Delete, a cost mismatch found by
    // showParent() enables the update.
    for (QPushButton* b : {refresh_, remove_, update_}) {
        b->setEnabled(false);
        bar->addWidget(b);
    }
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Total cost"), sheet));
    total_ = named<QLineEdit>(sheet, names.total);
    total_->setReadOnly(true);
    bar->addWidget(total_);
    bar->addStretch();

    grid_ = named<GridView>(sheet, names.grid);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    column->addWidget(grid_);
    model_ = new DatasetModel(app_.db.dataset(*names.dataset), app_.formats, grid_);
    QStringList fields;
    for (const char* f : {"ID", "DATE", "NAME", "PAIDTO", "NET", "TAX", "DISCOUNT", "TOTAL", "TYPE",
                          "REFERENCE", "CLOSED"})
        fields << QString::fromLatin1(f);
    model_->setFields(fields);
    model_->setColumnTitles(app_.texts, names.titles);
    // Tire lists keep the number format the model already has.
    if (parent != linkedcost::Parent::Tire) {
        for (const char* f : {"NET", "TAX", "DISCOUNT", "TOTAL"})
            model_->setNumberFormat(QString::fromLatin1(f), QStringLiteral("0.####"));
    }
    grid_->setModel(model_);
    // The odometer is passed as a callback, so the colour rule sees the value at the time of
    // painting, not the one at construction.
    styleGrid(
        *grid_, *model_, app_, [this] { return app_.session.working.odometer(); }, names.colours);

    // The mark is the caller's label and may be null, hence the tests before each use. It stays
    // hidden until showParent() finds a mismatch.
    if (mark_) {
        QPalette p = mark_->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        mark_->setPalette(p);
        mark_->hide();
    }
    connect(grid_, &QTableView::clicked, this, &LinkedCostList::costGridCellClick);
    connect(refresh_, &QPushButton::clicked, this, &LinkedCostList::btnCostRefreshClick);
    connect(remove_, &QPushButton::clicked, this, &LinkedCostList::btnCostDeleteClick);
    connect(update_, &QPushButton::clicked, this, &LinkedCostList::btnCostUpdateClick);
}

void LinkedCostList::run(const char* verb, void (LinkedCostList::*body)()) {
    guarded(app_.report, verb, [this, body] { (this->*body)(); });
}

// Returns 0 when there is no stored parent: dataset closed, empty, or on a new record not yet
// inserted. Callers treat anything below 1 that way.
std::int64_t LinkedCostList::parentId() const {
    const Dataset& ds = page_.dataset();
    if (!ds.isOpen() || ds.isEmpty() || ds.state() == Dataset::State::Insert)
        return 0;
    return ds.value(u"ID").toInt64(0);
}

void LinkedCostList::showNoParent() {
    Dataset& list = app_.db.dataset(*names_.dataset);
    list.setSql(linkedcost::listSql(), linkedcost::emptyListParams(parent_));
    list.open(app_.db.connection());
}

void LinkedCostList::showParent() {
    const std::int64_t id = parentId();
    if (id < 1) {
        showNoParent();
        refresh_->setEnabled(false);
        remove_->setEnabled(false);
        return;
    }
    const QString vehicle = app_.session.working.vehicle;
    // The total comes from its own query, not from adding up the grid's rows, and is read before
    // the list is replaced.
    const std::optional<double> sum = linkedcost::sum(app_.db.connection(), parent_, id, vehicle);
    Dataset& list = app_.db.dataset(*names_.dataset);
    list.setSql(linkedcost::listSql(), linkedcost::listParams(parent_, id, vehicle));
    list.open(app_.db.connection());
    total_->setText(linkedcost::totalText(sum, app_.formats));
    // The parent's COST as the page's dataset holds it is compared with the sum, using the
    // DefaultDecimal setting. When they agree, the mark is hidden and the update button disabled.
    const bool mismatch =
        linkedcost::costMismatch(page_.dataset().value(u"COST").number(), sum,
                                 app_.ini.get(keys::DefaultDecimal), app_.formats);
    if (!mismatch) {
        if (mark_)
            mark_->hide();
        update_->setEnabled(false);
    } else if (app_.ini.get(keys::TotalCostControl)) {
        if (mark_)
            mark_->show();
        update_->setEnabled(true);
    }
    // A freshly loaded list has no clicked row yet, so the row buttons wait for
    // costGridCellClick().
    refresh_->setEnabled(false);
    remove_->setEnabled(false);
}

void LinkedCostList::costGridCellClick() {
    // The temporary byte array lives until the end of this statement, so the pointer is valid
    // during run() but not afterwards.
    run((QString::fromLatin1(names_.grid) + QStringLiteral("CellClick")).toLatin1().constData(),
        &LinkedCostList::refreshButtonsForRow);
}

void LinkedCostList::refreshButtonsForRow() {
    Dataset& list = app_.db.dataset(*names_.dataset);
    const QModelIndex at = grid_->currentIndex();
    // Model rows count from 0 and record numbers from 1: clicking row 4 selects record 5. The move
    // matters because deleteExpense() acts on the dataset's current record. The bound keeps an
    // index beyond the last record from being used.
    if (list.isOpen() && at.isValid() && at.row() < list.recordCount())
        list.setRecNo(at.row() + 1);
    const bool chosen = list.isOpen() && !list.isEmpty() && list.value(u"ID").toInt64(0) > 0;
    refresh_->setEnabled(chosen);
    remove_->setEnabled(chosen);
}

void LinkedCostList::btnCostRefreshClick() {
    run((QString::fromLatin1(names_.refresh) + QStringLiteral("Click")).toLatin1().constData(),
        &LinkedCostList::refreshList);
}

// Every dataset is read again (edits of the parent not yet saved are dropped
// first, after asking); the page stays on its parent, whose list is then
// shown anew.
void LinkedCostList::refreshList() {
    // Refusing to drop the edits leaves everything as it was. The wait cursor is created after
    // this question, not while it is being asked.
    if (page_.hasPendingEdits()) {
        if (!app_.dropEditsConfirmed())
            return;
        page_.btnCancelClick();
    }
    WaitCursor wait;
    Dataset& parents = page_.dataset();
    // The ID is remembered before RefreshAll(), since reading again can move the current record.
    // It stays null when there is no parent row, and then nothing is located.
    const Value id = parents.isOpen() && !parents.isEmpty() ? parents.value(u"ID") : Value();
    app_.db.RefreshAll();
    refresh_->setEnabled(false);
    remove_->setEnabled(false);
    grid_->resizeColumnsToContents();
    if (!id.isNull() && parents.isOpen())
        parents.locate(u"ID", id);
    // This must follow locate(), so that the page and its list show the remembered parent.
    page_.showData();
    page_.gridCellClick();
}

void LinkedCostList::btnCostDeleteClick() {
    run((QString::fromLatin1(names_.remove) + QStringLiteral("Click")).toLatin1().constData(),
        &LinkedCostList::deleteExpense);
}

// The chosen expense is deleted; the total and the mark keep what they
// showed until the parent is chosen again.
void LinkedCostList::deleteExpense() {
    if (!app_.rightGranted('D', "msg_27"))
        return;
    // With no stored parent the ID is 0 and the closed test is skipped. The test is given the
    // connection and the ID, not the page's dataset, so unsaved edits on the page do not decide
    // it.
    const std::int64_t parent = parentId();
    if (app_.session.ClosedFrozen && parent > 0 &&
        linkedcost::parentClosed(app_.db.connection(), parent_, parent)) {
        app_.dialogs().showMessage(app_.texts, "msg_24", "msg_16", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return;
    }
    Dataset& list = app_.db.dataset(*names_.dataset);
    if (!list.isOpen() || list.isEmpty() || list.value(u"ID").toInt64(0) < 1)
        return;
    if (app_.dialogs().showMessage(app_.texts, "msg_15", "msg_19", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    // deleteRecord() works on the dataset alone; applyUpdates() carries the deletion to the
    // database.
    list.deleteRecord();
    list.applyUpdates(app_.db.connection());
    refresh_->setEnabled(false);
    remove_->setEnabled(false);
    grid_->resizeColumnsToContents();
}

void LinkedCostList::btnCostUpdateClick() {
    run((QString::fromLatin1(names_.update) + QStringLiteral("Click")).toLatin1().constData(),
        &LinkedCostList::updateWithSum);
}

// The sum is read again at the click and written only into a stored parent
// the user may save and that is not closed (while ClosedFrozen); edits of the
// parent not yet saved are dropped first (after asking), as the parent is
// read again afterwards.
void LinkedCostList::updateWithSum() {
    // The ID is taken once here and used for the sum, the write and finding the row again,
    // whatever happens to the page's current record in between.
    const std::int64_t id = parentId();
    if (id < 1)
        return;
    if (!app_.rightGranted('S', "msg_26"))
        return;
    Connection& db = app_.db.connection();
    if (app_.session.ClosedFrozen && linkedcost::parentClosed(db, parent_, id)) {
        app_.dialogs().showMessage(app_.texts, "msg_24", "msg_16", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return;
    }
    const std::optional<double> sum =
        linkedcost::sum(db, parent_, id, app_.session.working.vehicle);
    // The fresh total is shown even if the user then declines the update.
    total_->setText(linkedcost::totalText(sum, app_.formats));
    Dataset& parents = page_.dataset();
    const std::optional<double> cost = parents.value(u"COST").number();
    // No sum counts as 0, so a COST of 25 without expenses compares 25 with 0 and goes on to the
    // question. Amounts that do not differ end here. A null COST skips the comparison and also
    // goes on to the question.
    if (cost && !linkedcost::amountsDiffer(*cost, sum.value_or(0.0),
                                           app_.ini.get(keys::DefaultDecimal), app_.formats))
        return;
    if (app_.dialogs().showMessage(app_.texts, "msg_73", "msg_75", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    if (page_.hasPendingEdits()) {
        if (!app_.dropEditsConfirmed())
            return;
        page_.btnCancelClick();
    }
    // This writes through the connection, past the page's dataset, so the refresh below is needed
    // for the new COST to appear. Pending edits have to be gone by now, as that refresh reads the
    // parent again.
    linkedcost::storeSummedCost(db, parent_, id, sum.value_or(0.0), app_.session.StatusUser,
                                app_.clock().now());
    parents.refresh();
    // Returns to the same parent after the refresh, before the page and its list are shown anew.
    parents.locate(u"ID", Value(id));
    page_.showData();
    page_.gridCellClick();
}
