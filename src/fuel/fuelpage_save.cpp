// The Fuel page's save: the checks of a fill-up, the stock booking, and what
// follows the commit (upload offer, re-sort, recomputation, alarm notes).
// The shared steps (rights, vehicle, required controls, empty lookups as
// NULL, stamps, apply, odometer registration, buttons, the odometer
// summary) are RecordPage's.
#include "fuel/fuelpage.h"

#include "base/appcontext.h"
#include "core/dateformat.h"
#include "core/typedinput.h"
#include "data/dataset.h"
#include "fuel/fuelgrids.h"
#include "fuel/fuelstock.h"
#include "ui/fieldcaption.h"
#include "ui/fieldfocus.h"
#include "ui/gridsort.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Runs `body` (a dialog) without the hourglass the running save shows, and
// puts the hourglass back for the save's remaining steps.
template <typename Body> void withoutHourglass(Body body) {
    if (!QApplication::overrideCursor()) {
        body();
        return;
    }
    QApplication::restoreOverrideCursor();
    struct Restore {
        ~Restore() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    } restore;
    body();
}

const char* const kDistanceControls[] = {"dbfueluphill",     "dbfueldirtroad",  "dbfuelcapital",
                                         "dbfuelcountytown", "dbfueloutoftown", "dbfuelground",
                                         "dbfueljam"};

} // namespace

bool FuelPage::warn(const char* captionId, const char* textId) {
    withoutHourglass([&] {
        app_.dialogs().showMessage(app_.texts, captionId, textId, Dialogs::Kind::Warning,
                                   Dialogs::Ok);
    });
    return false;
}

// After the required controls: the distance distribution must fit into the
// mileage, and a fill-up to be taken from stock needs a stock that holds its
// quantity.
bool FuelPage::validate() {
    // A cost paid for no fuel has no unit price and no consumption: the
    // quantity is refused naming its field.
    const std::optional<double> cost = dataset().value(u"COST").number();
    const std::optional<double> filled = dataset().value(u"QUANTITY").number();
    if (cost && *cost != 0 && filled.value_or(0) == 0) {
        QWidget* field = findChild<QWidget*>(QStringLiteral("dbfuelquantity"));
        if (field)
            field->setFocus();
        throw typed::notAbove(field ? fieldCaption(field) : QStringLiteral("Quantity"), 0, 0,
                              app_.formats);
    }
    QStringList distances;
    for (const char* control : kDistanceControls)
        distances << controlText(control);
    if (distributionExceedsMileage(controlText("dbfuelmileage"), distances, app_.formats))
        return warn("msg_1", "msg_157");
    if (!needsBooking())
        return true;
    const QString stock = controlText("dbfuelstock");
    if (stock.isEmpty()) {
        tellMissing(app_, "msg_1", {findChild<QWidget*>(QStringLiteral("dbfuelstock"))});
        return false;
    }
    const double quantity = dataset().value(u"QUANTITY").toDouble(0);
    if (quantity <= 0)
        return warn("msg_1", "msg_138");
    if (!fuelStockHolds(app_.db.connection(), stock, quantity))
        return warn("msg_1", "msg_171");
    return true;
}

// A fill-up taken from stock is stored together with its stock booking in
// one transaction; the page then reads its rows again instead of writing the
// row itself, so the shared apply finds nothing left to write.
void FuelPage::beforePost() {
    Dataset& ds = dataset();
    listCurrent_ = false;
    storedOdometer_.reset();
    // A changed odometer moves the fill-up: the recomputation starts below
    // the lower of both (a stored odometer that is no number: at the start).
    // A new fill-up is edited too once New has posted it, but nothing of it
    // is stored yet: it starts at its own odometer.
    const Value storedId = ds.value(u"ID");
    if (ds.state() == Dataset::State::Edit && !storedId.isNull() && storedId.toInt64(0) > 0)
        storedOdometer_ =
            ds.row(ds.recNo() - 1).oldValue(ds.columnIndex(u"ODOMETER")).number().value_or(0);
    if (!needsBooking())
        return;
    FillUpValues fillUp;
    const Value id = ds.value(u"ID");
    if (!id.isNull() && id.toInt64(0) > 0)
        fillUp.id = id.toInt64(0);
    for (const DatasetColumn& column : ds.columns())
        fillUp.columns.emplace_back(column.name, ds.value(column.name));
    if (fillUp.id && ds.state() == Dataset::State::Edit) {
        const Row row = ds.row(ds.recNo() - 1);
        for (int c = 0; c < static_cast<int>(ds.columns().size()); ++c)
            fillUp.loaded.emplace_back(ds.columns()[static_cast<std::size_t>(c)].name,
                                       row.oldValue(c));
    }

    FuelStockBooking booking;
    booking.stockText = ds.value(u"STOCKID").toString();
    booking.user = app_.session.StatusUser;
    booking.now = app_.clock().now();
    if (app_.ini.get(keys::SavePartMovements))
        booking.movement.emplace(app_.texts.text("mbtn18_1"), app_.texts.text("mbtn31_1"));
    const BookedFillUp booked =
        bookFillUpFromStock(app_.db.connection(), fillUp, booking, app_.formats);

    ds.cancel();
    ds.refresh();
    ds.locate(u"ID", Value(booked.fillUpId));
}

