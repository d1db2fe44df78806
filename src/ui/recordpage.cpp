// A page that edits one dataset's rows: construction, the edit state, the
// grid and the row restore. The operations are in recordpage_edit.cpp.
#include "ui/recordpage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "core/exceptions.h"
#include "core/numberformat.h"
#include "data/dataset.h"
#include "data/moduledatasets.h"
#include "ui/columnfit.h"
#include "ui/datasetmodel.h"
#include "ui/fieldfocus.h"
#include "ui/gridsort.h"
#include "ui/gridstyle.h"
#include "ui/listfilters.h"
#include "ui/spreadsheetexport.h"
#include "ui/widgets/lookupcombo.h"

#include <QColor>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <utility>

namespace {

const QColor kCreatingColour(255, 255, 0); // clYellow

} // namespace

RecordPage::Operation::Operation(RecordPage& page) : page_(page) {
    ++page_.ownOperations_;
}

RecordPage::Operation::~Operation() {
    --page_.ownOperations_;
}

RecordPage::RecordPage(AppContext& app, Declaration declaration, PageShell& shell, QWidget* parent)
    : QWidget(parent), app_(app), shell_(shell), decl_(std::move(declaration)),
      dataset_(&app.db.dataset(*decl_.dataset)),
      parentDataset_(decl_.parentDataset ? &app.db.dataset(*decl_.parentDataset) : nullptr) {
    setObjectName(decl_.page);
    decl_.buttons = decl_.buttonNames();
}

RecordPage::~RecordPage() {
    dataset_->unlisten(datasetListener_);
}

