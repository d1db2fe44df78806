/*
 * Shows the part kits beside the items of the chosen kit, and lets the user add the part page's
 * current part to that kit or take items out. The current record of the kit dataset decides what
 * is listed: a click on a kit moves that record, and showItemsOfKit then filters the items by it.
 * Methods that reread data note the record numbers first and put them back afterwards, the kit
 * before the items because the item filter depends on it. The database changes themselves are made
 * by partcatalogue.
 */
#include "parts/partkitlists.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/typedprompt.h"
#include "core/numberformat.h"
#include "data/dataset.h"
#include "parts/partcatalogue.h"
#include "parts/partsdatasets.h"
#include "ui/datasetmodel.h"
#include "ui/gridstyle.h"
#include "ui/recordpage.h"
#include "ui/waitcursor.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

// Moves the dataset to the row the user chose in its grid.
void followGrid(const QTableView& grid, Dataset& ds) {
    // Grid rows count from 0 and record numbers from 1, so row 4 is record 5. A grid without a
    // current row leaves the dataset where it is.
    const QModelIndex at = grid.currentIndex();
    if (ds.isOpen() && at.isValid() && at.row() < ds.recordCount())
        ds.setRecNo(at.row() + 1);
}

// 0 stands for no position, which restoreRecNo ignores.
int recNoOf(const Dataset& ds) {
    return ds.isOpen() && !ds.isEmpty() ? ds.recNo() : 0;
}

// Restores a position, not a particular record: if rows were added or removed before it, the same
// number is another row. With record 5 noted and 4 records left, nothing is moved.
void restoreRecNo(Dataset& ds, int recNo) {
    if (recNo > 0 && ds.isOpen() && recNo <= ds.recordCount())
        ds.setRecNo(recNo);
}

} // namespace

