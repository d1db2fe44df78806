/*
 * Holds the table of "+" buttons and the lookups into it. Small builder functions turn one line
 * per button into a QuickAddButton, with() adjusts a finished one, and makeButtons lists them page
 * by page. quickAddButtons builds that list on its first call and afterwards hands out views of
 * the same storage; findQuickAddButton searches it by name and returns a pointer into it. Nothing
 * changes the table once it is built, so views and pointers can be kept while the program runs.
 */
#include "base/quickadd.h"

#include <QLatin1String>

namespace {

// A button whose new value goes into one numbered list. The number decides the list, not the
// button: btnadd7 and btnadd8 both pass 4, so a value added beside either combo box belongs to the
// same list. Role flags have no meaning for a list value, hence the empty set.
QuickAddButton listButton(const char* button, const char* combo, int list, const char* loader) {
    // Designated initializers must follow the order in which the struct declares its members. A
    // member not named takes the struct's default, so leftOfCombo and plusCaption start out false
    // and sharedHandler null.
    return {.button = button,
            .combo = combo,
            .target = QuickAddTarget::List,
            .list = list,
            .flags = {},
            .loader = loader};
}

// A button that adds a person. Each flag is the name of a role column, and several may be given:
// btnadd53 passes TECHNICIAN, DRIVER and EMPLOYEE. An empty set, as for btnadd76, names no role at
// all. Without a sharedHandler the handler's name comes from the button's own.
QuickAddButton person(const char* button, const char* combo, std::vector<const char*> flags,
                      const char* loader, const char* sharedHandler = nullptr) {
    // A list number means nothing for a person, so it is 0. The flags arrive by value, so they can
    // be moved on without a second copy.
    return {.button = button,
            .combo = combo,
            .target = QuickAddTarget::People,
            .list = 0,
            .flags = std::move(flags),
            .loader = loader,
            .sharedHandler = sharedHandler};
}

// Works as person() does, but offers no shared handler, so a partner button is handled under its
// own name plus "Click". An empty flag set is allowed here too, as btnadd59 and btnadd62 show.
QuickAddButton partner(const char* button, const char* combo, std::vector<const char*> flags,
                       const char* loader) {
    return {.button = button,
            .combo = combo,
            .target = QuickAddTarget::Partner,
            .list = 0,
            .flags = std::move(flags),
            .loader = loader};
}

// Takes no flags, unlike person() and partner(): a site button names no role column.
QuickAddButton site(const char* button, const char* combo, const char* loader) {
    return {.button = button,
            .combo = combo,
            .target = QuickAddTarget::Site,
            .list = 0,
            .flags = {},
            .loader = loader};
}

// Applies the setting functions to its own copy of the button, left to right, by a fold over the
// comma operator, then returns that copy. A table line can so set a rare option without a further
// parameter on each builder.
template <typename... Settings> QuickAddButton with(QuickAddButton b, Settings... settings) {
    (settings(b), ...);
    return b;
}

// Meant to be passed to with(). It has to take a reference: given a copy, it would set the member
// on an object that is thrown away. btnadd27 is the one line that uses it.
void leftOfCombo(QuickAddButton& b) {
    b.leftOfCombo = true;
}
// Used in the same way, by btnadd49 alone.
void plusCaption(QuickAddButton& b) {
    b.plusCaption = true;
}

// List buttons come first, page by page, then the people, partner and site buttons in a second
// round of pages, so a page may have lines in both halves. A new button needs a name no other line
// has, since findQuickAddButton stops at the first match. The names are plain strings: a misspelt
// combo box, role column or loader still compiles.
std::vector<QuickAddButton> makeButtons() {
    // One list number may serve many pages: 44 stands on the account lines from btnadd88 (vehicle)
    // to btnadd99's neighbours such as btnadd98 (income), so a change of that number has to be
    // made on each of them. On the Fleet lines, btnadd111 to btnadd115 name "btnadd110Click" as
    // their handler, while btnadd110 needs no such argument because its own name already gives the
    // same result.
    return {
        // Vehicle
        listButton("btnadd1", "dbvehicletype", 1, "LoadVehicleLists"),
        listButton("btnadd2", "dbvehiclecategory", 2, "LoadVehicleLists"),
        listButton("btnadd3", "dbvehiclegroup", 13, "LoadVehicleLists"),
        listButton("btnadd4", "dbvehiclestatus", 3, "LoadVehicleLists"),
        listButton("btnadd5", "dbvehiclelocation", 21, "LoadVehicleLists"),
        listButton("btnadd88", "dbvehicleaccount", 44, "LoadVehicleLists"),
        listButton("btnadd6", "dbvehicledistanceunit", 18, "LoadVehicleLists"),
        listButton("btnadd7", "dbvehiclefueltype1", 4, "LoadVehicleLists"),
        listButton("btnadd8", "dbvehiclefueltype2", 4, "LoadVehicleLists"),
        listButton("btnadd9", "dbvehiclequantityunit1", 19, "LoadVehicleLists"),
        listButton("btnadd10", "dbvehiclequantityunit2", 19, "LoadVehicleLists"),
        listButton("btnadd25", "dbvehiclemeasure2", 24, "LoadVehicleLists"),
        listButton("btnadd26", "dbvehiclemeasure1", 24, "LoadVehicleLists"),
        listButton("btnadd11", "vehiclepaymenttype", 9, "LoadVehicleLists"),
        with(listButton("btnadd27", "dbaccessorylist", 25, "LoadVehicleLists"), leftOfCombo),
        listButton("btnadd36", "dbpicturetype", 30, "LoadPictureLists"),
        listButton("btnadd37", "dblicensetype", 31, "LoadLicenseLists"),
        listButton("btnadd42", "dbwarrantytype", 36, "LoadWarrantyLists"),
        // Fuel
        listButton("btnadd", "dbfuelbrand", 17, "LoadFuelLists"),
        listButton("btnadd56", "dbfuelproduct", 20, "LoadFuelLists"),
        listButton("btnadd44", "dbfueldrivingstyle", 37, "LoadFuelLists"),
        listButton("btnadd45", "dbfueltiretype", 38, "LoadFuelLists"),
        listButton("btnadd52", "dbfuelstate", 43, "LoadFuelLists"),
        listButton("btnadd93", "dbfuelaccount", 44, "LoadFuelLists"),
        // Tire
        listButton("btnadd17", "dbtireaction", 12, "LoadTireLists"),
        listButton("btnadd18", "dbtiremodel", 15, "LoadTireLists"),
        listButton("btnadd19", "dbtirelocation", 16, "LoadTireLists"),
        listButton("btnadd23", "dbtirestatus", 22, "LoadTireLists"),
        // Tires
        listButton("btnadd29", "dbtiresmodel", 15, "LoadTiresLists"),
        listButton("btnadd30", "dbtirestype", 38, "LoadTiresLists"),
        listButton("btnadd89", "dbtiresaccount", 44, "LoadTiresLists"),
        // People
        listButton("btnadd14", "dbpeopledepartment", 5, "LoadPeopleLists"),
        listButton("btnadd15", "dbpeoplegroup", 13, "LoadPeopleLists"),
        listButton("btnadd87", "dbpeopleaccount", 44, "LoadPeopleLists"),
        listButton("btnadd38", "dbtrainingtype", 32, "LoadTrainingLists"),
        listButton("btnadd39", "dbtrainingstatus", 33, "LoadTrainingLists"),
        listButton("btnadd40", "dbtrainingresult", 34, "LoadTrainingLists"),
        listButton("btnadd41", "dbtrainingvehgroup", 13, "LoadTrainingLists"),
        listButton("btnadd43", "dbpenaltytype", 35, "LoadPenaltyLists"),
        // Partner
        listButton("btnadd21", "dbcontactothertype", 10, "LoadContactLists"),
        // Document
        listButton("btnadd13", "dbdocumenttype", 7, "LoadDocumentLists"),
        // Trip
        listButton("btnadd16", "dbtriptype", 11, "LoadTripLists"),
        listButton("btnadd90", "dbtripaccount", 44, "LoadTripLists"),
        listButton("btnadd47", "dbtripdeliverystatus", 40, "LoadTripLists"),
        listButton("btnadd48", "dbtrippaymentstatus", 41, "LoadTripLists"),
        // Trip (top bar, beside the income type of the income transfer)
        with(listButton("btnadd49", "cbIncomeType", 23, "LoadTripLists"), plusCaption),
        // Travel Order
        listButton("btnadd102", "dbtravelordervtype", 1, "LoadTravelOrderLists"),
        listButton("btnadd103", "dbtravelorderftype", 4, "LoadTravelOrderLists"),
        // Consumptions (top bar, beside the type filter)
        listButton("btnadd108", "consumptionfilter", 48, "LoadConsumptionLists"),
        // Consumptions
        listButton("btnadd109", "dbconsumptionequipment", 49, "LoadConsumptionLists"),
        // Sites
        listButton("btnadd46", "dbsitetype", 39, "LoadSiteLists"),
        // Movement
        listButton("btnadd50", "dbtrnstype", 42, "LoadTransactionLists"),
        // Expense
        listButton("btnadd12", "dbexpensetype", 9, "LoadExpenseLists"),
        listButton("btnadd97", "dbexpenseaccount", 44, "LoadExpenseLists"),
        // Accident
        listButton("btnadd20", "dbaccidenttype", 6, "LoadAccidentLists"),
        listButton("btnadd91", "dbaccidentaccount", 44, "LoadAccidentLists"),
        // Breakdown
        listButton("btnadd22", "dbbreakdowntype", 8, "LoadBreakdownLists"),
        listButton("btnadd92", "dbbreakdownaccount", 44, "LoadBreakdownLists"),
        // Income
        listButton("btnadd24", "dbincometype", 23, "LoadIncomeLists"),
        listButton("btnadd98", "dbincomeaccount", 44, "LoadIncomeLists"),
        // Service
        listButton("btnadd95", "dbserviceaccount", 44, "LoadServiceLists"),
        listButton("btnadd106", "dbservicesymptom", 46, "LoadServiceLists"),
        listButton("btnadd107", "dbservicecause", 47, "LoadServiceLists"),
        // Tasks
        listButton("btnadd35", "dbserviceitemcategory", 28, "LoadServiceItemLists"),
        listButton("btnadd99", "dbserviceitemgroup", 45, "LoadServiceItemLists"),
        // Work Order
        listButton("btnadd96", "dbwoaccount", 44, "LoadWorkOrderLists"),
        // Part
        listButton("btnadd32", "dbpartmeasure", 14, "LoadPartLists"),
        // Part Inventory
        listButton("btnadd33", "dbpartlocation", 27, "LoadPartInventoryLists"),
        // Purchase Order
        listButton("btnadd34", "dbpostatus", 26, "LoadPurchaseOrderLists"),
        listButton("btnadd94", "dbpoaccount", 44, "LoadPurchaseOrderLists"),
        // Vehicle
        person("btnadd31", "dbvehicledriver", {"DRIVER"}, "LoadVehicleLists"),
        partner("btnadd51", "vehiclepaymentpaidto", {"DEALER"}, "LoadVehicleLists"),
        person("btnadd53", "dblicenseresponsible", {"TECHNICIAN", "DRIVER", "EMPLOYEE"},
               "LoadLicenseLists"),
        // Fuel
        partner("btnadd54", "dbfueldealer", {"PETROLSTATION"}, "LoadFuelLists"),
        person("btnadd55", "dbfueldriver", {"DRIVER"}, "LoadFuelLists"),
        // Tire
        partner("btnadd68", "dbtiremanufacturer", {"MANUFACTURER"}, "LoadTireLists"),
        partner("btnadd69", "dbtirevendor", {"DEALER"}, "LoadTireLists"),
        // Tires
        partner("btnadd81", "dbtiresmanufacturer", {"MANUFACTURER"}, "LoadTiresLists"),
        partner("btnadd82", "dbtiresdealer", {"DEALER"}, "LoadTiresLists"),
        person("btnadd83", "tiremounttechnician", {"TECHNICIAN"}, "LoadTiresLists"),
        partner("btnadd84", "tiremountgarage", {"GARAGE"}, "LoadTiresLists"),
        person("btnadd85", "tiredismounttechnician", {"TECHNICIAN"}, "LoadTiresLists"),
        partner("btnadd86", "tiredismountgarage", {"GARAGE"}, "LoadTiresLists"),
        // People
        partner("btnadd62", "dbpeoplepartner", {}, "LoadPeopleLists"),
        // Document
        person("btnadd61", "dbdocumentperson", {"EMPLOYEE"}, "LoadDocumentLists"),
        // Note
        person("btnadd76", "dbnotereportedby", {}, "LoadNoteLists"),
        // Trip
        person("btnadd65", "dbtripdriver", {"DRIVER"}, "LoadTripLists"),
        partner("btnadd66", "dbtripfrom", {"TRIP"}, "LoadTripLists"),
        partner("btnadd67", "dbtripto", {"TRIP"}, "LoadTripLists"),
        // Travel Order
        partner("btnadd100", "dbtravelorderfrom", {"TRIP"}, "LoadTravelOrderLists"),
        partner("btnadd101", "dbtravelorderto", {"TRIP"}, "LoadTravelOrderLists"),
        person("btnadd104", "dbtravelordersigned", {}, "LoadTravelOrderLists"),
        person("btnadd105", "dbtravelorderdrivername", {"DRIVER"}, "LoadTravelOrderLists"),
        // Fleet
        person("btnadd110", "dbfleetbookedby", {"DRIVER"}, "LoadFleetLists"),
        person("btnadd111", "dbfleethandoverby", {"DRIVER"}, "LoadFleetLists", "btnadd110Click"),
        person("btnadd112", "dbfleetreceivedby", {"DRIVER"}, "LoadFleetLists", "btnadd110Click"),
        person("btnadd113", "dbfleetcomplaintby", {"DRIVER"}, "LoadFleetLists", "btnadd110Click"),
        person("btnadd114", "dbfleethandoverby1", {"DRIVER"}, "LoadFleetLists", "btnadd110Click"),
        person("btnadd115", "dbfleetreceivedby1", {"DRIVER"}, "LoadFleetLists", "btnadd110Click"),
        // Expense
        partner("btnadd59", "dbexpensepaidto", {}, "LoadExpenseLists"),
        person("btnadd60", "dbexpensedriver", {"DRIVER"}, "LoadExpenseLists"),
        // Accident
        person("btnadd71", "dbaccidentdriver", {"DRIVER"}, "LoadAccidentLists"),
        // Breakdown
        person("btnadd72", "dbbreakdowndriver", {"DRIVER"}, "LoadBreakdownLists"),
        // Income
        partner("btnadd70", "dbincomecustomer", {"CUSTOMER"}, "LoadIncomeLists"),
        // Service
        person("btnadd57", "dbservicetechnician", {"TECHNICIAN"}, "LoadServiceLists"),
        partner("btnadd58", "dbservicegarage", {"GARAGE"}, "LoadServiceLists"),
        // Work Order
        person("btnadd73", "dbworequestedby", {}, "LoadWorkOrderLists"),
        person("btnadd74", "dbwotechnician", {"TECHNICIAN"}, "LoadWorkOrderLists"),
        partner("btnadd75", "dbwovendor", {"GARAGE"}, "LoadWorkOrderLists"),
        // Part
        partner("btnadd63", "dbpartmanufacturer", {"MANUFACTURER"}, "LoadPartLists"),
        partner("btnadd64", "dbpartdealer", {"DEALER"}, "LoadPartLists"),
        // Purchase Order
        person("btnadd77", "dbpopurchaser", {"PURCHASER"}, "LoadPurchaseOrderLists"),
        partner("btnadd78", "dbposupplier", {"DEALER"}, "LoadPurchaseOrderLists"),
        // Movement: the site combo boxes offer sites, so their buttons add one.
        site("btnadd79", "dbtrnssitefrom", "LoadTransactionLists"),
        site("btnadd80", "dbtrnssiteto", "LoadTransactionLists"),
    };
}

} // namespace

// The returned span owns nothing; it points into the static vector below, which is const and so is
// never reallocated under it.
std::span<const QuickAddButton> quickAddButtons() {
    // Built on the first call and only once, even when several threads arrive together, as the
    // language guarantees for a local static. No other file's static initialization has to come
    // first.
    static const std::vector<QuickAddButton> buttons = makeButtons();
    return buttons;
}

// A linear search by the button's name. The result points into the shared table, so the caller
// must not delete it, and has to test it for null before use.
const QuickAddButton* findQuickAddButton(QStringView button) {
    for (const QuickAddButton& b : quickAddButtons()) {
        // The whole name must match, case included. A prefix test would not do: "btnadd" is itself
        // a button, and "btnadd1" begins "btnadd10" as well.
        if (QLatin1String(b.button) == button)
            return &b;
    }
    return nullptr;
}

// A shared handler name wins over the button's own: btnadd112 gives "btnadd110Click", while
// btnadd57, which has none, gives "btnadd57Click".
QString quickAddHandler(const QuickAddButton& button) {
    return button.sharedHandler ? QString::fromLatin1(button.sharedHandler)
                                : QString::fromLatin1(button.button) + QStringLiteral("Click");
}
