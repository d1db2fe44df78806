/*
 * Builds the record page for accidents mostly from tables of names. One table describes the list
 * and its buttons, one the grid of joined expenses with its menu, and one the form with its three
 * tabs. The constructor passes the first two to IncidentPage and then has the form built from the
 * third. The slots mainly forward to inherited work, while the cost check is done here with
 * costcalc. Controls, slots and dataset columns are tied together by strings, so a rename has to
 * be made in each table that uses the name.
 */
#include "costs/accidentpage.h"

#include "base/appcontext.h"
#include "core/typedinput.h"
#include "costs/costcalc.h"
#include "costs/costgrids.h"
#include "costs/costsdatasets.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"

#include <QPushButton>

// Static because the constructor passes the result to its base before the page exists; costPages()
// also takes the function's address.
RecordPage::Declaration AccidentPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab20");
    d.dataset = &costs::tblAccident;
    d.firstButton = QStringLiteral("btnFirst10");
    d.lastButton = QStringLiteral("btnLast10");
    d.exportButton = QStringLiteral("btnExport11");
    // The columns the export writes, in its order.
    d.exportColumns =
        QStringLiteral("ID DATE DRIVER LOCATION TYPE ODOMETER CLOSED VEHICLEID COST CAUSER "
                       "DOCUMENTID INJURED OTHERCONTACT OTHERVEHICLE TOWING DATEREPAIRED")
            .split(QLatin1Char(' '));
    d.record = QStringLiteral("Accident");
    d.grid = QStringLiteral("DBGrid18");
    d.list = recordlist::kMainRecords;
    d.sortRule = &kAccidentSort;
    d.colourRule = &kAccidentColours;
    // The list shows the first seven of the sixteen export columns; the titles below are keyed by
    // these same names, title_18_0 to title_18_6 in grid order.
    for (const char* column : {"ID", "DATE", "DRIVER", "LOCATION", "TYPE", "ODOMETER", "CLOSED"})
        d.gridColumns << QString::fromLatin1(column);
    d.columnTitles = {{"ID", "title_18_0"},     {"DATE", "title_18_1"},
                      {"DRIVER", "title_18_2"}, {"LOCATION", "title_18_3"},
                      {"TYPE", "title_18_4"},   {"ODOMETER", "title_18_5"},
                      {"CLOSED", "title_18_6"}};
    d.editHandler = QStringLiteral("dbaccidentdriverChange");
    // The names given as gridHandler and listLoader are spelled exactly as the slots of this
    // class.
    d.gridHandler = QStringLiteral("DBGrid18CellClick");
    d.homeButton = QStringLiteral("btnHome15");
    d.listLoader = QStringLiteral("LoadAccidentLists");
    d.subTabs = QStringLiteral("pgaccident");
    d.filter = RecordDeclaration::numberedFilter(6, "CLOSED", FilterScope::Vehicle);
    d.keysRequired = true;
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.closedRows = RecordPage::ClosedRows::SaveAndDeleteRefused;
    d.odometerFields = {{QStringLiteral("ODOMETER"), "msg_65"}};
    d.defaults = {{QStringLiteral("DATE"), Value(), true}};
    // The picture control and its two links, under the names accidentForm() gives them on the
    // Picture tab.
    d.pictures = {{QStringLiteral("dbaccidentpicture"), QStringLiteral("lblaccidentchangepic"),
                   QStringLiteral("lblaccidentclearpic")}};
    d.commit = Commit::Whole;
    return d;
}