void RecordPage::attach(std::vector<FieldBinder::Binding> bindings) {
    addPictureViews(bindings);
    binder_ = std::make_unique<FieldBinder>(*this, *dataset_, app_.formats, app_.texts,
                                            app_.clock(), std::move(bindings));
    connect(binder_.get(), &FieldBinder::edited, this, [this] { editStateChange(); });

    // A control the declaration names is a fault of the program when the
    // page has none: a button left unconnected would do nothing.
    const auto require = [this](const QString& name) {
        QWidget* w = findChild<QWidget*>(name);
        if (!w)
            throw EInvalidOperation(
                QStringLiteral("%1: no control named %2").arg(decl_.page, name));
        return w;
    };
    const auto findButton = [&](const QString& name, void (RecordPage::*slot)()) {
        if (name.isEmpty())
            return static_cast<QPushButton*>(nullptr);
        auto* b = qobject_cast<QPushButton*>(require(name));
        if (!b)
            throw EInvalidOperation(QStringLiteral("%1: %2 is no button").arg(decl_.page, name));
        if (slot)
            connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    btnNew_ = findButton(decl_.buttons->newButton, &RecordPage::btnNewClick);
    btnSave_ = findButton(decl_.buttons->saveButton, &RecordPage::btnSaveClick);
    btnDelete_ = findButton(decl_.buttons->deleteButton, &RecordPage::btnDeleteClick);
    btnCancel_ = findButton(decl_.buttons->cancelButton, &RecordPage::btnCancelClick);
    btnRefresh_ = findButton(decl_.buttons->refreshButton, &RecordPage::btnRefreshClick);
    if (!decl_.homeButton.isEmpty()) {
        auto* home = qobject_cast<QAbstractButton*>(require(decl_.homeButton));
        if (!home)
            throw EInvalidOperation(
                QStringLiteral("%1: %2 is no button").arg(decl_.page, decl_.homeButton));
        connect(home, &QAbstractButton::clicked, this, &RecordPage::btnHomeClick);
    }
    for (const QString& name : {decl_.firstButton, decl_.lastButton, decl_.exportButton})
        findButton(name, nullptr);

    if (!decl_.grid.isEmpty()) {
        grid_ = qobject_cast<QTableView*>(require(decl_.grid));
        if (!grid_)
            throw EInvalidOperation(QStringLiteral("%1 is not a grid").arg(decl_.grid));
        if (!grid_->model())
            grid_->setModel(new DatasetModel(*dataset_, app_.formats, grid_));
        model_ = qobject_cast<DatasetModel*>(grid_->model());
        if (model_ && !decl_.gridColumns.isEmpty())
            model_->setFields(decl_.gridColumns);
        if (model_ && !decl_.columnTitles.empty())
            model_->setColumnTitles(app_.texts, decl_.columnTitles);
        if (model_)
            styleGrid(
                *grid_, *model_, app_, [this] { return app_.session.working.odometer(); },
                decl_.colourRule);
        grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid_->setSelectionMode(QAbstractItemView::SingleSelection);
        connect(grid_, &QTableView::clicked, this, &RecordPage::gridCellClick);
        if (const GridSortRule* sortRule = decl_.sortRule) {
            connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
                    [this, sortRule](int column) { gridTitleClick(*sortRule, column); });
        }
        if (decl_.list.keysSelectRow)
            grid_->installEventFilter(this);
        connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) { gridRowChanged(current.row()); });
    }
    if (!decl_.subTabs.isEmpty())
        subTabs_ = qobject_cast<QTabWidget*>(require(decl_.subTabs));
    if (decl_.keysRequired) {
        std::vector<Required> keys;
        for (const QString& name : decl_.keyControls)
            keys.push_back({name});
        decl_.required.insert(decl_.required.begin(), keys.begin(), keys.end());
        decl_.keysRequired = false;
    }
    for (const QString& name : decl_.keyControls)
        keyControls_.push_back(require(name));
    for (const Required& r : decl_.required)
        requiredControls_.push_back(require(r.control));
    const QStringList radioNames = filterRadioNames();
    if (!radioNames.isEmpty()) {
        for (const QString& name : radioNames) {
            auto* radio = qobject_cast<QRadioButton*>(require(name));
            if (!radio)
                throw EInvalidOperation(
                    QStringLiteral("%1: filter radios expected").arg(decl_.page));
            filterRadios_.push_back(radio);
            connect(radio, &QRadioButton::toggled, this,
                    [this, radio](bool checked) { filterRadioToggled(radio, checked); });
        }
    }
    connectPictureLabels();
    connectListButtons();
    connectExchangeButtons();
    placeQuickAddButtons();
    setButtons(true, false, false, false, false);
    datasetListener_ = dataset_->listen([this](Dataset::Change change) {
        if (change == Dataset::Change::Stale)
            readIfStaleInSight();
        else
            followDataset();
    });
    showData();
}

// The First, Last and Export buttons of the page's dataset, those the page
// has, work alike on every page.
void RecordPage::connectListButtons() {
    for (const auto& [button, move] : {std::pair{decl_.firstButton, NavigationMove::First},
                                       std::pair{decl_.lastButton, NavigationMove::Last}}) {
        if (QPushButton* b = button.isEmpty() ? nullptr : findChild<QPushButton*>(button)) {
            connect(b, &QPushButton::clicked, this, [this, button, move] {
                guardedRun(button + QStringLiteral("Click"), [this, move] {
                    if (!acceptInput())
                        return;
                    if (dataset_->isEditing())
                        binder_->commit();
                    navigate(*dataset_, move);
                    showData();
                });
            });
        }
    }
    if (QPushButton* b =
            decl_.exportButton.isEmpty() ? nullptr : findChild<QPushButton*>(decl_.exportButton)) {
        connect(b, &QPushButton::clicked, this, [this] {
            const QByteArray handler = (decl_.exportButton + QStringLiteral("Click")).toLatin1();
            SpreadsheetExport(app_.texts, app_.formats, app_.platform, app_.report)
                .run(handler.constData(), *dataset_, decl_.exportColumns);
        });
    }
}

QStringList RecordPage::filterRadioNames() const {
    return decl_.filter ? decl_.filter->radios : QStringList();
}

void RecordPage::LoadLists() {
    guardedRun(decl_.listLoader, [this] { loadLists(); });
}