PartKitLists::PartKitLists(AppContext& app, RecordPage& parts, QWidget* parent)
    : QWidget(parent), app_(app), parts_(parts), kits_(app.db.dataset(parts::tblPartKit)),
      items_(app.db.dataset(parts::tblPartKitItem)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    auto* kits = new QWidget(this);
    auto* kitColumn = new QVBoxLayout(kits);
    kitColumn->setContentsMargins(0, 0, 0, 0);
    kitColumn->addWidget(new QLabel(QStringLiteral("Part Kit"), kits));
    DBGrid58 = pagelayout::listGrid(kits, "DBGrid58");
    kitColumn->addWidget(DBGrid58);
    row->addWidget(kits, 2);

    auto* items = new QWidget(this);
    auto* itemColumn = new QVBoxLayout(items);
    itemColumn->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Part Kit Item"), items));
    btnPartKitItemRefresh = namedButton(items, "btnPartKitItemRefresh", "Refresh");
    btnPartKitItemDelete = namedButton(items, "btnPartKitItemDelete", "Delete");
    btnPartKitItemCancel = namedButton(items, "btnPartKitItemCancel", "Cancel");
    for (QPushButton* b : {btnPartKitItemRefresh, btnPartKitItemDelete, btnPartKitItemCancel})
        bar->addWidget(b);
    bar->addStretch();
    itemColumn->addLayout(bar);
    DBGrid70 = pagelayout::listGrid(items, "DBGrid70");
    itemColumn->addWidget(DBGrid70);
    row->addWidget(items, 3);
    // The buttons stay off until a click on an item row, handled by itemButtonsForRow, shows that
    // there is a record to act on.
    setItemButtons(false);

    // Each column: its field and title.
    const auto model = [this](QTableView* grid, Dataset& dataset,
                              std::initializer_list<std::pair<const char*, const char*>> fields) {
        // The grid is the model's parent, so Qt deletes the model together with the grid.
        auto* m = new DatasetModel(dataset, app_.formats, grid);
        ColumnTitles columns;
        for (const auto& [field, title] : fields)
            columns.push_back({.field = field, .design = title});
        m->setColumns(app_.texts, columns);
        grid->setModel(m);
        styleGrid(*grid, *m, app_, [] { return QString(); });
        return m;
    };
    kitModel_ =
        model(DBGrid58, kits_, {{"ID", "ID"}, {"PARTNUMBER", "Partnumber"}, {"NAME", "Name"}});
    itemModel_ = model(DBGrid70, items_,
                       {{"ID", "ID"},
                        {"PARTNUMBER", "Partnumber"},
                        {"PARTNAME", "Name"},
                        {"QUANTITY", "Quantity"},
                        {"MEASURE", "Measure"}});
    itemModel_->setNumberFormat(QStringLiteral("QUANTITY"), QStringLiteral("0.####"));

    partkititem = new QMenu(this);
    partkititem->setObjectName(QStringLiteral("partkititem"));
    MenuItem4 = partkititem->addAction(QStringLiteral("Add Part to Kit"));
    MenuItem4->setObjectName(QStringLiteral("MenuItem4"));
    MenuItem4->setEnabled(false);
    connect(MenuItem4, &QAction::triggered, this, &PartKitLists::MenuItem4Click);
    // The part page may have no grid; the menu is then not attached to anything.
    if (QTableView* partGrid = parts_.grid()) {
        partGrid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(partGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            // The entry is enabled or disabled right before the menu opens, for the part and kit
            // current at that moment.
            partkititemPopup();
            // For an item view Qt gives the position relative to the viewport, so it is mapped
            // from there and not from the grid, whose header would shift it.
            partkititem->popup(parts_.grid()->viewport()->mapToGlobal(at));
        });
    }
    // The dataset must follow the click before the items are filtered. The slot DBGrid58CellClick
    // only filters, so it relies on the kit dataset already standing on the right record.
    connect(DBGrid58, &QTableView::clicked, this, [this] {
        guarded(app_.report, "DBGrid58CellClick", [this] {
            followGrid(*DBGrid58, kits_);
            showItemsOfKit();
        });
    });
    connect(DBGrid70, &QTableView::clicked, this, &PartKitLists::DBGrid70CellClick);
    connect(btnPartKitItemRefresh, &QPushButton::clicked, this,
            &PartKitLists::btnPartKitItemRefreshClick);
    connect(btnPartKitItemDelete, &QPushButton::clicked, this,
            &PartKitLists::btnPartKitItemDeleteClick);
    connect(btnPartKitItemCancel, &QPushButton::clicked, this,
            &PartKitLists::btnPartKitItemCancelClick);
}

// Lets each handler be one line that passes its own name on for reporting. Bodies such as
// showItemsOfKit call each other directly, so an exception in an inner one also ends the outer one
// and arrives here.
void PartKitLists::run(const char* calledBy, void (PartKitLists::*body)()) {
    guarded(app_.report, calledBy, [this, body] { (this->*body)(); });
}

void PartKitLists::setItemButtons(bool on) {
    for (QPushButton* b : {btnPartKitItemRefresh, btnPartKitItemCancel, btnPartKitItemDelete})
        b->setEnabled(on);
}

// Gives 0 when there is no stored part: dataset closed, empty, or on a new record still being
// entered. Callers test for a value above 0.
std::int64_t PartKitLists::partId() const {
    const Dataset& ds = parts_.dataset();
    if (!ds.isOpen() || ds.isEmpty() || ds.state() == Dataset::State::Insert)
        return 0;
    return ds.value(u"ID").toInt64(0);
}

std::int64_t PartKitLists::kitId() const {
    const Dataset& kits = kits_;
    if (!kits.isOpen() || kits.isEmpty())
        return 0;
    return kits.value(u"ID").toInt64(0);
}

void PartKitLists::rereadKits() {
    Dataset& kits = kits_;
    // The position is noted before the refresh and restored before the items are filtered, since
    // showItemsOfKit reads the current kit.
    const int recNo = recNoOf(kits);
    if (kits.isOpen())
        kits.refresh();
    else
        kits.open(app_.db.connection());
    restoreRecNo(kits, recNo);
    showItemsOfKit();
}

