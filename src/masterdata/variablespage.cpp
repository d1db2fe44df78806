/*
 * Edits two things side by side: the values of the lookup lists and the currency ratios, each with
 * its own dataset and grid. Choosing a list type sets a filter on the shared list dataset, and the
 * grid then shows the rows that pass. Edits in either grid go through a cell editor that can
 * refuse them, and are kept in the dataset until Save. The list side leaves New, Save, Cancel and
 * Delete to RecordPage and supplies checks and starting values, while the ratio side has its own
 * handlers and switches its own buttons.
 */
#include "masterdata/variablespage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/lookuplists.h"
#include "core/numberformat.h"
#include "core/plausiblevalues.h"
#include "core/typedinput.h"
#include "data/moduledatasets.h"
#include "masterdata/masterdatagrids.h"
#include "masterdata/masterdatasets.h"
#include "ui/celledit.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Used for the declaration and for the form, which must name the same grid.
constexpr char kGrid[] = "DBGrid21";

} // namespace

RecordPage::Declaration VariablesPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab23");
    d.dataset = &masterdata::tblList;
    d.record = QStringLiteral("ListItem");
    // Load List Types stands where Refresh would: the page has none.
    d.buttons = d.buttonNames();
    // The other buttons keep the names from buttonNames(); DBGrid21EditingDone() finds Save and
    // Cancel through them.
    d.buttons->refreshButton.clear();
    d.grid = QString::fromLatin1(kGrid);
    d.colourRule = &kListColours;
    d.gridHandler = QStringLiteral("DBGrid21CellClick");
    d.homeButton = QStringLiteral("btnHome18");
    d.list = recordlist::kValues;
    return d;
}

VariablesPage::VariablesPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent),
      exchange_(app.db.dataset(moduledata::tblExchange)) {
    // This must run first, because the models and connections below use the grids, list and
    // buttons it creates.
    buildWidgets();
    // The values and their flag, with the value being added after them.
    auto* values = new DatasetModel(dataset(), app.formats, DBGrid21);
    values->setFields({QStringLiteral("VALUE"), QStringLiteral("ACTIVE")});
    // The editor returns false to refuse an edit. The model has two fields, so whatever is not
    // VALUE is ACTIVE, column 1.
    values->setCellEditor([this](const DatasetModel::CellEdit& edit) {
        const std::optional<Value> value = editedValue(app_, edit);
        if (!value || !DBGrid21EditingDone(edit.row, edit.field == u"VALUE" ? 0 : 1, *value))
            return false;
        DBGrid21->resizeColumnToContents(0); // a longer value is not cut
        return true;
    });
    DBGrid21->setModel(values);
    attach({});
    // This signal also fires for arrow keys and for changes made by code. The flag keeps the
    // refill in btnLoadListItemClick() from running the handler while the list is half built.
    connect(listtypes, &QListWidget::currentRowChanged, this, [this] {
        if (!loadingTypes_)
            listtypesClick();
    });
    connect(btnLoadListItem, &QPushButton::clicked, this, &VariablesPage::btnLoadListItemClick);
    // Inside the constructor this local name hides the method ratios().
    auto* ratios = new DatasetModel(exchange_, app.formats, DBGrid23);
    ratios->setFields({QStringLiteral("CURRENCYFROM"), QStringLiteral("CURRENCYTO"),
                       QStringLiteral("RATIO"), QStringLiteral("NOTE")});
    ratios->setCellEditor([this](const DatasetModel::CellEdit& edit) {
        const std::optional<Value> value = editedValue(app_, edit);
        return value && DBGrid23EditingDone(edit.row, edit.field, *value);
    });
    DBGrid23->setModel(ratios);
    // Delete works on one current record, so a click marks one whole row.
    DBGrid23->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid23->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(DBGrid23, &QTableView::clicked, this, &VariablesPage::DBGrid23CellClick);
    connect(btnNewExchange, &QPushButton::clicked, this, &VariablesPage::btnNewExchangeClick);
    connect(btnSaveExchange, &QPushButton::clicked, this, &VariablesPage::btnSaveExchangeClick);
    connect(btnCancelExchange, &QPushButton::clicked, this, &VariablesPage::btnCancelExchangeClick);
    connect(btnDeleteExchange, &QPushButton::clicked, this, &VariablesPage::btnDeleteExchangeClick);
    // Just New is on until a ratio is clicked or edited.
    setExchangeButtons(true, false, false, false);
}

