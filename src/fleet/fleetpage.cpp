/*
 * Builds the fleet booking page from a declaration, a form and a grid, and adds approval and trip
 * making to what RecordPage does. Selecting a row leads to showDecisionControls, which turns the
 * booking into a BookingState and switches the buttons by the rules in fleetbooking. A click on
 * Approve, Reject or the trip button tests those rules again in full, writes, and then re-reads
 * the bookings on the same ID. decidedHere_ links these steps: it holds the ID of the booking just
 * decided until a row is selected anew.
 */
#include "fleet/fleetpage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "fleet/fleetdatasets.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/wraprow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Each pair is a field of FLEET and its column title. pageDeclaration walks the pairs in this
// order, so moving one moves its column in the declaration.
constexpr const char* kGridColumns[][2] = {
    {"NAME", "Name"},
    {"BOOKEDBY", "BookedBy"},
    {"BOOKEDON", "BookedOn"},
    {"BOOKFROM", "BookedFrom"},
    {"BOOKUNTIL", "BookedUntil"},
    {"APPROVEDBY", "ApprovedBy"},
    {"APPROVEDON", "ApprovedOn"},
    {"REJECTEDBY", "RejectedBy"},
    {"REJECTEDON", "RejectedOn"},
    {"GIVENBY", "HandedOverBy"},
    {"RECEIVEDBY", "ReceivedBy"},
    {"RECEIVEDON", "ReceivedOn"},
    {"CLOSED", "Closed"},
    {"TRIPDONE", "TRIPDONE"},
};

} // namespace

// Called in the constructor's initializer list, before the RecordPage base exists, so it must not
// touch the members of a page.
RecordPage::Declaration FleetPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.list = recordlist::kDetails;
    d.page = QStringLiteral("tab44");
    d.dataset = &fleet::tblFleet;
    d.record = QStringLiteral("FleetBook");
    d.grid = QStringLiteral("DBGrid76");
    // Field and title are appended in the same pass, which keeps the two lists in step with each
    // other.
    for (const auto& [field, title] : kGridColumns) {
        d.gridColumns << QString::fromLatin1(field);
        d.columnTitles.push_back({.field = field, .design = title});
    }
    d.editHandler = QStringLiteral("dbfleetbookedbyChange");
    d.gridHandler = QStringLiteral("DBGrid76CellClick");
    d.homeButton = QStringLiteral("btnHome46");
    d.listLoader = QStringLiteral("LoadFleetLists");
    d.subTabs = QStringLiteral("pgfleet");
    d.keysRequired = true;
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.vehicleChecks = vehiclechecks::kWarnAtNew;
    d.closedRows = RecordPage::ClosedRows::SaveAndDeleteRefused;
    d.defaults = {{QStringLiteral("NAME"), Value(QString())}};
    d.colourRule = &kFleetColours;
    return d;
}

namespace {

// The object names are a contract with the rest of the page: the constructor looks up
// gbFleetApproval, btnApprove, btnReject and dbfleetapprovalnote by them, so a name changed here
// must be changed there too.
form::Form fleetForm() {
    form::Builder f("pgfleet");
    f.tab("tsFleetBooking", "Booking");
    f.text("dbfleetname", "Name", "NAME");
    f.lookup("dbfleetbookedby", "Booked by", "BOOKEDBY")
        .offers(offers::people())
        .plus("btnadd110", offers::people(offers::Driver))
        .key();
    f.date("dbfleetfrom", "From", "BOOKFROM");
    f.date("dbfleetuntil", "Until", "BOOKUNTIL");
    f.check("dbfleetbookclosed", "Closed", "CLOSED");
    f.column();
    f.memo("dbfleetbooknote", "Note", "BOOKINGNOTE", 4);
    f.column();
    f.group("Approval", "gbFleetApproval");
    f.button("btnApprove", "Approve");
    f.beside().button("btnReject", "Reject");
    f.memo("dbfleetapprovalnote", "Note", "DECISIONNOTE", 3);

    f.tab("tsFleetHandOver", "Hand over");
    // This plus button and those on the later tabs name btnadd110Click explicitly, while btnadd110
    // itself on the first tab names no handler.
    f.lookup("dbfleethandoverby", "Handed over by", "GIVENBY")
        .offers(offers::people())
        .plus("btnadd111", offers::people(offers::Driver), "btnadd110Click");
    f.lookup("dbfleetreceivedby", "Received by", "RECEIVEDBY")
        .offers(offers::people())
        .plus("btnadd112", offers::people(offers::Driver), "btnadd110Click");
    f.date("dbfleetreceivedon", "Received on", "RECEIVEDON");
    f.column();
    f.memo("dbfleetreceivednote", "Note", "HANDOVERNOTE", 4);

    f.tab("tsFleetGiveBack", "Give back");
    f.lookup("dbfleethandoverby1", "Given back by", "GIVENBACKBY")
        .offers(offers::people())
        .plus("btnadd114", offers::people(offers::Driver), "btnadd110Click");
    f.lookup("dbfleetreceivedby1", "Received by", "RECEIVEDBACKBY")
        .offers(offers::people())
        .plus("btnadd115", offers::people(offers::Driver), "btnadd110Click");
    f.date("dbfleetreceivedon1", "Received on", "RECEIVEDBACKON");
    f.column();
    f.memo("dbfleetreceivednote1", "Note", "HANDBACKNOTE", 4);

    f.tab("tsFleetComplaint", "Complaint");
    f.lookup("dbfleetcomplaintby", "Complained by", "COMPLAINTBY")
        .offers(offers::people())
        .plus("btnadd113", offers::people(offers::Driver), "btnadd110Click");
    f.date("dbfleetcomplainton", "Complained on", "COMPLAINTON");
    f.column();
    f.memo("dbfleetcomplaintnote", "Complaint", "COMPLAINTNOTE", 3);
    f.column();
    f.memo("dbfleetcomplaintresult", "Result", "COMPLAINTRESULT", 3);
    return f.form();
}

} // namespace