// ---- the kit and item lists ----------------------------------------------

void PartKitLists::DBGrid58CellClick() {
    run("DBGrid58CellClick", &PartKitLists::showItemsOfKit);
}

// Only the chosen kit's items are listed; without a kit, none.
void PartKitLists::showItemsOfKit() {
    Dataset& kits = kits_;
    Dataset& items = items_;
    if (!items.isOpen())
        items.open(app_.db.connection());
    // A kit's PARTNUMBER is what its items carry in PARTKIT. The record is read only after kitId
    // has shown that there is one.
    const QString kit = kitId() > 0 ? kits.value(u"PARTNUMBER").toString() : QString();
    if (kit.isEmpty()) {
        // A filter that turns down each row empties the list while the dataset stays open, so the
        // other methods can go on using it.
        items.setFilter([](const Row&) { return false; }, QStringLiteral("no kit"));
        return;
    }
    // The number is captured by copy because the filter is still in use after this method has
    // returned.
    items.setFilter([kit](const Row& row) { return row.value(u"PARTKIT").toString() == kit; },
                    QStringLiteral("PARTKIT='%1'").arg(kit));
}

void PartKitLists::DBGrid70CellClick() {
    run("DBGrid70CellClick", &PartKitLists::itemButtonsForRow);
}

void PartKitLists::itemButtonsForRow() {
    Dataset& items = items_;
    // deleteItem works on the dataset's current record, so the dataset has to follow the clicked
    // row before Delete is enabled.
    followGrid(*DBGrid70, items);
    setItemButtons(items.isOpen() && !items.isEmpty() && items.value(u"ID").toInt64(0) > 0);
}

// ---- adding a part to a kit ----------------------------------------------

// Only an active, stored part can go into the kit chosen.
void PartKitLists::partkititemPopup() {
    guarded(app_.report, "partkititemPopup", [this] {
        const Dataset& ds = parts_.dataset();
        // partId comes first: it is above 0 only with an open, non-empty dataset, so ACTIVE is not
        // read without a record.
        MenuItem4->setEnabled(partId() > 0 && ds.value(u"ACTIVE").isTrue() && kitId() > 0);
    });
}

void PartKitLists::MenuItem4Click() {
    run("MenuItem4Click", &PartKitLists::addPartToKit);
}

void PartKitLists::addPartToKit() {
    if (!app_.rightGranted('N', "msg_25"))
        return;
    // The conditions are worked out again here, as the entry's state may date from an earlier
    // moment than this call.
    partkititemPopup();
    if (!MenuItem4->isEnabled())
        return;
    Dataset& kits = kits_;
    Dataset& items = items_;
    const int kitRow = recNoOf(kits);
    // A cancelled prompt or one without a value ends the method before anything is written.
    const prompt::Answer<double> answer = prompt::askPositive(app_, {"msg_230", "msg_232"});
    if (!answer.given() || !answer.value)
        return;
    const double quantity = *answer.value;
    partcatalogue::addToKit(app_.db.connection(),
                            {kits.value(u"PARTNUMBER").toString(),
                             parts_.dataset().value(u"PARTNUMBER").toString(), quantity},
                            app_.session.StatusUser, app_.clock().now());
    items.refresh();
    btnPartKitItemRefresh->setEnabled(true);
    // After the reread the current record need not be the row the user last clicked, so deleting
    // requires a new click.
    btnPartKitItemDelete->setEnabled(false);
    // addToKit may have changed the mark on the part, so the part page's rows are out of date.
    rereadParts();
    restoreRecNo(kits, kitRow);
    showItemsOfKit();
}

void PartKitLists::rereadParts() {
    Dataset& parts = parts_.dataset();
    // A refresh would endanger edits not yet saved, so the part page then keeps its rows as they
    // are until a later reread.
    if (!parts.rowsRead() || parts_.hasPendingEdits())
        return;
    parts.refresh();
    parts_.showData();
}

