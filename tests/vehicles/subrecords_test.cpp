/*
 * Runs the five kinds of vehicle sub-records through one page class, mostly with the same steps
 * for each kind. The fixture builds a page per entry of subrecords::kinds(), and showVehicle plays
 * the Vehicle page: it moves the vehicle dataset, then opens each page for that vehicle. kindCases
 * supplies the table, the typed values and the expected SQL conditions to the tests that loop over
 * the kinds. Messages are queued before the click that raises them, and results are checked in the
 * database as well as in the page's dataset.
 */
#include "vehicles/subrecordpage.h"

#include "data/dataset.h"
#include "support/fakeshell.h"
#include "support/pagetest.h"

#include <QCheckBox>
#include <QPushButton>

#include <array>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Kind = subrecords::Kind;

// TRUCK-1 with one record of each kind (its warranty closed), VAN-2 with
// none, and the list values and person the combo boxes offer.
class SubRecordsTest : public PageTest {
protected:
    SubRecordsTest() {
        // "Road permit" is picked later as a licence type and "Engine" as a warranty type.
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('31', 'Road permit', 1), "
             "('36', 'Engine', 1)");
        exec("INSERT INTO PEOPLE (FULLNAME, ACTIVE, DRIVER) VALUES ('Ann', 1, 1)");
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('TRUCK-1', 1), ('VAN-2', 1)");
        // Sub-records point to their vehicle by its IDNAME text, not by a number, so VEHICLEID
        // holds 'TRUCK-1' in this and the following tables.
        exec("INSERT INTO INSURANCE (VEHICLEID, COMPANY, REFERENCE) VALUES ('TRUCK-1', 'Acme', "
             "'P-1')");
        exec("INSERT INTO LICENCE (VEHICLEID, NAME, ACTIVE) VALUES ('TRUCK-1', 'Permit', 1)");
        exec("INSERT INTO WARRANTY (VEHICLEID, NAME, CLOSED) VALUES ('TRUCK-1', 'Body', 1)");
        exec("INSERT INTO SPECIFICATION (VEHICLEID, DESCRIPTION, VALUE) VALUES ('TRUCK-1', "
             "'Seats', '3')");
        exec("INSERT INTO EMISSION (VEHICLEID, CERTNO) VALUES ('TRUCK-1', 'E-1')");
        // Opened after the inserts, so that the datasets find the rows.
        openProgram({"tblVehicle", "tblInsurance", "tblLicense", "tblWarranty", "tblSpecification",
                     "tblEmission"});
        // This is the vehicle of the Main page. The tests show a different one on the sub-record
        // pages to prove that the two are kept apart.
        working().vehicle = QStringLiteral("TRUCK-1");
        for (const subrecords::KindDef& def : subrecords::kinds())
            pages.push_back(std::make_unique<SubRecordPage>(*context, def.kind, shell));
    }

    // Searches by kind, so the order in which the pages were built does not matter. It returns a
    // reference and has no null to offer, hence the exception for a kind without a page.
    SubRecordPage& page(Kind kind) const {
        for (const auto& p : pages) {
            if (p->kind() == kind)
                return *p;
        }
        throw std::logic_error("no page");
    }
    // The verb is an index into the button names of the kind, so the constants below and the 4
    // used for Refresh depend on the order of that table.
    QPushButton* button(Kind kind, int verb) const {
        return page(kind).button(QString::fromLatin1(page(kind).kindDef().buttons[verb]));
    }
    void click(Kind kind, int verb) const { button(kind, verb)->click(); }
    // What the Vehicle page does when a vehicle is clicked in its grid.
    void showVehicle(const char* idName) {
        Dataset& vehicles = context->db.dataset(u"tblVehicle");
        // A failed ASSERT leaves only this function, not the calling test; the pages then keep the
        // vehicle they had.
        ASSERT_TRUE(vehicles.locate(u"IDNAME", Value(idName))) << idName;
        for (const auto& p : pages)
            p->openFor(QString::fromLatin1(idName));
    }
    // The Vehicle page shows no vehicle: its filter lets none through.
    void showNoVehicle() {
        // The filter rejects each row and stays on until clearFilter is called, so a test that
        // wants a vehicle afterwards has to clear it first.
        context->db.dataset(u"tblVehicle")
            .setFilter([](const Row&) { return false; }, QStringLiteral("none"));
        for (const auto& p : pages)
            p->openFor(QString());
    }
    QString count(const char* table, const QString& condition) {
        // Both arguments are filled in during one pass, so a percent sign inside the condition is
        // not taken for a place marker. The count comes back as text, which is why the tests
        // compare it with "1" and not with a number.
        return query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                         .arg(QString::fromLatin1(table), condition));
    }

    static constexpr int New = 0, Save = 1, Delete = 2;

    // Declared before the pages, which use it, so that it is destroyed after them.
    FakeShell shell;
    std::vector<std::unique_ptr<SubRecordPage>> pages;
};