void RecordPage::loadLists() {
    if (!decl_.listLoader.isEmpty())
        runListLoader(decl_.listLoader);
}

// The rows are read again in the clicked column's order. A page with
// unsaved edits keeps its rows as they are: reading them again would drop
// the edits.
void RecordPage::gridTitleClick(const GridSortRule& rule, int column) {
    guardedRun(decl_.grid + QStringLiteral("TitleClick"), [this, &rule, column] {
        const QString field = model_ ? model_->fieldAt(column) : QString();
        if (field.isEmpty() || hasPendingEdits())
            return;
        titleClick(app_.db, rule, field, app_.session.working.vehicle);
        showData();
    });
}

// Moving in the grid with the keys selects the row as a click does.
bool RecordPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyRelease)
        gridCellClick();
    return QWidget::eventFilter(watched, event);
}

QPushButton* RecordPage::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

QWidget* RecordPage::control(const QString& name) const {
    QPointer<QWidget>& kept = controls_[name];
    if (!kept)
        kept = findChild<QWidget*>(name);
    return kept;
}

QString RecordPage::handlerName(const char* verb) const {
    const ButtonNames& b = *decl_.buttons;
    const QString v = QString::fromLatin1(verb);
    QString name = v == u"New"       ? b.newButton
                   : v == u"Save"    ? b.saveButton
                   : v == u"Delete"  ? b.deleteButton
                   : v == u"Cancel"  ? b.cancelButton
                   : v == u"Refresh" ? b.refreshButton
                                     : v;
    return name + QStringLiteral("Click");
}

bool RecordPage::guardedRun(const QString& calledBy, const std::function<void()>& body) {
    const QByteArray name = calledBy.toLatin1();
    if (guarded(app_.report, name.constData(), body))
        return true;
    guarded(app_.report, name.constData(), [this] { syncGrid(); });
    return false;
}

// ---- slots -----------------------------------------------------------------

void RecordPage::btnNewClick() {
    const Operation operation(*this);
    guardedRun(handlerName("New"), [this] { newRecord(); });
}

bool RecordPage::beginWith(const std::vector<std::pair<QString, Value>>& values,
                           const QString& calledBy, bool touched) {
    btnNewClick();
    if (!creating())
        return false;
    return guardedRun(calledBy, [&] {
        Dataset& ds = dataset();
        if (!ds.isEditing())
            ds.edit();
        const QString& vehicle = app_.session.working.vehicle;
        if (ds.value(u"VEHICLEID").toString().isEmpty() && !vehicle.isEmpty())
            ds.setValue(u"VEHICLEID", Value(vehicle));
        for (const auto& [field, value] : values)
            ds.setValue(field, value);
        ds.post();
        if (touched)
            touched_ = true;
        showData();
    });
}

void RecordPage::btnSaveClick() {
    const Operation operation(*this);
    guardedRun(handlerName("Save"), [this] { save(); });
}

void RecordPage::btnDeleteClick() {
    const Operation operation(*this);
    guardedRun(handlerName("Delete"), [this] { deleteRecord(); });
}

void RecordPage::btnCancelClick() {
    const Operation operation(*this);
    guardedRun(handlerName("Cancel"), [this] { cancel(); });
}

void RecordPage::btnRefreshClick() {
    const Operation operation(*this);
    guardedRun(handlerName("Refresh"), [this] { refresh(); });
}

void RecordPage::gridCellClick() {
    const Operation operation(*this);
    guardedRun(decl_.gridHandler, [this] { selectRow(); });
    // Run for this row: it is not run again for it once the page shows
    // (a module switch runs it before the page is shown).
    handledRowId_ = currentRowId();
}

// ---- state -----------------------------------------------------------------

