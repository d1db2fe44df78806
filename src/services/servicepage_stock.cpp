// The Service page's available lists: parts and kits taken from the stock
// onto the selected service, and labor tasks of the catalogue added to it.
#include "services/servicepage.h"

#include "base/appcontext.h"
#include "base/stockledger.h"
#include "base/typedprompt.h"
#include "core/numberformat.h"
#include "data/dataset.h"
#include "services/servicelabor.h"
#include "services/servicelinespage.h"
#include "services/serviceparts.h"
#include "ui/waitcursor.h"

#include <QPushButton>
#include <QTableView>

// The grid's current row stands for the record at the same position, so the model has to show the
// dataset's records in their own order. The current row counts, not a remembered click: each add
// reads it anew when its button is pressed.
std::int64_t ServicePage::clickedId(QTableView* grid, Dataset& ds) {
    const QModelIndex at = grid->currentIndex();
    // A closed list, no current cell or a row beyond the last record gives 0, which the callers
    // treat as nothing chosen.
    if (!ds.isOpen() || !at.isValid() || at.row() >= ds.recordCount())
        return 0;
    // Grid rows count from 0 and records from 1: row 4 is record 5.
    ds.setRecNo(at.row() + 1);
    return ds.value(u"ID").toInt64(0);
}

bool ServicePage::refusedAsClosed() {
    // CLOSED is read from the page's current row. Both adds put this call last in their || chain,
    // so the message appears just when a service and a list row are chosen.
    if (!dataset().value(u"CLOSED").isTrue())
        return false;
    app_.dialogs().showMessage(app_.texts, "msg_61", "msg_165", Dialogs::Kind::Warning,
                               Dialogs::Ok);
    return true;
}

void ServicePage::CloseServiceAvailableLists() {
    // With the datasets closed clickedId returns 0, so neither add gets past its first check until
    // its list is loaded again.
    stock_->close();
    tasks_->close();
}

// ---- parts and kits ----------------------------------------------------------

void ServicePage::btnLoadServicePartsClick() {
    guardedRun(QStringLiteral("btnLoadServicePartsClick"), [this] { loadStock(false); });
}

void ServicePage::btnLoadServicePartKitsClick() {
    guardedRun(QStringLiteral("btnLoadServicePartKitsClick"), [this] { loadStock(true); });
}

void ServicePage::loadStock(bool kits) {
    serviceparts::openAvailableStock(*stock_, app_.db.connection(),
                                     kits ? serviceparts::StockKind::Kits
                                          : serviceparts::StockKind::Parts,
                                     app_.session.working.vehicle, app_.session.working.site);
    // Lets addPart list the same kind again after taking from the stock.
    stockKits_ = kits;
    // The new list has no clicked row yet; DBGrid36CellClick enables the button again.
    btnAddServiceParts_->setEnabled(false);
}

void ServicePage::DBGrid36CellClick() {
    guardedRun(QStringLiteral("DBGrid36CellClick"), [this] {
        btnAddServiceParts_->setEnabled(clickedId(DBGrid36, *stock_) > 0 && serviceId() > 0);
    });
}

void ServicePage::btnAddServicePartsClick() {
    guardedRun(QStringLiteral("btnAddServicePartsClick"), [this] { addPart(); });
}

// The quantity the user gives is taken from the clicked batch by the stock
// ledger: the line, the lower stock and the movements are written together
// or not at all.
void ServicePage::addPart() {
    const std::int64_t service = serviceId();
    const std::int64_t batch = clickedId(DBGrid36, *stock_);
    if (service < 1 || batch < 1 || refusedAsClosed())
        return;
    if (!app_.rightGranted('S', "msg_26"))
        return;
    const std::optional<double> quantity =
        prompt::askQuantity(app_, {"msg_77", "msg_82", QString()}, "msg_77", prompt::Sign::Any);
    if (!quantity)
        return;
    // Asked before the ledger writes, because the refresh further down discards unsaved part
    // lines; a refusal here ends the add with the stock untouched.
    if (partLines->hasPendingEdits() && !app_.dropEditsConfirmed())
        return;
    WaitCursor wait;
    try {
        StockLedger(app_.db.connection(), sessionStockContext(app_, app_.session.working.site))
            .takeForService(batch, service, *quantity);
    } catch (const StockRefused& refused) {
        // The busy cursor ends before the message waits for the user. Returning from here skips
        // cancelUpdates and the reloads below.
        wait.release();
        app_.dialogs().showMessage(app_.texts, refused.captionId().toLatin1().constData(),
                                   refused.textId().toLatin1().constData(), Dialogs::Kind::Error,
                                   Dialogs::Ok);
        return;
    }
    Dataset& lines = partLines_;
    // An open edit or pending changes are dropped first, so that the refresh can show the stored
    // lines, the new one included.
    if (lines.isEditing() || lines.changeCount() > 0)
        lines.cancelUpdates();
    lines.refresh();
    // Shows the batch with its changed quantity and disables the add button; parts are listed if
    // no kind was remembered.
    loadStock(stockKits_.value_or(false));
    wait.release();
    app_.dialogs().showMessage(app_.texts, "msg_77", "msg_76", Dialogs::Kind::Information,
                               Dialogs::Ok);
    DBGrid9CellClick();
}

// ---- labor tasks -------------------------------------------------------------

void ServicePage::btnLoadLaborTasksClick() {
    guardedRun(QStringLiteral("btnLoadLaborTasksClick"), [this] {
        Dataset& tasks = *tasks_;
        tasks.close();
        tasks.setSql(servicelabor::laborTasksSql());
        tasks.open(app_.db.connection());
        btnAddLaborTask_->setEnabled(false);
    });
}

void ServicePage::DBGrid67CellClick() {
    guardedRun(QStringLiteral("DBGrid67CellClick"), [this] {
        btnAddLaborTask_->setEnabled(clickedId(DBGrid67, *tasks_) > 0 && serviceId() > 0);
    });
}

void ServicePage::btnAddLaborTaskClick() {
    guardedRun(QStringLiteral("btnAddLaborTaskClick"), [this] { addLaborTask(); });
}

void ServicePage::addLaborTask() {
    const std::int64_t service = serviceId();
    const std::int64_t task = clickedId(DBGrid67, *tasks_);
    if (service < 1 || task < 1 || refusedAsClosed())
        return;
    if (!app_.rightGranted('S', "msg_26"))
        return;
    if (app_.dialogs().showMessage(app_.texts, "msg_191", "msg_193", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    if (laborLines->hasPendingEdits() && !app_.dropEditsConfirmed())
        return;
    // The task is added for the service's own vehicle; the session's vehicle stands in when the
    // row names none.
    QString vehicle = dataset().value(u"VEHICLEID").toString();
    if (vehicle.isEmpty())
        vehicle = app_.session.working.vehicle;
    servicelabor::addLaborTask(app_.db.connection(), service, task, vehicle,
                               app_.session.StatusUser, app_.clock().now());
    Dataset& lines = laborLines_;
    if (lines.isEditing() || lines.changeCount() > 0)
        lines.cancelUpdates();
    lines.refresh();
    DBGrid9CellClick();
    app_.dialogs().showMessage(app_.texts, "msg_191", "msg_192", Dialogs::Kind::Information,
                               Dialogs::Ok);
}