// buildWidgets has to run first: it sets createTrip_ and creates the widgets that are then found
// by name. Before it the pointers used by connect and setEnabled would not be there.
FleetPage::FleetPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    buildWidgets();
    approval_ = findChild<QGroupBox*>(QStringLiteral("gbFleetApproval"));
    approve_ = button(QStringLiteral("btnApprove"));
    reject_ = button(QStringLiteral("btnReject"));
    decisionNote_ = findChild<QPlainTextEdit*>(QStringLiteral("dbfleetapprovalnote"));
    connect(approve_, &QPushButton::clicked, this, &FleetPage::btnApproveClick);
    connect(reject_, &QPushButton::clicked, this, &FleetPage::btnRejectClick);
    connect(createTrip_, &QPushButton::clicked, this, &FleetPage::btnFleetCreateTripClick);
    // Nothing is selected yet, so the controls start off and stay so until showDecisionControls
    // finds a booking that allows them.
    for (QWidget* w :
         std::initializer_list<QWidget*>{approval_, approve_, reject_, decisionNote_, createTrip_})
        w->setEnabled(false);
}

void FleetPage::buildWidgets() {
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildButtonBar([this](QWidget* bar, WrapRow* row) {
        row->addSpacing(12);
        createTrip_ = namedButton(bar, "btnFleetCreateTrip", "Create a Trip entry");
        row->addWidget(createTrip_);
    }));
    const form::Form form = fleetForm();
    pagelayout::addForm(column, form::build(form, this, app_.formats, app_.texts));
    auto* grid = named<GridView>(this, "DBGrid76");
    // Cells cannot be typed into; a booking is changed through the form fields.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    pagelayout::addGrid(column, grid);
    attachForm(form);
}

void FleetPage::DBGrid76CellClick() {
    gridCellClick();
}

void FleetPage::LoadFleetLists() {
    guardedRun(QStringLiteral("LoadFleetLists"), [this] { loadLists(); });
}

// With the dataset closed, empty or on a row being inserted, the state stays all false. The rules
// then answer NotStored, and both the approval controls and the trip button go off.
fleetbooking::BookingState FleetPage::bookingState() const {
    const Dataset& ds = dataset();
    fleetbooking::BookingState state;
    if (!ds.isOpen() || ds.isEmpty() || ds.state() == Dataset::State::Insert)
        return state;
    state.stored = ds.value(u"ID").toInt64(0) > 0;
    const Value id = ds.value(u"ID");
    // The booking decided last on this page still counts as undecided, so the approver can change
    // the decision while staying on it. Example: after approving booking 7, decidedHere_ is 7 and
    // APPROVEDBY is set, giving true && !(true && 7 == 7), which is false. Once a row is selected,
    // decidedHere_ is null and the same booking gives true.
    state.decided = fleetbooking::decided(ds.value(u"APPROVEDBY"), ds.value(u"REJECTEDBY")) &&
                    !(!decidedHere_.isNull() && id.toInt64(0) == decidedHere_.toInt64(0));
    state.closed = ds.value(u"CLOSED").isTrue();
    state.tripDone = ds.value(u"TRIPDONE").isTrue();
    return state;
}

// The approval group, its note and both buttons switch together, while the trip button follows its
// own rule. An undecided booking can therefore have a trip made, and a decided one can still offer
// the trip button.
void FleetPage::showDecisionControls() {
    const fleetbooking::BookingState state = bookingState();
    const bool open = fleetbooking::approvalOpen(state, app_.session.FleetApprover);
    for (QWidget* w : std::initializer_list<QWidget*>{approval_, approve_, reject_, decisionNote_})
        w->setEnabled(open);
    createTrip_->setEnabled(fleetbooking::createTripOpen(state));
}

void FleetPage::onRowSelected() {
    showDecisionControls();
}

void FleetPage::selectRow() {
    // Cleared before the base class handles the row, so that bookingState no longer excuses the
    // earlier decision, even when the same booking is chosen again.
    decidedHere_ = Value();
    RecordPage::selectRow();
    if (!creating())
        showDecisionControls();
}