// The Main button over a frame of the list types beside the values of the
// chosen one, and the buttons under both.
void VariablesPage::buildWidgets() {
    auto* page = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch();
    auto* home = new QPushButton(QStringLiteral("Main"), this);
    // The name comes from the declaration, so the button and the declared home button cannot drift
    // apart.
    home->setObjectName(declaration().homeButton);
    top->addWidget(home);
    page->addLayout(top);

    form::Builder f;
    f.panel("gblistitems", "List variable");
    f.stretch(0);
    f.label("lblisttypes", "Fields");
    f.list("listtypes").to(listtypes);
    f.column();
    f.label("lblistvalues", "Values");
    f.grid(kGrid).to(DBGrid21);
    f.across();
    f.button("btnLoadListItem", "Load List Types").to(btnLoadListItem);
    // These four are not tied to members, unlike Load List Types: they are known by object name
    // through the declaration, while the constructor connects the load button itself.
    f.beside().button("btnNewListItem", "New");
    f.beside().button("btnSaveListItem", "Save");
    f.beside().button("btnCancelListItem", "Cancel");
    f.beside().button("btnDeleteListItem", "Delete");
    auto* panels = new QHBoxLayout;
    // The widths are shared 3 to 2, so 1000 pixels would give the lists about 600 and the ratios
    // about 400. The members passed to to() are ready for use after the build.
    panels->addWidget(form::build(f.form(), this, app_.formats, app_.texts), 3);
    panels->addWidget(buildExchangeRatios(), 2);
    page->addLayout(panels, 1);
}

// All four buttons are tied to members, because this page connects and enables them itself.
QWidget* VariablesPage::buildExchangeRatios() {
    form::Builder f;
    f.panel("gbcurrencyratio", "Currency ratio");
    f.grid("DBGrid23").to(DBGrid23);
    f.across();
    f.button("btnNewExchange", "New").to(btnNewExchange);
    f.beside().button("btnSaveExchange", "Save").to(btnSaveExchange);
    f.beside().button("btnCancelExchange", "Cancel").to(btnCancelExchange);
    f.beside().button("btnDeleteExchange", "Delete").to(btnDeleteExchange);
    return form::build(f.form(), this, app_.formats, app_.texts);
}

int VariablesPage::shownList() const {
    // Rows count from 0 and lists from 1, so row 4 is list 5. With no current row Qt returns -1,
    // which gives 0.
    return listtypes->currentRow() + 1;
}

// Switching lists takes the rows out of view; an edit not yet stored is
// dropped rather than written behind the user's back.
void VariablesPage::dropUnsavedEdit() {
    const Dataset& ds = dataset();
    // Three states count as unsaved: a record being added, a row in edit, and posted changes not
    // yet written. The dataset is asked about the last two only when it is open.
    if (creating() || (ds.isOpen() && (ds.isEditing() || ds.changeCount() > 0)))
        cancel();
}

void VariablesPage::showList(int type) {
    const lookuplists::TypeFilter f = lookuplists::typeFilter(type);
    // All lists live in one dataset, so switching changes the filter and not the query.
    dataset().setFilter(f.filter, f.description);
    showData();
    DBGrid21->resizeColumnsToContents();
}

void VariablesPage::btnLoadListItemClick() {
    guardedRun(QStringLiteral("btnLoadListItemClick"), [this] {
        // The edit is dropped before the chooser is emptied, while its row is still in view.
        dropUnsavedEdit();
        loadingTypes_ = true;
        listtypes->clear();
        listtypes->addItems(lookuplists::captions(app_.texts));
        listtypes->setCurrentRow(0);
        loadingTypes_ = false;
        // The selection above was made with the handler muted, so the list for row 0, which is
        // list 1, is shown here.
        showList(1);
    });
}