// A field Save requires: its control, what a user types there, and the
// field as "Missing data!" names it.
struct RequiredField {
    const char* control;
    const char* typed;
    const char* caption;
};

// The last two members are SQL conditions that are joined with AND. A kind without lookups to test
// uses "1", which is true for every row.
struct KindCase {
    Kind kind;
    const char* table;
    std::vector<RequiredField> required; // in the order tested
    // May also name defaults that nobody typed, such as ACTIVE=1 for insurance or PASSED=0 for
    // emission.
    const char* stored;                  // the typed values as stored
    const char* emptyLookups;            // NULL after a save with empty combo boxes
};

const std::array<KindCase, 5>& kindCases() {
    // The order must follow the values of Kind, because WithoutAVehicleNothingIsStored uses the
    // kind as an index into this array.
    static const std::array<KindCase, 5> cases{{
        {Kind::Insurance,
         "INSURANCE",
         {{"dbvehicleinsurancecompany", "Mutual", "Company"},
          {"dbvehicleinsurancereference", "P-77", "Reference no./Policy no."}},
         "COMPANY='Mutual' AND REFERENCE='P-77' AND ACTIVE=1",
         "1"},
        {Kind::Licence,
         "LICENCE",
         {{"dblicensename", "Hazmat", "Name"}},
         "NAME='Hazmat'",
         "TYPE IS NULL AND RESPONSIBLE IS NULL"},
        {Kind::Warranty,
         "WARRANTY",
         {{"dbwarrantyname", "Gearbox", "Name"}},
         "NAME='Gearbox'",
         "TYPE IS NULL"},
        {Kind::DataSheet,
         "SPECIFICATION",
         {{"dbvehiclespecdescription", "Axles", "Description"},
          {"dbvehiclespecvalue", "2", "Value"}},
         "DESCRIPTION='Axles' AND VALUE='2'",
         "1"},
        {Kind::Emission,
         "EMISSION",
         {{"dbemissioncertno", "E-9", "Certification No."}},
         "CERTNO='E-9' AND ACTIVE=1 AND PASSED=0",
         "1"},
    }};
    return cases;
}