// A decision names no approver unless it was made; the save keeps only
// the stamps of the decision that stands.
void FleetPage::beforePost() {
    Dataset& ds = dataset();
    // The date is what proves a decision: an approver's name with an empty APPROVEDON is set to
    // null. Values from decisionValues pass unchanged, since it fills or clears name and date as a
    // pair.
    if (ds.value(u"APPROVEDON").toString().isEmpty())
        ds.setValue(u"APPROVEDBY", Value());
    if (ds.value(u"REJECTEDON").toString().isEmpty())
        ds.setValue(u"REJECTEDBY", Value());
}

// Refreshes the rows, then goes back to the booking by its ID, since its place in the list may
// differ after the refresh. The form and the buttons are brought up to date last, from the row
// found. With a null ID the search is left out.
void FleetPage::rereadOn(const Value& id) {
    Dataset& ds = dataset();
    ds.refresh();
    if (!id.isNull())
        ds.locate(u"ID", id);
    showData();
    showDecisionControls();
}

void FleetPage::btnApproveClick() {
    guardedRun(QStringLiteral("btnApproveClick"),
               [this] { decide(fleetbooking::Decision::Approve); });
}

void FleetPage::btnRejectClick() {
    guardedRun(QStringLiteral("btnRejectClick"),
               [this] { decide(fleetbooking::Decision::Reject); });
}

// The decision is stored with the row's other edits (the decision note among
// them) in one commit; the creator stamps stay.
void FleetPage::decide(fleetbooking::Decision decision) {
    // The booking stays chosen: re-reading it is no new choice of a row.
    const Operation operation(*this);
    using fleetbooking::Refusal;
    // Tested again at the click because the enabled state covers less: an approver without the
    // save right has the buttons on and is told so only here.
    const Refusal refusal =
        fleetbooking::decisionRefusal(bookingState(), app_.session.FleetApprover,
                                      app_.session.HasRight('S'), app_.session.ClosedFrozen);
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::NoRight:
    case Refusal::NotApprover:
        app_.dialogs().showMessage(app_.texts, "msg_12", "msg_26", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return;
    case Refusal::Closed:
        app_.dialogs().showMessage(app_.texts, "msg_24", "msg_16", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return;
    // No message for these: the buttons no longer fit the booking, so they are only set anew.
    // decisionRefusal does not return TripDone; it is listed to cover the whole enum.
    case Refusal::NotStored:
    case Refusal::Decided:
    case Refusal::TripDone:
        showDecisionControls();
        return;
    }
    // Refused input ends the decision before the row is put into edit or stamped.
    if (!acceptInput())
        return;
    Dataset& ds = dataset();
    const Value id = ds.value(u"ID");
    if (!ds.isEditing())
        ds.edit();
    // The form's input goes into the row first and the decision's columns after it, so that the
    // stamps are written last and post stores both together.
    binder().commit();
    for (const auto& [field, value] :
         fleetbooking::decisionValues(decision, app_.session.StatusUser, app_.clock().now()))
        ds.setValue(field, value);
    ds.post();
    ds.applyUpdates(app_.db.connection());
    // Set only after the update has been applied, and before rereadOn, whose showDecisionControls
    // reads it through bookingState. Set later, the approval controls would go off right after the
    // decision.
    decidedHere_ = id;
    setButtons(true, false, true, false, true);
    rereadOn(id);
}

void FleetPage::btnFleetCreateTripClick() {
    guardedRun(QStringLiteral("btnFleetCreateTripClick"), [this] { createTrip(); });
}

// The booking's unsaved edits are saved first (with the Save's checks); the
// trip and the booking's mark are one commit.
void FleetPage::createTrip() {
    using fleetbooking::Refusal;
    // Only a missing right gets a message. The other refusals mean that the button does not fit
    // the booking's state, so the controls are just set anew.
    const Refusal refusal =
        fleetbooking::createTripRefusal(bookingState(), app_.session.HasRight('N'));
    if (refusal == Refusal::NoRight) {
        app_.dialogs().showMessage(app_.texts, "msg_12", "msg_25", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return;
    }
    if (refusal != Refusal::None) {
        showDecisionControls();
        return;
    }
    if (hasPendingEdits()) {
        save();
        // Edits still pending after the save mean that it did not go through. Going on would make
        // the trip from the stored booking without them, as fleetbooking::createTrip reads its
        // values from the database.
        if (hasPendingEdits())
            return;
    }
    const Value id = dataset().value(u"ID");
    // A result of 0 means that the booking is no longer in the table; the page is then left as it
    // is, without the message of success.
    if (fleetbooking::createTrip(app_.db.connection(), id.toInt64(0), app_.session.working.vehicle,
                                 app_.session.StatusUser, app_.clock().now()) < 1)
        return;
    // The new TRIPDONE mark was written by SQL past the dataset, so the row must be read again
    // before the trip button can go off.
    rereadOn(id);
    app_.dialogs().showMessage(app_.texts, "msg_63", "msg_276", Dialogs::Kind::Information,
                               Dialogs::Ok);
}
