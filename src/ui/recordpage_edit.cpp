// The record-editing operations of RecordPage: New, Save, Delete, Cancel,
// Refresh, the row selection and the Home button.
#include "ui/recordpage.h"

#include "base/appcontext.h"
#include "base/odometer.h"
#include "base/recordnumbering.h"
#include "base/workingvehicle.h"
#include "core/exceptions.h"
#include "core/measure.h"
#include "core/numberformat.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/identifier.h"
#include "data/moduledatasets.h"
#include "data/stamps.h"
#include "data/tables/tabledef.h"
#include "data/transaction.h"
#include "ui/fieldcaption.h"
#include "ui/fieldfocus.h"
#include "ui/typedvalue.h"
#include "ui/waitcursor.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

void RecordPage::btnHomeClick() {
    if (homeHandler_)
        return homeHandler_();
    guardedRun(decl_.homeButton + QStringLiteral("Click"), [this] {
        WaitCursor wait;
        if (decl_.list.confirmOnHome && hasPendingEdits()) {
            wait.release();
            if (!app_.dropEditsConfirmed())
                return;
        }
        btnCancelClick();
        shell_.showMainPage();
        app_.session.ModulesLeft = true;
    });
}

// The stored row, not the edited one, decides.
std::optional<InputProblem> RecordPage::numberOutOfRange() const {
    const Dataset& ds = *dataset_;
    const auto outOfRange = [&](const QString& field, Measure measure,
                                QWidget* control) -> std::optional<InputProblem> {
        const std::optional<double> value = ds.value(field).number();
        if (!value || fits(measure, *value) || !control)
            return std::nullopt;
        QString typed = FieldBinder::controlText(control).trimmed();
        if (typed.isEmpty())
            typed = FloatToStr(*value, app_.formats);
        return InputProblem{control->objectName(),
                            fieldCaption(control),
                            typed,
                            InputProblem::Expected::Number,
                            typedFormat(FieldKind::Float, app_.formats, app_.texts),
                            rangeOf(measure),
                            *value};
    };
    // Odometer readings and quantities whatever their dataset, then every
    // number shown in an edit, as its column measures it.
    QStringList bounded;
    for (const OdometerField& f : decl_.odometerFields)
        bounded << f.field;
    bounded << decl_.quantityFields;
    for (const QString& field : bounded) {
        if (auto problem = outOfRange(field, Measure::Distance, binder_->controlOf(field)))
            return problem;
    }
    for (const FieldBinder::Binding& b : binder_->numberBindings()) {
        if (auto problem = outOfRange(b.field, columnMeasure(ds.table(), b.field),
                                      binder_->control(b.control)))
            return problem;
    }
    return std::nullopt;
}

bool RecordPage::storedRowClosed(const QString& id) {
    if (id.isEmpty())
        return false;
    Statement st = app_.db.connection().prepare(QStringLiteral("SELECT CLOSED FROM ") +
                                                quotedIdentifier(dataset_->table()) +
                                                QStringLiteral(" WHERE ID=?"));
    st.bind(1, Value(id));
    return st.step() && st.value(0).isTrue();
}

// ---- operations ------------------------------------------------------------