TEST_F(SubRecordsTest, SaveStoresTheRecordUnderTheVehicleOfThePage) {
    // The Main page shows TRUCK-1, the Vehicle page VAN-2.
    showVehicle("VAN-2");
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.table);
        SubRecordPage& sub = page(c.kind);
        // VAN-2 starts without records, so the counts of 1 further down can only come from this
        // save.
        EXPECT_EQ(sub.dataset().recordCount(), 0);
        click(c.kind, New);
        ASSERT_TRUE(sub.creating());
        EXPECT_FALSE(button(c.kind, Delete)->isEnabled());
        for (const RequiredField& f : c.required)
            typeText(sub, f.control, QString::fromLatin1(f.typed));
        click(c.kind, Save);
        EXPECT_FALSE(sub.creating());
        // An exact MODIFIEDON can be expected only because the time is fixed in the tests. For a
        // licence the condition ends in NAME='Hazmat' AND TYPE IS NULL AND RESPONSIBLE IS NULL:
        // combo boxes left empty are stored as NULL, not as empty text.
        EXPECT_EQ(count(c.table, QStringLiteral("VEHICLEID='VAN-2' AND CREATEDBY='admin' AND "
                                                "MODIFIEDON='2026-03-05 07:08:09' AND %1 AND %2")
                                     .arg(QString::fromLatin1(c.stored),
                                          QString::fromLatin1(c.emptyLookups))),
                  QStringLiteral("1"));
        EXPECT_EQ(sub.dataset().recordCount(), 1);
        EXPECT_TRUE(button(c.kind, New)->isEnabled());
        EXPECT_FALSE(button(c.kind, Save)->isEnabled());
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(SubRecordsTest, EachRequiredFieldIsTestedInOrder) {
    showVehicle("VAN-2");
    for (const KindCase& c : kindCases()) {
        // Each round leaves out one field and fills in the others. Insurance takes two rounds: the
        // first must name "Company", the second "Reference no./Policy no.".
        for (std::size_t missing = 0; missing < c.required.size(); ++missing) {
            SCOPED_TRACE(std::string(c.table) + " without " + c.required[missing].control);
            SubRecordPage& sub = page(c.kind);
            // A refused save keeps the record in creation, so New is clicked only in the first
            // round of a kind.
            if (!sub.creating())
                click(c.kind, New);
            // All fields are typed anew, the missing one as empty text, because the values of the
            // round before are still in the controls.
            for (std::size_t i = 0; i < c.required.size(); ++i)
                typeText(sub, c.required[i].control,
                         i == missing ? QString() : QString::fromLatin1(c.required[i].typed));
            dialogs.expectMessage(QStringLiteral("Error"),
                                  missingData({c.required[missing].caption}));
            click(c.kind, Save);
            EXPECT_EQ(dialogs.pending(), 0U);
            EXPECT_TRUE(sub.creating());
            EXPECT_EQ(count(c.table, QStringLiteral("VEHICLEID='VAN-2'")), QStringLiteral("0"));
        }
    }
}

// What New does for a kind while no vehicle is shown; whether it begins and whether it warns are
// separate questions.
struct NoVehicleCase {
    Kind kind;
    bool newBegins;
    const char* newWarning; // shown by New; nullptr: none
};

TEST_F(SubRecordsTest, WithoutAVehicleNothingIsStored) {
    // Insurance and DataSheet do not begin, Licence and Warranty begin without a warning, and
    // Emission warns but begins all the same.
    const NoVehicleCase cases[] = {
        {Kind::Insurance, false, nullptr},
        {Kind::Licence, true, nullptr},
        {Kind::Warranty, true, nullptr},
        {Kind::DataSheet, false, nullptr},
        {Kind::Emission, true,
         "Vehicle is not chosen! Record can not be saved without vehicle! Please chose one!"},
    };
    showNoVehicle();
    for (const NoVehicleCase& c : cases) {
        const KindCase& kc = kindCases()[static_cast<std::size_t>(c.kind)];
        SCOPED_TRACE(kc.table);
        SubRecordPage& sub = page(c.kind);
        if (c.newWarning)
            dialogs.expectMessage(QStringLiteral("Data Management"),
                                  QString::fromLatin1(c.newWarning));
        click(c.kind, New);
        EXPECT_EQ(dialogs.pending(), 0U);
        EXPECT_EQ(sub.creating(), c.newBegins);
        if (!c.newBegins)
            continue;
        // No stored record is listed without a vehicle, so the one row is the new, unsaved one.
        EXPECT_EQ(sub.dataset().recordCount(), 1);
        // The vehicle is tested before the required fields.
        dialogs.expectMessage(QStringLiteral("Data Management"),
                              QStringLiteral("Please select a vehicle!"));
        click(c.kind, Save);
        EXPECT_EQ(dialogs.pending(), 0U);
        EXPECT_TRUE(sub.creating());
        // The condition "1" counts the whole table, and the single row is the one the fixture gave
        // to TRUCK-1.
        EXPECT_EQ(count(kc.table, QStringLiteral("1")), QStringLiteral("1"));
    }
}