void VariablesPage::listtypesClick() {
    guardedRun(QStringLiteral("listtypesClick"), [this] {
        // An empty chooser has row -1, which would otherwise ask for list 0.
        if (listtypes->currentRow() < 0)
            return;
        dropUnsavedEdit();
        showList(shownList());
    });
}

void VariablesPage::selectRow() {
    // While a value is being added the base class decides what a selection does, so the new record
    // is not left by a move to another row.
    if (creating()) {
        RecordPage::selectRow();
        return;
    }
    if (DBGrid21->currentIndex().isValid())
        moveToGridRow(DBGrid21->currentIndex().row());
    setButtons(true, true, true, true, false);
}

// Puts the value into the current record without posting it, and turns on Save and Cancel. The
// result becomes true at the very end, so every early return counts as a refusal.
bool VariablesPage::DBGrid21EditingDone(int row, int column, const Value& value) {
    bool accepted = false;
    guardedRun(QStringLiteral("DBGrid21EditingDone"), [&] {
        Dataset& ds = dataset();
        if (!app_.rightGranted('S', "msg_26"))
            return;
        // Text of spaces alone counts as empty; ACTIVE is not checked.
        if (column == 0 && value.toString().trimmed().isEmpty()) {
            app_.dialogs().showMessage(app_.texts, "msg_1", "msg_39", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
            return;
        }
        // The row being added stands after the stored ones and is not in recordCount(). With 5
        // records and a value being added, row 5 is accepted and row 2 refused; with none being
        // added, row 5 is refused.
        const bool newRow = ds.state() == Dataset::State::Insert;
        if (newRow != (row == ds.recordCount()))
            return; // while a value is added, only that row takes edits
        // A stored row must be made current and put into edit before it can be set; an added row
        // already is both.
        if (!newRow) {
            moveToGridRow(row);
            ds.edit();
        }
        ds.setValue(column == 0 ? u"VALUE" : u"ACTIVE", value);
        button(declaration().buttons->saveButton)->setEnabled(true);
        button(declaration().buttons->cancelButton)->setEnabled(true);
        accepted = true;
    });
    return accepted;
}

// The cell check alone is not enough: a new record starts without a VALUE and could be saved
// before that cell is ever edited.
bool VariablesPage::validate() {
    if (!dataset().value(u"VALUE").toString().trimmed().isEmpty())
        return true;
    app_.dialogs().showMessage(app_.texts, "msg_1", "msg_39", Dialogs::Kind::Warning, Dialogs::Ok);
    return false;
}

void VariablesPage::fillNewRecord() {
    // Before the list types are loaded shownList() is 0, and the new value then goes to list 1.
    dataset().setValue(u"TYPE", Value(lookuplists::typeText(shownList() > 0 ? shownList() : 1)));
    dataset().setValue(u"ACTIVE", Value(true));
}

// ---- currency ratios ----------------------------------------------------------

Dataset& VariablesPage::ratios() {
    Dataset& ds = exchange_;
    // Opened on first use, so the handlers below can call ratios() without checking for an open
    // dataset.
    if (!ds.isOpen())
        ds.open(app_.db.connection());
    return ds;
}

// With true, false, false, false just New is left on, the state after Save, Cancel and Delete.
void VariablesPage::setExchangeButtons(bool newOn, bool saveOn, bool cancelOn, bool deleteOn) {
    btnNewExchange->setEnabled(newOn);
    btnSaveExchange->setEnabled(saveOn);
    btnCancelExchange->setEnabled(cancelOn);
    btnDeleteExchange->setEnabled(deleteOn);
}

void VariablesPage::DBGrid23CellClick() {
    guarded(app_.report, "DBGrid23CellClick", [this] {
        Dataset& ds = ratios();
        const QModelIndex current = DBGrid23->currentIndex();
        // Grid rows count from 0 and records from 1, so row 2 is record 3. A record in edit stays
        // current, and the click then does not move the dataset.
        if (current.isValid() && current.row() < ds.recordCount() && !ds.isEditing())
            ds.setRecNo(current.row() + 1);
        setExchangeButtons(true, true, true, true);
    });
}

bool VariablesPage::DBGrid23EditingDone(int row, const QString& field, const Value& value) {
    bool accepted = false;
    guarded(app_.report, "DBGrid23EditingDone", [&] {
        Dataset& ds = ratios();
        // The row and field are checked first, so an edit that fits no cell is refused without
        // asking for the right.
        if (row < 0 || row >= ds.recordCount() || ds.columnIndex(field) < 0)
            return;
        if (!app_.rightGranted('S', "msg_26"))
            return;
        // A ratio converts amounts: it lies above 0 and within what an
        // amount can be multiplied by without losing it.
        if (field.compare(QLatin1String("RATIO"), Qt::CaseInsensitive) == 0) {
            // The two checks return nothing that is used here, so they can stop the edit only by
            // throwing, which skips the post below. A value that holds no number passes by both.
            if (const std::optional<double> ratio = value.number()) {
                const QString caption = QStringLiteral("Currency ratio - Ratio");
                typed::above(caption, *ratio, 0, app_.formats);
                typed::within(caption, *ratio, 0, plausible::kHighest, app_.formats);
            }
        }
        // This posts the change to the dataset; it reaches the database with applyUpdates() in
        // Save or Delete.
        postCellEdit(ds, row, field, value);
        btnSaveExchange->setEnabled(true);
        btnCancelExchange->setEnabled(true);
        accepted = true;
    });
    return accepted;
}

void VariablesPage::btnNewExchangeClick() {
    guarded(app_.report, "btnNewExchangeClick", [this] {
        if (!app_.rightGranted('N', "msg_25"))
            return;
        Dataset& ds = ratios();
        // The empty row is posted at once so that it stands in the grid as a normal row, to be
        // filled through DBGrid23EditingDone(). Nothing is applied to the database yet.
        ds.append();
        ds.post();
        // recNo() counts from 1, so record 4 is grid row 3.
        DBGrid23->setCurrentIndex(DBGrid23->model()->index(ds.recNo() - 1, 0));
        setExchangeButtons(true, true, true, false);
    });
}

void VariablesPage::btnSaveExchangeClick() {
    guarded(app_.report, "btnSaveExchangeClick", [this] {
        if (!app_.rightGranted('S', "msg_26"))
            return;
        Dataset& ds = ratios();
        // An open edit is posted first so that it is among the changes applied. The call covers
        // every pending ratio change, not just the current row.
        if (ds.isEditing())
            ds.post();
        ds.applyUpdates(app_.db.connection());
        setExchangeButtons(true, false, false, false);
    });
}

void VariablesPage::btnCancelExchangeClick() {
    guarded(app_.report, "btnCancelExchangeClick", [this] {
        Dataset& ds = ratios();
        // The open edit goes first, then the posted changes, including rows added by New, and the
        // refresh comes last so that it starts with nothing pending.
        if (ds.isEditing())
            ds.cancel();
        ds.cancelUpdates();
        ds.refresh();
        app_.db.markSeen();
        setExchangeButtons(true, false, false, false);
    });
}

void VariablesPage::btnDeleteExchangeClick() {
    guarded(app_.report, "btnDeleteExchangeClick", [this] {
        if (!app_.rightGranted('D', "msg_27"))
            return;
        Dataset& ds = ratios();
        if (ds.isEmpty())
            return;
        // Any answer other than Yes, including closing the question, leaves the ratio in place.
        if (app_.dialogs().showMessage(app_.texts, "msg_15", "msg_19", Dialogs::Kind::Confirmation,
                                       Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
            return;
        if (ds.isEditing())
            ds.post();
        ds.deleteRecord();
        // This applies all pending changes, so ratio edits made earlier and not yet saved are
        // written together with the deletion.
        ds.applyUpdates(app_.db.connection());
        setExchangeButtons(true, false, false, false);
    });
}