// The fill-up is written: the recomputation of the vehicle's fill-ups from
// the saved one's odometer on, and the page re-sorted by odometer (only the
// saved and the recomputed rows read again), standing on the saved fill-up
// for the odometer registration that follows, all in the save's one commit.
void FuelPage::afterCommit() {
    Dataset& ds = dataset();
    listCurrent_ = false;
    savedId_ = ds.value(u"ID").toInt64(0);
    odometerBeforeSave_ = app_.session.working.odometer();
    std::optional<double> from = ds.value(u"ODOMETER").number();
    if (from && storedOdometer_)
        from = std::min(*from, *storedOdometer_);
    const std::optional<Recomputation> done = recompute(from, false);
    // Each row once: a row named twice would be read into the list twice.
    std::vector<std::int64_t> changed{*savedId_};
    if (done)
        std::copy_if(done->written.begin(), done->written.end(), std::back_inserter(changed),
                     [this](std::int64_t id) { return id != *savedId_; });
    resortChanged(app_.db, kFuelSort, u"ODOMETER", vehicle(), changed);
    listCurrent_ = true;
    ds.locate(u"ID", Value(*savedId_));
}

// The rows were brought up to date inside the save's transaction, which no
// other writer could enter: reading them all again would show the same.
void FuelPage::rereadAfterStore() {
    if (std::exchange(listCurrent_, false))
        return;
    RecordPage::rereadAfterStore();
}

// The saved fill-up, new or stored, becomes the current row again and is
// tested against the vehicle's consumption alarms.
QString FuelPage::comparisonOdometer() const {
    return odometerBeforeSave_ ? *odometerBeforeSave_ : app_.session.working.odometer();
}

// The upload is offered once the save is committed: no question waits while
// the database is held for writing. Without a server for the online
// database there is nothing to upload to, and nothing is asked.
void FuelPage::afterSave() {
    odometerBeforeSave_.reset();
    if (app_.ini.get(keys::UploadFuelData) &&
        !app_.ini.get(keys::OnlineDbUrl).trimmed().isEmpty()) {
        withoutHourglass([this] {
            if (app_.dialogs().showMessage(app_.texts, "msg_267", "msg_272",
                                           Dialogs::Kind::Confirmation,
                                           Dialogs::Yes | Dialogs::No) == Dialogs::Yes)
                online_ ? online_->onlinedbbtnClick() : shell_.onlinedbbtnClick();
        });
    }
    Dataset& ds = dataset();
    if (ds.locate(u"ID", Value(*savedId_))) {
        showAlarms(checkConsumptionAlarms(app_.db.connection(), vehicle(), *savedId_));
    } else {
        app_.dialogs().showMessage(app_.texts, "msg_122", "msg_228", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
    }
    setEnabled({"dbfuelmileage"}, false);
    showData();
}

void FuelPage::showAlarms(const ConsumptionAlarms& alarms) {
    const auto show = [this](QFrame* note, const char* textId) {
        note->findChild<QLabel*>(note->objectName() + QStringLiteral("title"))
            ->setText(app_.texts.text("msg_241"));
        note->findChild<QLabel*>(note->objectName() + QStringLiteral("text"))
            ->setText(app_.texts.text(textId));
        note->move(50, 50);
        note->show();
    };
    if (alarms.below)
        show(popupnote1, "msg_242");
    if (alarms.above)
        show(popupnote2, "msg_243");
}