TEST_F(SubRecordsTest, DeleteAsksAndRemovesAlsoAClosedWarranty) {
    // The setting for closed records is on and the fixture's warranty is closed, yet it must go
    // like the records of the other kinds.
    context->session.ClosedFrozen = true;
    showVehicle("TRUCK-1");
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.table);
        SubRecordPage& sub = page(c.kind);
        ASSERT_EQ(sub.dataset().recordCount(), 1);
        // Delete works on the clicked row and is expected to be on after this click.
        clickGridRow(*sub.grid(), 0);
        ASSERT_TRUE(button(c.kind, Delete)->isEnabled());
        dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                              Dialogs::No);
        click(c.kind, Delete);
        EXPECT_EQ(count(c.table, QStringLiteral("VEHICLEID='TRUCK-1'")), QStringLiteral("1"));
        dialogs.expectMessage(QStringLiteral("Delete"), {}, Dialogs::Yes);
        // The row is not clicked again, so Delete has to stay on after the answer No.
        click(c.kind, Delete);
        EXPECT_EQ(count(c.table, QStringLiteral("VEHICLEID='TRUCK-1'")), QStringLiteral("0"));
        EXPECT_EQ(sub.dataset().recordCount(), 0);
    }
}

// ClosedFrozen does not reach warranties: typing into the closed record and saving it works as for
// an open one.
TEST_F(SubRecordsTest, AClosedWarrantyCanStillBeChanged) {
    context->session.ClosedFrozen = true;
    showVehicle("TRUCK-1");
    SubRecordPage& warranties = page(Kind::Warranty);
    clickGridRow(*warranties.grid(), 0);
    typeText(warranties, "dbwarrantyitem", QStringLiteral("Doors"));
    click(Kind::Warranty, Save);
    EXPECT_EQ(query(QStringLiteral("SELECT ITEM FROM WARRANTY WHERE NAME='Body'")),
              QStringLiteral("Doors"));
}

TEST_F(SubRecordsTest, ListsFollowTheVehicleAndRefreshKeepsIt) {
    showVehicle("TRUCK-1");
    for (const auto& p : pages)
        EXPECT_EQ(p->dataset().recordCount(), 1) << p->objectName().toStdString();
    showVehicle("VAN-2");
    for (const auto& p : pages)
        EXPECT_EQ(p->dataset().recordCount(), 0) << p->objectName().toStdString();

    showVehicle("TRUCK-1");
    // Refresh reads the list again; the position is kept here to show that this does not move the
    // shared vehicle dataset.
    const int truckRow = context->db.dataset(u"tblVehicle").recNo();
    // Both vehicles get a row. TRUCK-1 then has "Seats" and "Doors", which makes 2; a list that
    // lost its vehicle would show 3.
    exec("INSERT INTO SPECIFICATION (VEHICLEID, DESCRIPTION, VALUE) VALUES ('TRUCK-1', 'Doors', "
         "'2'), ('VAN-2', 'Doors', '4')");
    clickGridRow(*page(Kind::DataSheet).grid(), 0);
    click(Kind::DataSheet, 4); // Refresh
    EXPECT_EQ(context->db.dataset(u"tblVehicle").recNo(), truckRow);
    EXPECT_EQ(page(Kind::DataSheet).dataset().recordCount(), 2);
}