void RecordPage::setButtons(bool newOn, bool saveOn, bool deleteOn, bool cancelOn, bool refreshOn) {
    const auto set = [](QPushButton* b, bool on) {
        if (b)
            b->setEnabled(on);
    };
    set(btnNew_, newOn);
    set(btnSave_, saveOn);
    set(btnDelete_, deleteOn);
    set(btnCancel_, cancelOn);
    set(btnRefresh_, refreshOn);
}

void RecordPage::setCreating(bool on) {
    creating_ = on;
    touched_ = false;
    for (QWidget* w : keyControls_) {
        if (on) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, kCreatingColour);
            w->setPalette(p);
        } else {
            w->setPalette(QPalette());
        }
    }
}

void RecordPage::setFilterRadiosEnabled(bool on) {
    for (QRadioButton* r : filterRadios_)
        r->setEnabled(on);
}

void RecordPage::selectAllFilter() {
    if (!filterRadios_.empty())
        filterRadios_.front()->setChecked(true);
}

// Both radios of a change report it; the one now checked filters.
void RecordPage::filterRadioToggled(QRadioButton* radio, bool checked) {
    if (!checked)
        return;
    guardedRun(radio->objectName() + QStringLiteral("Change"), [this, radio] {
        const auto at = std::find(filterRadios_.begin(), filterRadios_.end(), radio);
        const FilterChoice choice = at == filterRadios_.begin()       ? FilterChoice::All
                                    : at == filterRadios_.begin() + 1 ? FilterChoice::Flagged
                                                                      : FilterChoice::Unflagged;
        applyThreeWayFilter(app_.db, {decl_.dataset, decl_.filter->flag, decl_.filter->scope},
                            choice,
                            FilterContext{app_.session.working.vehicle, app_.session.working.site});
        showData();
    });
}

bool RecordPage::untouchedNewRecord() const {
    return creating_ && !touched_ && !(binder_ && binder_->hasChanges());
}

bool RecordPage::hasPendingEdits() const {
    if (childPagesPending())
        return true;
    // A record New began that the user has not changed loses nothing.
    if (untouchedNewRecord())
        return false;
    const bool pending =
        dataset_->isOpen() && (dataset_->isEditing() || dataset_->changeCount() > 0);
    return (btnSave_ && btnSave_->isEnabled()) || pending || (binder_ && binder_->hasChanges());
}

bool RecordPage::childPagesPending() const {
    for (const RecordPage* child : children_) {
        if (child->hasPendingEdits())
            return true;
    }
    return false;
}

void RecordPage::addChildPage(RecordPage* child) {
    children_.push_back(child);
    connect(child, &RecordPage::parentReread, this, &RecordPage::showData);
}

RecordPage::Remembered RecordPage::remember() const {
    Remembered r;
    if (dataset_->isOpen() && (dataset_->isEditing() || !dataset_->isEmpty()))
        r.id = dataset_->value(u"ID").toString();
    r.recNo = dataset_->isOpen() ? dataset_->recNo() : 0;
    return r;
}

QString RecordPage::vehicleOfPage() const {
    switch (decl_.vehicle) {
    case VehicleBinding::None:
        return {};
    case VehicleBinding::Current:
        return app_.session.working.vehicle;
    case VehicleBinding::VehicleRow: {
        Dataset& vehicles = app_.db.dataset(moduledata::tblVehicle);
        if (!vehicles.isOpen() || vehicles.isEmpty())
            return {};
        return vehicles.value(u"IDNAME").toString();
    }
    }
    return {};
}

bool RecordPage::vehicleMissing() const {
    return decl_.vehicle != VehicleBinding::None && vehicleOfPage().isEmpty();
}

void RecordPage::reopen() {
    dataset_->cancel();
    dataset_->close();
    dataset_->open(app_.db.connection());
}