namespace {

// The braces fill Incident by position. Many neighbours are plain strings, so two of them swapped
// would still compile.
IncidentPage::Incident accidentIncident() {
    return {linkedcost::Parent::Accident,
            costorigin::Accident,
            {"costpage2", &costs::qryCostAccident, "DBGrid29",
             ColumnTitles{{"ID", "title_29_0"},
                          {"DATE", "title_29_1"},
                          {"NAME", "title_29_2"},
                          {"PAIDTO", "title_29_3"},
                          {"NET", "title_29_4"},
                          {"TAX", "title_29_5"},
                          {"DISCOUNT", "title_29_6"},
                          {"TOTAL", "title_29_7"},
                          {"TYPE", "title_29_8"},
                          {"REFERENCE", "title_29_9"},
                          {"CLOSED", "title_29_10"}},
             "totalcost2", "btnCostRefresh2", "btnCostDelete2", "btnCostUpdate2",
             &kAccidentCostColours, "pnlCost2"},
            "costproblem2",
            "accidentmenu",
            "accidentexpense",
            "Create joined EXPENSE entry to this ACCIDENT",
            "accidentexpenseClick",
            "msg_65"};
}

// The order of the calls is the layout: tab(), column() and beside() affect where the controls
// after them go. The names are looked up elsewhere, so they are more than labels.
form::Form accidentForm() {
    form::Builder f("pgaccident");
    f.tab("tsAccidentData", "Data");
    f.date("dbaccidentdate", "Date", "DATE").key();
    f.lookup("dbaccidentdriver", "Driver", "DRIVER")
        .offers(offers::people(offers::Driver))
        .plus("btnadd71")
        .key();
    f.text("dbaccidentlocation", "Location", "LOCATION");
    f.text("dbaccidentdocument", "Document ID", "DOCUMENTID");
    f.lookup("dbaccidenttype", "Type", "TYPE").offers(offers::list(6)).plus("btnadd20");
    f.text("dbaccidentodometer", "Odometer", "ODOMETER");
    f.column();
    f.text("dbaccidentothercontact", "Other Contact", "OTHERCONTACT");
    f.text("dbaccidentothervehicle", "Other Vehicle", "OTHERVEHICLE");
    f.date("dbaccidentdaterepaired", "Date Repaired", "DATEREPAIRED");
    f.lookup("dbaccidentaccount", "Account", "ACCOUNT").offers(offers::list(44)).plus("btnadd91");
    f.memo("dbaccidentnote", "Note", "NOTE", 2);
    f.column();
    f.radios("DBRadioGroup1", "Case", "CASETYPE", {"accident", "damage"});
    f.check("dbaccidenttowing", "Towing", "TOWING");
    f.beside().check("dbaccidentinjured", "Injured", "INJURED");
    f.check("dbaccidentcauser", "Causer", "CAUSER");
    f.beside().check("dbaccidentclosed", "Closed", "CLOSED");

    f.tab("tsAccidentCosts", "Costs");
    // SpeedButton1Click() finds this control and the three "Paid by" ones by name and reads their
    // text.
    f.text("dbaccidentcost", "Total Cost (expense)", "COST");
    // The mark's name must stay the one accidentIncident() passes as "costproblem2".
    f.beside().label("costproblem2", "\u25CF").hint("Total cost differs from the expenses' sum");
    f.text("dbaccidentcost1", "Paid by Own", "OWNCOST");
    f.text("dbaccidentcost2", "Paid by Insurance", "INSURANCECOST");
    f.text("dbaccidentcost3", "Paid by Other", "OTHERCOST");
    f.button("SpeedButton1", "Check Cost");

    f.tab("tsAccidentPicture", "Picture");
    f.picture("dbaccidentpicture", "PICTURE");
    f.link("lblaccidentchangepic", "Change");
    f.beside().link("lblaccidentclearpic", "Clear");
    return f.form();
}

} // namespace

AccidentPage::AccidentPage(AppContext& app, PageShell& shell, QWidget* parent)
    : IncidentPage(app, pageDeclaration(), shell, accidentIncident(), parent) {
    // The form comes first because it creates SpeedButton1, which the connect below looks up by
    // name.
    buildIncidentPage(accidentForm());
    // Decimals in this pattern are optional, up to four: 12000 shows none and 12000.5 shows one.
    model()->setNumberFormat(QStringLiteral("ODOMETER"), QStringLiteral("0.####"));
    connect(button(QStringLiteral("SpeedButton1")), &QPushButton::clicked, this,
            &AccidentPage::SpeedButton1Click);
}

// Also run as a step when the page is opened, through the switch in costPages(), and not just on a
// click in the grid.
void AccidentPage::DBGrid18CellClick() {
    gridCellClick();
}

void AccidentPage::LoadAccidentLists() {
    guardedRun(QStringLiteral("LoadAccidentLists"), [this] { loadLists(); });
}

void AccidentPage::accidentmenuPopup() {
    guardedRun(QStringLiteral("accidentmenuPopup"), [this] { menuPopup(); });
}

// The menu entry in accidentIncident() refers to this slot by name.
void AccidentPage::accidentexpenseClick() {
    guardedRun(QStringLiteral("accidentexpenseClick"), [this] { joinedExpense(); });
}

// Whether the owner, the insurance and others together paid the total
// cost, as the Costs tab shows them; nothing is written. An empty amount
// counts as 0; a text that is no number in the format in force is refused
// naming its field before anything is compared.
void AccidentPage::SpeedButton1Click() {
    guardedRun(QStringLiteral("SpeedButton1Click"), [this] {
        // Reads one amount and returns it as typed, because costsCovered() does its own parsing.
        // findChild() gives null for an unknown name, so the names must match accidentForm().
        const auto text = [this](const char* control, const char* caption) {
            const QString typed =
                FieldBinder::controlText(findChild<QWidget*>(QString::fromLatin1(control)));
            // The result is dropped; the call is made for its check, with the caption to name the
            // field.
            typed::amount(QString::fromUtf8(caption), typed, app_.formats);
            return typed;
        };
        const QString cost = text("dbaccidentcost", "Total Cost (expense)");
        // A braced list is evaluated from left to right, so with several bad amounts the first in
        // form order is the one reported.
        const std::array<QString, 3> paid{text("dbaccidentcost1", "Paid by Own"),
                                          text("dbaccidentcost2", "Paid by Insurance"),
                                          text("dbaccidentcost3", "Paid by Other")};
        // With the pattern "0.00", a cost of 100 paid as 60, 30 and 10 is covered. Paid as 60, 30
        // and 9.99 it gives "99.99" against "100.00" and leads to the warning.
        const bool covered =
            costcalc::costsCovered(cost, paid, app_.ini.get(keys::DefaultDecimal), app_.formats);
        if (covered)
            app_.dialogs().showMessage(app_.texts, "msg_65", "msg_274", Dialogs::Kind::Information,
                                       Dialogs::Ok);
        else
            app_.dialogs().showMessage(app_.texts, "msg_65", "msg_275", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
    });
}