void RecordPage::newRecord() {
    const Operation operation(*this);
    if (!canCreate())
        return;
    // The create right is tested before anything changes; a second New while
    // creating needs no test.
    if (!creating_ && !app_.rightGranted('N', "msg_25"))
        return;
    if (subTabs_)
        subTabs_->setCurrentIndex(decl_.newTab);
    if (!filterRadios_.empty()) {
        selectAllFilter();
        setFilterRadiosEnabled(false);
    }
    if (creating_) {
        if (!decl_.list.newSavesNewRow)
            return;
        // A save refused (an empty value ...) says why and keeps the row.
        save();
        if (creating_)
            return;
    }
    // A page whose rows carry no vehicle warns about the Main page's choice.
    const QString vehicle =
        decl_.vehicle == VehicleBinding::None ? app_.session.working.vehicle : vehicleOfPage();
    if ((decl_.vehicle == VehicleBinding::Current || decl_.vehicleChecks.warnAtNew) &&
        vehicle.isEmpty())
        app_.dialogs().showMessage(app_.texts, "msg_24", "msg_36", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
    if (decl_.vehicle == VehicleBinding::VehicleRow && decl_.vehicleChecks.storedRowAtNew) {
        Dataset& vehicles = app_.db.dataset(moduledata::tblVehicle);
        if (!vehicles.isOpen() || vehicles.isEmpty() || vehicles.value(u"ID").toInt64(0) <= 0)
            return;
    }
    if (!dataset_->isOpen() || dataset_->isEmpty())
        btnCancelClick();

    Dataset& ds = *dataset_;
    ds.append();
    if (decl_.vehicle != VehicleBinding::None && !vehicle.isEmpty())
        ds.setValue(u"VEHICLEID", Value(vehicle));
    if (decl_.site == SiteBinding::Current) {
        const QString site = app_.session.working.site;
        ds.setValue(u"SITE", site.isEmpty() ? Value() : Value(site));
    }
    if (decl_.recordCode && app_.ini.get(keys::AutoRecID)) {
        const std::optional<QString> number =
            AutoRecordID(app_.db.connection(), app_.ini, app_.dialogs(), app_.texts, app_.report);
        if (number)
            ds.setValue(decl_.recordCode->field,
                        Value(app_.ini.get(*decl_.recordCode->prefix) + *number));
    }
    fillNewRecord();
    if (decl_.list.postOnNew)
        ds.post();

    setCreating(true);
    if (btnSave_)
        btnSave_->setEnabled(true);
    if (btnCancel_)
        btnCancel_->setEnabled(true);
    if (btnDelete_ && !decl_.deleteButton.keptAtNew)
        btnDelete_->setEnabled(false);
    showData();
    if (!keyControls_.empty())
        keyControls_.front()->setFocus();
    else if (grid_)
        grid_->setFocus();
    loadLists();
}

void RecordPage::fillNewRecord() {
    for (const Default& d : decl_.defaults) {
        dataset_->setValue(
            d.field,
            d.today ? Value(app_.clock().today().toString(QStringLiteral("yyyy-MM-dd"))) : d.value);
    }
}

void RecordPage::save() {
    const Operation operation(*this);
    WaitCursor wait;
    Dataset& ds = *dataset_;
    const Remembered kept = remember();

    const auto stop = [&](const char* captionId, const char* textId) {
        wait.release();
        app_.dialogs().showMessage(app_.texts, captionId, textId, Dialogs::Kind::Warning,
                                   Dialogs::Ok);
    };
    if (!app_.session.HasRight('S'))
        return stop("msg_12", "msg_26");
    const auto vehicleTest = [&] {
        if (!vehicleMissing())
            return true;
        stop("msg_24", "msg_72");
        return false;
    };
    if (decl_.vehicleChecks.beforeClosedTest && !vehicleTest())
        return;
    if (decl_.closedRows != ClosedRows::Editable && app_.session.ClosedFrozen &&
        storedRowClosed(kept.id)) {
        stop("msg_24", "msg_16");
        btnCancelClick();
        return;
    }
    if (!decl_.vehicleChecks.beforeClosedTest && !vehicleTest())
        return;
    // A slip typed into a field is told first, naming that field.
    if (binder_->invalidInput()) {
        wait.release();
        acceptInput();
        return;
    }
    for (std::size_t i = 0; i < decl_.required.size(); ++i) {
        const Required& r = decl_.required[i];
        if (!FieldBinder::controlText(requiredControls_[i]).isEmpty())
            continue;
        if (qstrcmp(r.textId, "msg_39") != 0)
            return stop(r.captionId, r.textId);
        // "Missing data!" names every required field still empty.
        std::vector<QWidget*> missing;
        for (std::size_t j = i; j < decl_.required.size(); ++j) {
            if (qstrcmp(decl_.required[j].textId, "msg_39") == 0 &&
                FieldBinder::controlText(requiredControls_[j]).isEmpty())
                missing.push_back(requiredControls_[j]);
        }
        wait.release();
        tellMissing(app_, r.captionId, missing);
        return;
    }
    // The form's texts stand for the row they were loaded with: they are
    // never written into another row.
    if (!binder_->showsCurrentRow())
        throw EInvalidOperation(
            QStringLiteral("%1: the form does not show the current record; nothing was saved")
                .arg(decl_.page));
    if (!ds.isEditing())
        ds.edit();
    binder_->commit();
    // A number beyond what its field measures (an odometer beyond any
    // vehicle, a negative price, an amount no fleet spends) is a typing error
    // that would skew every sum of the vehicle: it is refused before the row
    // is written, also when the page's own code put it there.
    if (const std::optional<InputProblem> problem = numberOutOfRange()) {
        wait.release();
        refuseInput(*problem);
        return;
    }
    if (!validate())
        return;
    for (const FieldBinder::Binding& b : binder_->lookupBindings()) {
        if (FieldBinder::controlText(binder_->control(b.control)).isEmpty())
            ds.setValue(b.field, Value());
    }
    if (decl_.vehicle == VehicleBinding::Current && ds.value(u"VEHICLEID").toString().isEmpty())
        ds.setValue(u"VEHICLEID", Value(vehicleOfPage()));
    // A stored record keeps its vehicle, whichever vehicle row is current.
    if (decl_.vehicle == VehicleBinding::VehicleRow && ds.value(u"VEHICLEID").toString().isEmpty())
        ds.setValue(u"VEHICLEID", Value(vehicleOfPage()));
    if (decl_.list.stamps)
        writeStamps();
    {
        // The odometer box shows what the save made of it once: the
        // recomputation's summary and the readings' are steps of one.
        const WorkingVehicle::HeldBox once(app_.session.working);
        storeRecord();

        rereadAfterStore();
        setCreating(false);
        if (decl_.list.restoreRow && !kept.id.isEmpty()) {
            wait.release();
            restoreRow(kept.recNo);
        }
        setButtons(true, false, false, false, false);
        if (decl_.vehicle != VehicleBinding::None && !decl_.odometerFields.empty())
            odoregister::CalcOdo(app_);
    }
    setFilterRadiosEnabled(true);
    showData();
    afterSave();
}

// The row is posted and written; with Commit::Whole the page's own writes
// before and after it and the odometer reading are one commit with it.
void RecordPage::storeRecord() {
    Dataset& ds = *dataset_;
    Connection& connection = app_.db.connection();
    // The list and the form follow the dataset once, when the save is done
    // (or undone), not after each of its steps.
    ChangeScope once(ds);
    // Inside the one commit nothing waits for the user: a step that reports
    // an error (the recomputation, the odometer reading) rolls the whole
    // save back, and its report is shown after the rollback.
    std::optional<ErrorReport::Hold> held;
    std::optional<Transaction> whole;
    if (decl_.commit == Commit::Whole) {
        held.emplace(app_.report);
        whole.emplace(connection);
    }
    // The list and the record as the user left them, put back when the
    // commit fails.
    std::optional<Dataset::Snapshot> before;
    if (whole)
        before.emplace(ds.snapshot());
    bool applied = false;
    try {
        beforePost();
        ds.post();
        ds.applyUpdates(connection);
        applied = true;
        afterCommit();
        registerOdometer();
        if (held)
            held->throwIfReported();
        if (whole)
            whole->commit();
    } catch (...) {
        // The row the dataset took as stored went with the rollback: the
        // dataset is put back as it was before the save, the user's record
        // being edited for another Save, without reading the file: the
        // commit may have failed because the disk can not be written, and
        // then it can not be read either until it can. What the page shows
        // beside the list is read again as far as the file lets it.
        if (whole && applied) {
            held->quietly([&] { whole->rollback(); });
            ds.restore(*before);
            held->quietly([&] { afterRollback(); });
        }
        throw;
    }
}

void RecordPage::afterRollback() {
    odoregister::CalcOdo(app_);
}

void RecordPage::rereadAfterStore() {
    dataset_->refresh();
}

void RecordPage::writeStamps() {
    ::writeStamps(*dataset_, app_.session.StatusUser, app_.clock().now());
}

// Each odometer value above the current odometer (or any value, with
// OdometerReadAll) becomes a reading; a registered reading raises the
// current odometer the next field is compared with.
void RecordPage::registerOdometer() {
    const bool readAll = app_.ini.get(keys::OdometerReadAll);
    for (const OdometerField& f : decl_.odometerFields) {
        const Value v = dataset_->value(f.field);
        const QString current = comparisonOdometer();
        if (v.isNull() || v.toString().isEmpty() || current.isEmpty())
            continue;
        const double value = v.toDouble(0);
        if (value > StrToFloat(current, app_.formats) || readAll) {
            odoregister::registerSavedReading(
                app_, {dataset_->value(decl_.odometerVehicleField).toString(), value,
                       app_.texts.text(f.sourceTextId)});
        }
    }
}

QString RecordPage::comparisonOdometer() const {
    return app_.session.working.odometer();
}

// A delete the database refuses is dropped by the dataset; the record is
// then read again as it is stored now and stays the current one, unless
// other rows hold edits a re-read would drop.
void RecordPage::storeDeletion() {
    Dataset& ds = *dataset_;
    const Value id = ds.value(u"ID");
    ds.deleteRecord();
    try {
        ds.applyUpdates(app_.db.connection());
    } catch (...) {
        if (!ds.isEditing() && ds.changeCount() == 0) {
            ds.refresh();
            if (!id.isNull())
                ds.locate(u"ID", id);
        }
        showData();
        throw;
    }
}

void RecordPage::deleteRecord() {
    const Operation operation(*this);
    const Remembered kept = remember();
    if (!app_.rightGranted('D', "msg_27"))
        return;
    if (decl_.closedRows == ClosedRows::SaveAndDeleteRefused && app_.session.ClosedFrozen &&
        storedRowClosed(kept.id)) {
        app_.dialogs().showMessage(app_.texts, "msg_24", "msg_16", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        btnCancelClick();
        return;
    }
    if (app_.dialogs().showMessage(app_.texts, "msg_15", "msg_19", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    WaitCursor wait;
    storeDeletion();
    setButtons(true, false, false, false, false);
    showData();
    afterDelete();
}

void RecordPage::cancel() {
    cancelRows(true);
}

void RecordPage::cancelRows(bool restore) {
    const Operation operation(*this);
    const Remembered kept = remember();
    reopen();
    setButtons(true, false, false, false, false);
    app_.db.markSeen();
    setCreating(false);
    setFilterRadiosEnabled(true);
    if (restore && decl_.list.restoreRow && !kept.id.isEmpty())
        restoreRow(kept.recNo);
    showData();
    afterCancel();
}

void RecordPage::refresh() {
    const Operation operation(*this);
    WaitCursor wait;
    const Remembered kept = remember();
    Dataset* parent = parentDataset_;
    const int parentRow = parent && parent->isOpen() ? parent->recNo() : 0;
    const bool pending =
        !untouchedNewRecord() && dataset_->isOpen() &&
        (dataset_->isEditing() || dataset_->changeCount() > 0 || binder_->hasChanges());
    if (pending) {
        wait.release();
        if (!app_.dropEditsConfirmed())
            return;
    }
    // The row is restored once, after the rows are read again.
    guardedRun(handlerName("Cancel"), [this] { cancelRows(false); });
    app_.db.RefreshAll();
    loadLists();
    setButtons(true, false, false, false, false);
    if (parentRow > 0) {
        // A parent row that is gone fails here and is reported.
        parent->setRecNo(parentRow);
        emit parentReread();
    }
    if (decl_.list.restoreRow && !kept.id.isEmpty()) {
        wait.release();
        restoreRow(kept.recNo);
    }
    showData();
    afterRefresh();
}

void RecordPage::selectRow() {
    const Operation operation(*this);
    Dataset& ds = *dataset_;
    if (creating_) {
        const int created = createdRow();
        if (created < ds.recordCount())
            moveToGridRow(created);
        showData();
        return;
    }
    if (grid_ && grid_->currentIndex().isValid())
        moveToGridRow(grid_->currentIndex().row());
    if (!ds.isOpen() || ds.isEmpty())
        return;
    const Value id = ds.value(u"ID");
    if (!id.isNull() && id.toInt64(0) > 0) {
        if (btnNew_)
            btnNew_->setEnabled(true);
        if (btnDelete_)
            btnDelete_->setEnabled(true);
        if (btnRefresh_)
            btnRefresh_->setEnabled(true);
        onRowSelected();
        if (decl_.list.listsOnRowClick)
            loadLists();
    } else {
        setButtons(true, false, false, false, false);
        ds.cancel();
        binder_->showRecord();
    }
}