// The remembered row number is tried again; a list that now holds fewer rows
// hides the row: the filter is lifted (first step), or, on a site-bound page
// or one whose own filter was lifted, the row is tried once more and, still
// hidden, the rows are read again (second step).
void RecordPage::restoreRow(int recNo) {
    if (recNo < 1)
        return;
    const bool siteBound = decl_.site == SiteBinding::Current;
    const bool firstStep = !(siteBound && filterRadios_.empty());
    bool secondStep = siteBound;
    if (firstStep) {
        if (recNo > dataset_->recordCount()) {
            if (liftListFilter())
                secondStep = true;
            app_.dialogs().showMessage(app_.texts, "msg_122", "msg_228", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
        } else {
            try {
                dataset_->setRecNo(recNo);
            } catch (const Exception&) {
                // Any other failure of the move leaves the row where it is.
            }
        }
    }
    if (!secondStep)
        return;
    if (recNo > dataset_->recordCount()) {
        dataset_->refresh();
        app_.dialogs().showMessage(app_.texts, "msg_122", "msg_229", Dialogs::Kind::Information,
                                   Dialogs::Ok);
    } else {
        dataset_->setRecNo(recNo);
    }
}

void RecordPage::liftSiteNarrowing() {
    dataset_->clearFilter();
}

bool RecordPage::liftListFilter() {
    selectAllFilter();
    return false;
}

void RecordPage::showData() {
    syncGrid();
    if (binder_)
        binder_->showRecord();
    fitColumnsOnce();
}

// The columns take the width of their contents the first time the list is
// seen with rows; afterwards they keep the widths the user sees (a double
// click on a column's edge fits it again). The widths are measured on a
// few rows at either end and around the current one only, so a long list
// costs no more than a short one.
void RecordPage::fitColumnsOnce() {
    if (columnsFitted_ || !grid_ || !grid_->isVisible() || !grid_->model() ||
        grid_->model()->rowCount() == 0)
        return;
    columnsFitted_ = true;
    fitListColumns(*grid_);
}

namespace {

// The list's current cell is `index` and its one selected range is the
// whole row of it: selecting the row again would change nothing.
bool showsOnlyRow(const QItemSelectionModel& selection, const QModelIndex& index) {
    if (selection.currentIndex() != index)
        return false;
    const QItemSelection selected = selection.selection();
    if (selected.size() != 1)
        return false;
    const QItemSelectionRange& range = selected.front();
    return range.top() == index.row() && range.bottom() == index.row() && range.left() == 0 &&
           range.right() == index.model()->columnCount(index.parent()) - 1;
}

} // namespace

void RecordPage::syncGrid() {
    syncingGrid_ = true;
    try {
        if (grid_ && grid_->model()) {
            int row = -1;
            if (dataset_->isOpen())
                row = dataset_->state() == Dataset::State::Insert ? dataset_->recordCount()
                                                                  : dataset_->recNo() - 1;
            const QModelIndex index = grid_->model()->index(row, 0);
            QItemSelectionModel* selection = grid_->selectionModel();
            if (!index.isValid())
                selection->clear();
            else if (!showsOnlyRow(*selection, index))
                selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
        }
    } catch (...) {
        syncingGrid_ = false;
        throw;
    }
    syncingGrid_ = false;
}

void RecordPage::moveToGridRow(int row) {
    if (row < 0 || !dataset_->isOpen() || row >= dataset_->recordCount())
        return;
    if (dataset_->recNo() == row + 1 && dataset_->state() != Dataset::State::Insert)
        return;
    if (decl_.list.scrollGuard && !creating_ && btnSave_ && btnSave_->isEnabled() &&
        app_.session.StartupDone) {
        app_.dialogs().showMessage(app_.texts, "msg_7", "msg_240", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        if (dataset_->isEditing())
            dataset_->cancel();
        dataset_->cancelUpdates();
        setButtons(true, false, false, false, false);
    }
    // A typed text the row cannot take keeps the user on the row.
    if (!acceptInput()) {
        syncGrid();
        return;
    }
    if (dataset_->isEditing())
        binder_->commit();
    dataset_->setRecNo(row + 1);
    binder_->showRecord();
}

bool RecordPage::acceptInput() {
    const std::optional<InputProblem> problem = binder_->invalidInput();
    if (!problem)
        return true;
    refuseInput(*problem);
    return false;
}

// Names the field as the user reads it and quotes what was typed there.
void RecordPage::refuseInput(const InputProblem& problem) {
    const ERefused refusal = inputRefusal(problem, app_.formats);
    app_.report.ShowRefusal(refusal.captionId(), refusal.textId(), refusal.args());
    showField(binder_->control(problem.control));
}

// The row being created: the posted new row, or the unposted one after the rows.
int RecordPage::createdRow() const {
    if (dataset_->state() == Dataset::State::Insert)
        return dataset_->recordCount();
    for (int i = dataset_->recordCount() - 1; i >= 0; --i) {
        if (dataset_->row(i).state() == RowState::Inserted)
            return i;
    }
    return dataset_->recordCount() - 1;
}

void RecordPage::gridRowChanged(int row) {
    if (syncingGrid_)
        return;
    guardedRun(decl_.gridHandler, [this, row] {
        if (creating_) {
            const int created = createdRow();
            if (created < dataset_->recordCount())
                moveToGridRow(created);
            showData();
            return;
        }
        moveToGridRow(row);
    });
}

Value RecordPage::currentRowId() const {
    if (!dataset_->isOpen() || dataset_->isEmpty() || dataset_->state() == Dataset::State::Insert)
        return {};
    return dataset_->value(u"ID");
}

void RecordPage::followDataset() {
    // Rows nobody has read yet are read when the page is first shown.
    if (!isVisible() && dataset_->isOpen() && !dataset_->rowsRead()) {
        followPending_ = true;
        return;
    }
    followPending_ = false;
    guarded(app_.report, decl_.gridHandler.toLatin1().constData(), [this] {
        syncGrid();
        if (binder_)
            binder_->showRecord();
    });
    if (ownOperations_ > 0) {
        handledRowId_ = currentRowId();
        return;
    }
    if (Value::compare(currentRowId(), handledRowId_) != 0)
        runRowHandlerLater();
}

// The row handler runs once after the handler that moved the row, with the
// row the dataset has then; `evenIfHandled` runs it for a row it has seen.
void RecordPage::runRowHandlerLater(bool evenIfHandled) {
    if (evenIfHandled)
        rowHandlerForced_ = true;
    if (rowHandlerPending_)
        return;
    rowHandlerPending_ = true;
    QTimer::singleShot(0, this, [this] {
        rowHandlerPending_ = false;
        const bool forced = std::exchange(rowHandlerForced_, false);
        // A page out of sight waits until it is shown.
        if (!isVisible() || creating_ ||
            (!forced && Value::compare(currentRowId(), handledRowId_) == 0))
            return;
        gridCellClick();
    });
}

// The page's record shows what the program wrote since it was read, once
// the page is in sight (its grid may be on a tab out of sight).
void RecordPage::readIfStaleInSight() {
    if (!isVisible())
        return;
    guarded(app_.report, decl_.gridHandler.toLatin1().constData(),
            [this] { dataset_->refreshIfStale(); });
}

void RecordPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    readIfStaleInSight();
    if (followPending_)
        followDataset();
    fitColumnsOnce();
    if (decl_.list.rowHandlerOnShow || Value::compare(currentRowId(), handledRowId_) != 0)
        runRowHandlerLater(decl_.list.rowHandlerOnShow);
}

void RecordPage::editStateChange() {
    touched_ = true;
    guardedRun(decl_.editHandler, [this] {
        Dataset& ds = *dataset_;
        // A control of a shown row starts the row's edit, as the user types.
        if (ds.isOpen() && ds.state() == Dataset::State::Browse && !ds.isEmpty())
            ds.edit();
        if (ds.state() != Dataset::State::Edit)
            return;
        if (btnCancel_)
            btnCancel_->setEnabled(true);
        const Value id = ds.value(u"ID");
        if (btnSave_ && !id.isNull() && id.toInt64(0) > 0)
            btnSave_->setEnabled(true);
    });
}
