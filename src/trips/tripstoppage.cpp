/*
 * Edits the stops of the trip selected in tblTrip, leaving the general record handling to
 * RecordPage and adding the tie to the trip. The page stores no trip ID: selectedTrip reads the
 * parent dataset afresh at each use. showTrip loads one trip's stops, and the new, save and delete
 * handlers first ask refusedAsClosed whether the trip may be changed. fillNewRecord and beforePost
 * write the link to the trip, by which showTrip's query finds the stop again.
 */
#include "trips/tripstoppage.h"

#include "base/appcontext.h"
#include "base/costorigin.h"
#include "data/dataset.h"
#include "trips/tripgrids.h"
#include "trips/triprecords.h"
#include "trips/tripsdatasets.h"
#include "ui/formtable.h"
#include "ui/widgets/pagelayout.h"

#include <QLayout>
#include <QTableView>

namespace {

RecordPage::Declaration stopDeclaration() {
    RecordPage::Declaration d;
    d.list = recordlist::kDetails;
    d.page = QStringLiteral("tsTripStops");
    d.dataset = &trips::tblTripStop;
    d.record = QStringLiteral("TripStop");
    d.buttons = RecordPage::ButtonNames{
        QStringLiteral("btnTripStopNew"), QStringLiteral("btnTripStopSave"),
        QStringLiteral("btnTripStopDelete"), QStringLiteral("btnTripStopCancel"),
        QStringLiteral("btnTripStopRefresh")};
    d.grid = QStringLiteral("DBGrid60");
    for (const char* column :
         {"ID", "STOPID", "LOCATION", "DATEFROM", "DATETO", "ODOMETERFROM", "ODOMETERTO"})
        d.gridColumns << QString::fromLatin1(column);
    d.columnTitles = {{"ID", "title_60_0"},        {"STOPID", "title_60_1"},
                      {"LOCATION", "title_60_2"},  {"DATEFROM", "title_60_3"},
                      {"DATETO", "title_60_4"},    {"ODOMETERFROM", "title_60_5"},
                      {"ODOMETERTO", "title_60_6"}};
    d.editHandler = QStringLiteral("dbtripstoplocationChange");
    // Matches the name of the slot DBGrid60CellClick; rename both together.
    d.gridHandler = QStringLiteral("DBGrid60CellClick");
    d.keysRequired = true;
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.vehicleChecks = vehiclechecks::kWarnAtNew;
    d.defaults = {{QStringLiteral("MID"), Value(static_cast<int>(costorigin::Trip))},
                  {QStringLiteral("LOCATION"), Value(QString())}};
    d.list.listsOnRowClick = false;
    d.parentDataset = &trips::tblTrip;
    d.colourRule = &kTripStopColours;
    return d;
}

form::Form stopForm() {
    form::Builder f;
    f.panel("pnTripStop", "Stop");
    f.text("dbtripstopid", "Stop ID", "STOPID");
    f.text("dbtripstoplocation", "Location", "LOCATION").key();
    f.column();
    f.date("dbtripstopfrom", "From", "DATEFROM");
    f.date("dbtripstopto", "To", "DATETO");
    f.column();
    f.text("dbtripstopodofrom", "Odometer From", "ODOMETERFROM");
    f.text("dbtripstopodoto", "Odometer To", "ODOMETERTO");
    f.column();
    f.memo("dbtripstopnote", "Note", "NOTE", 2);
    return f.form();
}

} // namespace

TripStopPage::TripStopPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, stopDeclaration(), shell, parent) {
    // Has to run first: the lines below look up DBGrid60 by name and dereference layout().
    buildPage(stopForm());
    // A sheet under the trip list: two rows keep the form above in view.
    pagelayout::setGridRows(findChild<QTableView*>(QStringLiteral("DBGrid60")), 2);
    // Inside the sheet's frame half its margin above and below is enough.
    QMargins margins = layout()->contentsMargins();
    margins.setTop(margins.top() / 2);
    margins.setBottom(margins.bottom() / 2);
    layout()->setContentsMargins(margins);
}

// Returns 0 when there is no saved trip to attach to, which includes a trip still being inserted.
// Callers treat an ID below 1 as no trip.
std::int64_t TripStopPage::selectedTrip() const {
    const Dataset& trips = app_.db.dataset(trips::tblTrip);
    if (!trips.isOpen() || trips.isEmpty() || trips.state() == Dataset::State::Insert)
        return 0;
    return trips.value(u"ID").toInt64(0);
}

void TripStopPage::showTrip(std::int64_t tripId) {
    // Setting a new statement would replace the rows under the edits. The list therefore keeps the
    // former trip's stops until a later call finds no pending edits.
    if (hasPendingEdits())
        return;
    Dataset& ds = dataset();
    // The statement is run for an ID below 1 too: it then yields no rows, which clears the
    // previous trip's stops from the list.
    ds.setSql(triprecords::listSql(triprecords::LinkedList::Stops),
              triprecords::listParams(triprecords::LinkedList::Stops, tripId,
                                      app_.session.working.vehicle));
    ds.open(app_.db.connection());
    setButtons(true, false, false, false, false);
    showData();
}

bool TripStopPage::refusedAsClosed(const char* handler) {
    bool refused = false;
    guardedRun(QString::fromLatin1(handler), [&] {
        const std::int64_t trip = selectedTrip();
        // Tested from cheap to costly: the database is asked only when the setting is on and a
        // saved trip is selected. Leaving here keeps refused false, and the calling handler goes
        // on.
        if (!app_.session.ClosedFrozen || trip < 1 ||
            !triprecords::tripClosed(app_.db.connection(), trip))
            return;
        // Set before the message and cancel(), so that a failure in either cannot turn the refusal
        // into a permission.
        refused = true;
        app_.dialogs().showMessage(app_.texts, "msg_24", "msg_16", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        cancel();
    });
    return refused;
}

void TripStopPage::btnNewClick() {
    // creating() is tested first, so pressing New during the entry of a stop does nothing;
    // refusedAsClosed could otherwise cancel that entry.
    if (creating() || refusedAsClosed("btnTripStopNewClick"))
        return;
    RecordPage::btnNewClick();
}

void TripStopPage::btnSaveClick() {
    if (refusedAsClosed("btnTripStopSaveClick"))
        return;
    RecordPage::btnSaveClick();
}

void TripStopPage::btnDeleteClick() {
    if (refusedAsClosed("btnTripStopDeleteClick"))
        return;
    RecordPage::btnDeleteClick();
}

void TripStopPage::DBGrid60CellClick() {
    gridCellClick();
}

void TripStopPage::fillNewRecord() {
    RecordPage::fillNewRecord();
    // A provisional link only, since beforePost writes SID again.
    dataset().setValue(u"SID", Value(selectedTrip()));
}

// A saved stop belongs to the trip selected now.
void TripStopPage::beforePost() {
    Dataset& ds = dataset();
    ds.setValue(u"MID", Value(static_cast<int>(costorigin::Trip)));
    // The selection may have moved since New: a stop begun under trip 7 and saved while trip 9 is
    // selected gets SID 9.
    ds.setValue(u"SID", Value(selectedTrip()));
}

// A click in the stop list counts only while a saved trip is selected.
void TripStopPage::selectRow() {
    // While a stop is being created the click still goes to RecordPage, even without a saved trip.
    if (selectedTrip() < 1 && !creating())
        return;
    RecordPage::selectRow();
}