// The Main page's vehicle plays no part in an emission certificate.
TEST_F(SubRecordsTest, EmissionBelongsToTheVehicleOfThePageNotToTheMainPage) {
    // The Main page shows first another vehicle and then none; the certificate must go to TRUCK-1
    // both times, without a message.
    const char* const mainVehicles[] = {"VAN-2", ""};
    for (const char* mainVehicle : mainVehicles) {
        SCOPED_TRACE(mainVehicle);
        working().vehicle = QString::fromLatin1(mainVehicle);
        showVehicle("TRUCK-1");
        click(Kind::Emission, New);
        typeText(page(Kind::Emission), "dbemissioncertno", QStringLiteral("E-2"));
        click(Kind::Emission, Save);
        EXPECT_EQ(count("EMISSION", QStringLiteral("CERTNO='E-2' AND VEHICLEID='TRUCK-1'")),
                  QStringLiteral("1"));
        EXPECT_TRUE(dialogs.shown().empty());
        // Without this the second round would count 2 rows.
        exec("DELETE FROM EMISSION WHERE CERTNO='E-2'");
    }
    EXPECT_EQ(count("EMISSION", QStringLiteral("VEHICLEID='VAN-2'")), QStringLiteral("0"));
}

TEST_F(SubRecordsTest, PickedLookupsAreStoredAndTheBoxShowsOnlyActiveLicences) {
    // TRUCK-1 now has one active and one inactive licence, so the ticked box must bring the list
    // down to 1.
    exec("INSERT INTO LICENCE (VEHICLEID, NAME, ACTIVE) VALUES ('TRUCK-1', 'Old permit', 0)");
    showVehicle("TRUCK-1");
    SubRecordPage& licences = page(Kind::Licence);
    auto* onlyActive = licences.findChild<QCheckBox*>(QStringLiteral("onlyactivelicense"));
    ASSERT_NE(onlyActive, nullptr);
    onlyActive->setChecked(true);
    EXPECT_EQ(licences.dataset().recordCount(), 1);

    // New shows every licence again, so the new one is listed too.
    click(Kind::Licence, New);
    EXPECT_FALSE(onlyActive->isChecked());
    typeText(licences, "dblicensename", QStringLiteral("Crane"));
    pickValue(licences, "dblicensetype", QStringLiteral("Road permit"));
    pickValue(licences, "dblicenseresponsible", QStringLiteral("Ann"));
    click(Kind::Licence, Save);
    // The picked entries are stored as their text. If either were NULL, the joined text would be
    // NULL too.
    EXPECT_EQ(
        query(QStringLiteral("SELECT TYPE || '/' || RESPONSIBLE FROM LICENCE WHERE NAME='Crane'")),
        QStringLiteral("Road permit/Ann"));
    // "Permit", "Old permit" and "Crane": the inactive one is listed again because New cleared the
    // box.
    EXPECT_EQ(licences.dataset().recordCount(), 3);

    // Another vehicle shown with the box ticked: its active licences only.
    onlyActive->setChecked(true);
    // Inserted past the page; showVehicle reads the list again and the tick has to stay in force,
    // so 1 of the 2 rows is listed.
    exec("INSERT INTO LICENCE (VEHICLEID, NAME, ACTIVE) VALUES ('VAN-2', 'Van permit', 1), "
         "('VAN-2', 'Van old', 0)");
    showVehicle("VAN-2");
    ASSERT_EQ(licences.dataset().recordCount(), 1);
    EXPECT_EQ(licences.dataset().value(u"NAME").toString(), QStringLiteral("Van permit"));

    click(Kind::Warranty, New);
    typeText(page(Kind::Warranty), "dbwarrantyname", QStringLiteral("Paint"));
    pickValue(page(Kind::Warranty), "dbwarrantytype", QStringLiteral("Engine"));
    click(Kind::Warranty, Save);
    EXPECT_EQ(query(QStringLiteral("SELECT TYPE FROM WARRANTY WHERE NAME='Paint'")),
              QStringLiteral("Engine"));
}