// ---- the item buttons ----------------------------------------------------

void PartKitLists::btnPartKitItemDeleteClick() {
    run("btnPartKitItemDeleteClick", &PartKitLists::deleteItem);
}

// The item goes; its part stays a kit item only while another kit holds it.
void PartKitLists::deleteItem() {
    if (!app_.rightGranted('D', "msg_27"))
        return;
    Dataset& items = items_;
    if (!items.isOpen() || items.isEmpty() || items.value(u"ID").toInt64(0) < 1)
        return;
    if (app_.dialogs().showMessage(app_.texts, "msg_15", "msg_19", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    // Throws when the row is already gone; the steps below are then skipped and the list stays as
    // it was.
    partcatalogue::removeKitItem(app_.db.connection(), items.value(u"ID").toInt64(0));
    items.refresh();
    btnPartKitItemRefresh->setEnabled(true);
    btnPartKitItemCancel->setEnabled(false);
    btnPartKitItemDelete->setEnabled(false);
    // Taking the item out may have cleared the part's mark.
    rereadParts();
    DBGrid70->setFocus();
}

void PartKitLists::btnPartKitItemCancelClick() {
    run("btnPartKitItemCancelClick", &PartKitLists::cancelItems);
}

void PartKitLists::cancelItems() {
    Dataset& items = items_;
    Dataset& kits = kits_;
    Dataset& parts = parts_.dataset();
    const int itemRow = recNoOf(items);
    const int kitRow = recNoOf(kits);
    // 0 makes restoreRecNo leave the part dataset alone, so a part being edited is not moved away
    // from.
    const int partRow = parts.rowsRead() && !parts.isEditing() ? recNoOf(parts) : 0;
    // The sort is dropped before the reopening, so the items come back without the order chosen by
    // the user.
    items.setSort({});
    items.close();
    items.open(app_.db.connection());
    setItemButtons(false);
    DBGrid70->setFocus();
    restoreRecNo(parts, partRow);
    // The order counts: the kit's record decides the filter, and itemRow was noted in the filtered
    // list, so it fits only once the filter is set again. Item 3 of a kit would otherwise be
    // looked up among other rows.
    restoreRecNo(kits, kitRow);
    showItemsOfKit();
    restoreRecNo(items, itemRow);
}

void PartKitLists::btnPartKitItemRefreshClick() {
    run("btnPartKitItemRefreshClick", &PartKitLists::refreshAll);
}

// Every dataset is read again; edits of the part not yet saved are dropped
// first, after asking.
void PartKitLists::refreshAll() {
    if (parts_.hasPendingEdits()) {
        // If the user keeps the edits, nothing has been closed or reread yet.
        if (!app_.dropEditsConfirmed())
            return;
        parts_.btnCancelClick();
    }
    // Created after the question, so the wait cursor does not cover the dialog; it lasts until the
    // method ends.
    WaitCursor wait;
    Dataset& items = items_;
    Dataset& kits = kits_;
    Dataset& parts = parts_.dataset();
    // All three positions are noted before the first dataset is closed, because RefreshAll rereads
    // more than the items.
    const int itemRow = recNoOf(items);
    const int kitRow = recNoOf(kits);
    const int partRow = recNoOf(parts);
    items.close();
    items.open(app_.db.connection());
    app_.db.RefreshAll();
    setItemButtons(false);
    DBGrid70->setFocus();
    restoreRecNo(parts, partRow);
    restoreRecNo(kits, kitRow);
    showItemsOfKit();
    restoreRecNo(items, itemRow);
    // Comes last so that the part page shows the record just restored.
    parts_.showData();
}

// Nothing in this class sets a filter on the kits; this lifts one set from elsewhere. The items
// are not filtered again here, which rereadKits does.
void PartKitLists::liftSiteNarrowing() {
    kits_.clearFilter();
}
