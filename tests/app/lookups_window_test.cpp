// The lookup combo boxes as the user meets them: each page opened from the
// ribbon, each tab holding a combo box shown, and every box offers the
// active rows its kind of value has (a list, the drivers, the dealers ...),
// no inactive one and none of another kind.
#include "support/qtprinters.h"
#include "support/vanfleet.h"
#include "support/windowtest.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/quickaddbutton.h"

#include <QTabWidget>

#include <set>
#include <vector>

namespace {

QStringList items(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

// "L<n>", the one value written into list n; lists 1 and 4 hold the van's
// type and fuel first.
QStringList l(int n) {
    if (n == 1)
        return items({"Van", "L1"});
    if (n == 4)
        return items({"Diesel", "L4"});
    return {QStringLiteral("L%1").arg(n)};
}

class LookupsWindowTest : public WindowTest {
protected:
    // VAN-1 with its type, fuel and person (no role); one value in every
    // list but the depreciation models; people and partners with several
    // roles, inactive ones among them; sites; an open and a closed trip.
    void writeRows() {
        exec(vanfleet::kVan);
        QByteArray lists = "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ";
        for (int n = 1; n <= 49; ++n)
            if (n != 29)
                lists += QStringLiteral("('%1', 'L%1', 1), ").arg(n).toLatin1();
        lists += "('1', 'Old bus', 0), ('27', 'shelf a', 1), ('48', 'zinc', 1), "
                 "('48', 'Antifreeze', 1), ('44', 'Closed account', NULL)";
        exec(lists.constData());
        exec("INSERT INTO PEOPLE (FULLNAME, DRIVER, TECHNICIAN, EMPLOYEE, PURCHASER, ACTIVE) "
             "VALUES ('Zoe Driver', 1, 1, 0, 0, 1), ('Bea Buyer', 0, 0, 1, 1, 1), "
             "('Carl Clerk', 0, 0, 1, 0, 1), ('Ivan Gone', 1, 1, 1, 1, 0)");
        exec("INSERT INTO PARTNER (NAME, DEALER, GARAGE, MANUFACTURER, CUSTOMER, PETROLSTATION, "
             "TRIP, ACTIVE) VALUES ('O''Brien''s Garage', 1, 1, 0, 0, 0, 0, 1), "
             "('Shell Depot', 0, 0, 0, 0, 1, 1, 1), ('Acme Tires', 1, 0, 1, 0, 0, 0, 1), "
             "('Hub Customer', NULL, NULL, NULL, 1, NULL, 1, 1), "
             "('Old Dealer', 1, 1, 1, 1, 1, 1, 0)");
        exec("INSERT INTO SITE (NAME, ACTIVE) VALUES ('North', 1), ('South', 1), "
             "('Closed yard', 0)");
        exec("INSERT INTO TRIP (VEHICLEID, TRIPID, NAME, DATEFROM, CLOSED) VALUES "
             "('VAN-1', 'T1', 'Lyon run', '2026-03-05', 0), "
             "('VAN-1', 'T2', 'Done', '2026-03-01', 1)");
    }

    // The user brings the combo box into view: every tab it lies on is
    // clicked, the outermost first.
    void reveal(QWidget* combo) {
        std::vector<std::pair<QTabWidget*, QWidget*>> tabs;
        for (QWidget* w = combo; w && w != window->workarea; w = w->parentWidget())
            if (auto* t = qobject_cast<QTabWidget*>(
                    w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
                t && t->indexOf(w) >= 0)
                tabs.emplace_back(t, w);
        for (auto it = tabs.rbegin(); it != tabs.rend(); ++it) {
            it->first->setCurrentWidget(it->second);
            settle();
        }
    }

    // The user opens the page: its ribbon button, or the button on the page
    // shown (the old tire page's switch stands on the Tires page).
    void open(const char* button) {
        if (QToolButton* ribbon = window->toolButton(QString::fromLatin1(button))) {
            ribbon->click();
        } else {
            auto* onPage = named<QAbstractButton>(button);
            ASSERT_NE(onPage, nullptr) << button;
            onPage->click();
        }
        settle();
    }

    struct Lookup {
        const char* combo;
        QStringList offered;
        // Clicked once the box is in view: a page whose list is empty fills
        // its boxes at New.
        const char* first = nullptr;
    };
    struct Page {
        const char* open; // the ribbon button; the old tire page's switch is on the Tires page
        std::vector<Lookup> lookups;
    };
};

TEST_F(LookupsWindowTest, EveryComboBoxOffersTheActiveRowsOfItsKind) {
    writeRows();
    ini().set(keys::FleetManagement, true);
    const QStringList everyone = items({"Ann Driver", "Zoe Driver", "Bea Buyer", "Carl Clerk"});
    const QStringList drivers = items({"Zoe Driver"});
    const QStringList technicians = items({"Zoe Driver"});
    const QStringList partners =
        items({"O'Brien's Garage", "Shell Depot", "Acme Tires", "Hub Customer"});
    const QStringList dealers = items({"O'Brien's Garage", "Acme Tires"});
    const QStringList garages = items({"O'Brien's Garage"});
    const QStringList makers = items({"Acme Tires"});
    const QStringList tripPartners = items({"Shell Depot", "Hub Customer"});
    const QStringList sites = items({"North", "South"});
    const QStringList vehicles = items({"VAN-1"});
    const std::vector<Page> pages = {
        {"mbtn30",
         {{"dbvehicletype", l(1)},
          {"dbvehiclestatus", l(3)},
          {"dbvehiclecategory", l(2)},
          {"dbvehiclefueltype1", l(4)},
          {"dbvehiclefueltype2", l(4)},
          {"dbvehiclequantityunit1", l(19)},
          {"dbvehiclequantityunit2", l(19)},
          {"dbvehicledistanceunit", l(18)},
          {"dbvehicledriver", drivers},
          {"dbvehiclelocation", l(21)},
          {"dbvehiclegroup", l(13)},
          {"dbvehiclemeasure1", l(24)},
          {"dbvehiclemeasure2", l(24)},
          {"dbvehiclesite", sites},
          {"dbvehicleaccount", l(44)},
          {"vehiclepaymentpaidto", dealers},
          {"vehiclepaymenttype", l(9)},
          {"dbaccessorylist", l(25)},
          {"dbpicturetype", l(30), "btnNewPicture"},
          {"dblicensetype", l(31), "btnNewLicense"},
          {"dblicenseresponsible", items({"Zoe Driver", "Bea Buyer", "Carl Clerk"})},
          {"dbwarrantytype", l(36), "btnNewWarranty"}}},
        {"mbtn31",
         {{"dbfueldriver", drivers},
          {"dbfueltype", items({"Diesel"})},
          {"dbfuelbrand", l(17)},
          {"dbfueldealer", items({"Shell Depot"})},
          {"dbfuelproduct", l(20)},
          {"dbfueldrivingstyle", l(37)},
          {"dbfueltiretype", l(38)},
          {"dbfuelstate", l(43)},
          {"dbfuelaccount", l(44)}}},
        {"mbtn34",
         {{"dbtripdriver", drivers},
          {"dbtripfrom", tripPartners},
          {"dbtripto", tripPartners},
          {"dbtriptype", l(11)},
          {"dbtripdeliverystatus", l(40)},
          {"dbtrippaymentstatus", l(41)},
          {"cbIncomeType", l(23)},
          {"dbtripaccount", l(44)}}},
        {"btnTravelOrder",
         {{"dbtravelorderfrom", tripPartners},
          {"dbtravelorderto", tripPartners},
          {"dbtravelordervtype", l(1)},
          {"dbtravelorderftype", l(4)},
          {"dbtravelordersigned", everyone},
          {"dbtravelorderdrivername", drivers}}},
        {"btnFleet",
         {{"dbfleetbookedby", everyone},
          {"dbfleethandoverby", everyone},
          {"dbfleetreceivedby", everyone},
          {"dbfleethandoverby1", everyone},
          {"dbfleetreceivedby1", everyone},
          {"dbfleetcomplaintby", everyone}}},
        // The type filter in alphabetical order.
        {"btnConsumptions",
         {{"consumptionfilter", items({"Antifreeze", "L48", "zinc"})},
          {"dbconsumptionequipment", l(49)}}},
        {"mbtn47", {{"dbsitetype", l(39)}}},
        {"mbtn48", {{"dbtrnstype", l(42)}, {"dbtrnssitefrom", sites}, {"dbtrnssiteto", sites}}},
        {"mbtn33",
         {{"dbtiresmanufacturer", makers},
          {"dbtiresmodel", l(15)},
          {"dbtirestype", l(38)},
          {"dbtiresdealer", dealers},
          {"dbtiresaccount", l(44)},
          {"tiremounttechnician", technicians},
          {"tiredismounttechnician", technicians},
          {"tiremountgarage", garages},
          {"tiredismountgarage", garages}}},
        {"btnOldTireModule",
         {{"dbtireaction", l(12)},
          {"dbtirevendor", dealers},
          {"dbtiremanufacturer", makers},
          {"dbtiremodel", l(15)},
          {"dbtirelocation", l(16)},
          {"dbtirestatus", l(22)},
          {"dbaddcostpaidto", partners},
          {"dbaddcosttype", l(9)},
          // The trip's date as the desktop writes it.
          {"dbtiretripid",
           {QStringLiteral("T1-Lyon run-") + ::shownDate(2026, 3, 5, systemFormatSettings())}}}},
        {"mbtn10",
         {{"dbpeopledepartment", l(5)},
          {"dbpeoplepartner", partners},
          {"dbpeoplegroup", l(13)},
          {"dbpeoplesite", sites},
          {"dbpeopleaccount", l(44)},
          {"dbtrainingtype", l(32)},
          {"dbtrainingstatus", l(33)},
          {"dbtrainingresult", l(34)},
          {"dbtrainingvehgroup", l(13)},
          {"dbpenaltytype", l(35)},
          {"dbpenaltyvehicle", vehicles}}},
        {"mbtn11", {{"dbcontactothertype", l(10)}, {"dbcontactsite", sites}}},
        {"mbtn12",
         {{"dbdocumenttype", l(7)},
          {"dbdocumentvehicle", vehicles},
          {"dbdocumentperson", items({"Bea Buyer", "Carl Clerk"})}}},
        // Reported by: everyone, in alphabetical order.
        {"mbtn44",
         {{"dbnotereportedby", items({"Ann Driver", "Bea Buyer", "Carl Clerk", "Zoe Driver"})}}},
        {"mbtn32",
         {{"dbexpensetype", l(9)},
          {"dbexpensedriver", drivers},
          {"dbexpensepaidto", partners},
          {"dbexpenseaccount", l(44)}}},
        {"mbtn35",
         {{"dbincometype", l(23)},
          {"dbincomecustomer", items({"Hub Customer"})},
          {"dbincomeaccount", l(44)}}},
        {"mbtn36",
         {{"dbaccidentdriver", drivers}, {"dbaccidenttype", l(6)}, {"dbaccidentaccount", l(44)}}},
        {"mbtn37",
         {{"dbbreakdowntype", l(8)},
          {"dbbreakdowndriver", drivers},
          {"dbbreakdownaccount", l(44)}}},
        {"mbtn38",
         {{"dbservicetechnician", technicians},
          {"dbservicegarage", garages},
          {"dbserviceaccount", l(44)},
          {"dbservicesymptom", l(46)},
          {"dbservicecause", l(47)}}},
        {"mbtn19", {{"dbserviceitemcategory", l(28)}, {"dbserviceitemgroup", l(45)}}},
        {"mbtn41",
         {{"dbworequestedby", everyone},
          {"dbwotechnician", technicians},
          {"dbwovendor", garages},
          {"dbwoaccount", l(44)}}},
        {"mbtn16",
         {{"dbpartmeasure", l(14)},
          {"dbpartmanufacturer", makers},
          {"dbpartdealer", dealers},
          {"dbpartvehicle", vehicles},
          {"dbpartsite", sites}}},
        // Locations in alphabetical order.
        {"mbtn18", {{"dbpartlocation", items({"L27", "shelf a"})}}},
        {"mbtn17",
         {{"dbpopurchaser", items({"Bea Buyer"})},
          {"dbposupplier", dealers},
          {"dbpostatus", l(26)},
          {"dbposite", sites},
          {"dbpoaccount", l(44)}}},
    };

    start(QSize(1280, 768));
    login();
    ASSERT_EQ(window->pnlToolbar->vehicle->text(), QStringLiteral("VAN-1"));
    std::set<QString> checked;
    for (const Page& p : pages) {
        SCOPED_TRACE(p.open);
        open(p.open);
        for (const Lookup& lookup : p.lookups) {
            auto* combo = named<LookupCombo>(lookup.combo);
            ASSERT_NE(combo, nullptr) << lookup.combo;
            reveal(combo);
            if (lookup.first) {
                click(lookup.first);
                settle();
            }
            EXPECT_EQ(combo->offered(), lookup.offered) << lookup.combo;
            checked.insert(QString::fromLatin1(lookup.combo));
        }
    }
    // Every combo box the window holds that offers rows has been looked at.
    for (LookupCombo* combo : window->findChildren<LookupCombo*>()) {
        if (combo->offer()) {
            EXPECT_TRUE(checked.count(combo->objectName())) << combo->objectName().toStdString();
        }
    }

    // Each "+" beside a box adds a row of what the box offers, and the box
    // offers it at once (the Fleet page's boxes offer everyone and add a
    // driver). Done after every box was looked at: the new rows are offered
    // on other pages too.
    int added = 0;
    for (const Page& p : pages) {
        SCOPED_TRACE(p.open);
        open(p.open);
        for (const Lookup& lookup : p.lookups) {
            auto* combo = named<LookupCombo>(lookup.combo);
            ASSERT_NE(combo, nullptr) << lookup.combo;
            const auto pluses = combo->parentWidget()->findChildren<QuickAddToolButton*>(
                Qt::FindDirectChildrenOnly);
            for (QuickAddToolButton* plus : pluses) {
                reveal(combo);
                const QString value = QStringLiteral("Added by ") + plus->objectName();
                dialogs.expectInput(value);
                if (plus->definition().adds.kind != listloaders::SourceKind::List)
                    dialogs.expectMessage(QStringLiteral("Data Management"),
                                          QStringLiteral("New entry has been successfully added!"));
                plus->click();
                settle();
                EXPECT_EQ(dialogs.pending(), 0u) << plus->objectName().toStdString();
                EXPECT_TRUE(combo->offered().contains(value)) << plus->objectName().toStdString();
                ++added;
            }
        }
    }
    EXPECT_EQ(added, count("SELECT (SELECT COUNT(*) FROM LIST WHERE VALUE LIKE 'Added by %') + "
                           "(SELECT COUNT(*) FROM PEOPLE WHERE FULLNAME LIKE 'Added by %') + "
                           "(SELECT COUNT(*) FROM PARTNER WHERE NAME LIKE 'Added by %') + "
                           "(SELECT COUNT(*) FROM SITE WHERE NAME LIKE 'Added by %')"));
    EXPECT_EQ(added, 115);
}

} // namespace