// A selected policy hands its date, reference and amount to the payment of it.
TEST_F(SubRecordsTest, SelectingAPolicyPreparesItsPayment) {
    // There is no WHERE, so this must run before the second policy is inserted; "P-2" is meant to
    // have no date and no amount.
    exec("UPDATE INSURANCE SET INSDATE='2026-01-15', PAYMENT=120.5");
    exec("INSERT INTO INSURANCE (VEHICLEID, COMPANY, REFERENCE) VALUES ('TRUCK-1', 'Beta', "
         "'P-2')");
    showVehicle("TRUCK-1");
    std::vector<std::tuple<QDate, QString, QString>> prepared;
    QObject::connect(&page(Kind::Insurance), &SubRecordPage::insuranceSelected,
                     [&](const QDate& date, const QString& reference, const QString& payment) {
                         prepared.emplace_back(date, reference, payment);
                     });
    // Row 0 is "P-1" and row 1 is "P-2"; each click must send the signal exactly once.
    clickGridRow(*page(Kind::Insurance).grid(), 0);
    clickGridRow(*page(Kind::Insurance).grid(), 1);
    ASSERT_EQ(prepared.size(), 2U);
    EXPECT_EQ(prepared[0], std::make_tuple(QDate(2026, 1, 15), QStringLiteral("P-1"),
                                           onThisDesktop(QStringLiteral("120.5"))));
    // Missing values arrive as an invalid date and an empty text, not as today or zero, and they
    // do not keep those of "P-1".
    EXPECT_EQ(prepared[1], std::make_tuple(QDate(), QStringLiteral("P-2"), QString()));
}

// The button fills a whole policy from the settings and stores it with one click, without New,
// typing or Save.
TEST_F(SubRecordsTest, CompanyPolicyIsStoredAtOnceAndListed) {
    context->ini.set(keys::CompanyInsuranceCompany, QStringLiteral("Mutual"));
    context->ini.set(keys::CompanyInsurancePolicy, QStringLiteral("POL-9"));
    context->ini.set(keys::CompanyInsuranceAgent, QStringLiteral("Bea"));
    context->ini.set(keys::CompanyInsuranceAddress, QStringLiteral("Main St 1"));
    context->ini.set(keys::CompanyInsuranceCity, QStringLiteral("Springfield"));
    context->ini.set(keys::CompanyInsuranceLimit, QStringLiteral("1M"));
    showVehicle("VAN-2");
    page(Kind::Insurance).findChild<QPushButton*>(QStringLiteral("btnNewInsurance1"))->click();
    // The reference is put between asterisks, address and city are joined with " - ", and the date
    // is the fixed day of the tests. One NULL column would turn the whole text into NULL, so each
    // column is covered.
    EXPECT_EQ(
        query(QStringLiteral(
            "SELECT VEHICLEID || '|' || INSURER || '|' || COMPANY || '|' || REFERENCE || '|' "
            "|| INSDATE || '|' || NOTE || '|' || ACTIVE || '|' || ADDRESS || '|' || COVERAGE "
            "|| '|' || CREATEDBY || '|' || MODIFIEDON FROM INSURANCE WHERE COMPANY='Mutual'")),
        QStringLiteral("VAN-2|Bea|Mutual|*POL-9*|2026-03-05|automatically added from vehicle "
                       "insurance|1|Main St 1 - Springfield|1M|admin|2026-03-05 07:08:09"));
    EXPECT_EQ(page(Kind::Insurance).dataset().recordCount(), 1);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(SubRecordsTest, CompanyPolicyNeedsCompanyPolicyAndVehicle) {
    // Each round leaves one of the two settings empty. Nothing is stored then, and no message is
    // shown.
    const std::pair<const char*, const char*> emptySettings[] = {{"", "POL-9"}, {"Mutual", ""}};
    showVehicle("VAN-2");
    QPushButton* fromCompany =
        page(Kind::Insurance).findChild<QPushButton*>(QStringLiteral("btnNewInsurance1"));
    for (const auto& [company, policy] : emptySettings) {
        context->ini.set(keys::CompanyInsuranceCompany, QString::fromLatin1(company));
        context->ini.set(keys::CompanyInsurancePolicy, QString::fromLatin1(policy));
        fromCompany->click();
        EXPECT_EQ(count("INSURANCE", QStringLiteral("VEHICLEID='VAN-2'")), QStringLiteral("0"));
    }
    EXPECT_TRUE(dialogs.shown().empty());

    // Without a vehicle the database refuses the policy; the user is told
    // the vehicle it names does not exist.
    context->ini.set(keys::CompanyInsuranceCompany, QStringLiteral("Mutual"));
    // Both settings are filled now, so the missing vehicle is the only reason left for a refusal.
    context->ini.set(keys::CompanyInsurancePolicy, QStringLiteral("POL-9"));
    showNoVehicle();
    dialogs.expectMessage(QStringLiteral("Data Management"), {});
    fromCompany->click();
    EXPECT_EQ(dialogs.pending(), 0U);
    EXPECT_EQ(count("INSURANCE", QStringLiteral("COMPANY='Mutual'")), QStringLiteral("0"));

    // The policy is a saved record: it needs the save right.
    context->db.dataset(u"tblVehicle").clearFilter();
    showVehicle("VAN-2");
    // Settings and vehicle are complete at this point, so the missing save right alone stops the
    // policy.
    context->session.UserRights = QStringLiteral(",N,D,");
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to save!"));
    fromCompany->click();
    EXPECT_EQ(dialogs.pending(), 0U);
    EXPECT_EQ(count("INSURANCE", QStringLiteral("COMPANY='Mutual'")), QStringLiteral("0"));
}

} // namespace

namespace {

// Moving to another licence while the edited one is unsaved drops the edit
// with a warning.
TEST_F(SubRecordsTest, LeavingAnEditedRecordDropsItsChanges) {
    // Gives the test a second row to move to.
    exec("INSERT INTO LICENCE (VEHICLEID, NAME, ACTIVE) VALUES ('TRUCK-1', 'Second', 1)");
    context->session.StartupDone = true;
    showVehicle("TRUCK-1");
    SubRecordPage& licences = page(Kind::Licence);
    clickGridRow(*licences.grid(), 0);
    typeText(licences, "dblicensename", QStringLiteral("Renamed"));
    // Typing alone turns Save on, which shows that there is an unsaved change to lose.
    ASSERT_TRUE(button(Kind::Licence, Save)->isEnabled());
    dialogs.expectMessage(QStringLiteral("Database"), {});
    clickGridRow(*licences.grid(), 1);
    EXPECT_EQ(dialogs.pending(), 0U);
    // No change is left waiting, so a later save cannot write the dropped name after all.
    EXPECT_EQ(licences.dataset().changeCount(), 0);
    EXPECT_FALSE(button(Kind::Licence, Save)->isEnabled());
    EXPECT_EQ(count("LICENCE", QStringLiteral("NAME='Renamed'")), QStringLiteral("0"));
    // The row in memory has its old name back as well, not just the one in the database.
    EXPECT_EQ(licences.dataset().row(0).value(u"NAME").toString(), QStringLiteral("Permit"));
}

} // namespace

namespace {

// New on the emission tab leaves Delete as the clicked row had it; the other
// tabs switch it off.
TEST_F(SubRecordsTest, OnlyEmissionKeepsDeleteAtNew) {
    showVehicle("TRUCK-1");
    // Licence stands for the tabs that switch Delete off. The click on a row comes first because
    // only a button that was on can show whether New changed it.
    for (Kind kind : {Kind::Licence, Kind::Emission}) {
        clickGridRow(*page(kind).grid(), 0);
        ASSERT_TRUE(button(kind, Delete)->isEnabled());
        click(kind, New);
        EXPECT_EQ(button(kind, Delete)->isEnabled(), kind == Kind::Emission);
    }
}

} // namespace
