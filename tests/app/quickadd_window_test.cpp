// The "+" buttons beside the combo boxes, as a new user meets them: on a
// fresh database every list is empty, and the first vehicle and its first
// fill-up are saved with values added only through those buttons.
#include "app/moduletable.h"
#include "app/workarea.h"
#include "base/quickadd.h"
#include "support/qtprinters.h"
#include "support/vanfleet.h"
#include "support/windowtest.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/quickaddbutton.h"

#include <QCheckBox>
#include <QLayout>

namespace {

class QuickAddWindowTest : public WindowTest {
protected:
    // The user clicks a "+" button and types `value` into the dialog.
    void quickAdd(const char* button, const QString& value) {
        auto* b = named<QToolButton>(button);
        ASSERT_NE(b, nullptr) << button;
        EXPECT_FALSE(b->isHidden()) << button;
        dialogs.expectInput(value);
        b->click();
        settle();
        EXPECT_EQ(dialogs.pending(), 0u) << button;
    }
    bool offers(const char* combo, const QString& value) {
        auto* c = named<QComboBox>(combo);
        EXPECT_NE(c, nullptr) << combo;
        return c && c->findText(value) >= 0;
    }
    void beginRecord(const char* saveButton, const char* newButton) {
        if (!named<QPushButton>(saveButton)->isEnabled())
            named<QPushButton>(newButton)->click();
        settle();
        ASSERT_TRUE(named<QPushButton>(saveButton)->isEnabled());
    }
};

TEST_F(QuickAddWindowTest, FirstVehicleAndFillUpWithOnlyThePlusButtons) {
    start(QSize(1280, 768));
    login();
    const int lists = count("SELECT COUNT(*) FROM LIST");

    clickRibbon("mbtn30");
    beginRecord("btnSaveVehicle", "btnNewVehicle");
    type("dbvehiclename", QStringLiteral("VAN-1"));
    quickAdd("btnadd7", QStringLiteral("Diesel"));
    // Both fuel type combos of the page offer it; the record stays new and
    // the value is not picked for it.
    EXPECT_TRUE(offers("dbvehiclefueltype1", QStringLiteral("Diesel")));
    EXPECT_TRUE(offers("dbvehiclefueltype2", QStringLiteral("Diesel")));
    EXPECT_EQ(editText("dbvehiclefueltype1"), QString());
    EXPECT_EQ(editText("dbvehiclename"), QStringLiteral("VAN-1"));
    pick("dbvehiclefueltype1", QStringLiteral("Diesel"));
    if (!named<QCheckBox>("dbvehicleactive")->isChecked())
        named<QCheckBox>("dbvehicleactive")->click();
    named<QPushButton>("btnSaveVehicle")->click();
    settle();
    ASSERT_EQ(query(QStringLiteral("SELECT FUELTYPE1 FROM VEHICLE WHERE IDNAME='VAN-1'")),
              QStringLiteral("Diesel"));
    named<QPushButton>("btnHome1")->click();
    settle();

    auto* mainList = named<QTableView>("DBGrid8");
    ASSERT_EQ(mainList->model()->rowCount(), 1);
    const QModelIndex first = mainList->model()->index(0, 0);
    mainList->setCurrentIndex(first);
    emit mainList->clicked(first);
    settle();

    clickRibbon("mbtn31");
    ASSERT_EQ(page(), QStringLiteral("tab2"));
    beginRecord("btnSaveFuel", "btnNewFuel");
    type("dbfuelodometer", QStringLiteral("1200"));
    type("dbfuelquantity", QStringLiteral("40"));
    type("dbfuelcost", QStringLiteral("60"));
    // The fill-up's fuel types are the vehicle's own.
    pick("dbfueltype", QStringLiteral("Diesel"));
    quickAdd("btnadd", QStringLiteral("Shell"));
    quickAdd("btnadd56", QStringLiteral("V-Power"));
    EXPECT_EQ(editText("dbfuelodometer"), QStringLiteral("1200"));
    pick("dbfuelbrand", QStringLiteral("Shell"));
    pick("dbfuelproduct", QStringLiteral("V-Power"));
    // No online database is set: the save asks nothing about uploading.
    named<QPushButton>("btnSaveFuel")->click();
    settle();
    EXPECT_EQ(query(QStringLiteral("SELECT FUELTYPE || '|' || BRAND || '|' || PRODUCT || '|' || "
                                   "CAST(ODOMETER AS INTEGER) FROM FUEL WHERE VEHICLEID='VAN-1'")),
              QStringLiteral("Diesel|Shell|V-Power|1200"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LIST"), lists + 3);
}

// A value that stands in another list is refused in plain words naming that
// list and leaves no row; Cancel and an empty answer add nothing; a person comes
// with its flags and a message, and the page's driver combo offers it.
TEST_F(QuickAddWindowTest, RefusedCancelledAndPeopleButtons) {
    exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('44', 'Fleet', 1)");
    const int lists = count("SELECT COUNT(*) FROM LIST");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn30");
    beginRecord("btnSaveVehicle", "btnNewVehicle");
    type("dbvehiclename", QStringLiteral("VAN-1"));

    dialogs.expectInput(QStringLiteral("Fleet"));
    dialogs.expectMessage(QStringLiteral("Variable"), {}, Dialogs::Ok);
    named<QToolButton>("btnadd1")->click();
    settle();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(dialogs.shown().back().text.contains(QStringLiteral("\"Account\"")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LIST"), lists);
    EXPECT_FALSE(offers("dbvehicletype", QStringLiteral("Fleet")));

    dialogs.expectInput(std::nullopt);
    named<QToolButton>("btnadd1")->click();
    dialogs.expectInput(QString());
    named<QToolButton>("btnadd1")->click();
    settle();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LIST"), lists);

    dialogs.expectInput(QStringLiteral("Ann Driver"));
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("New entry has been successfully added!"));
    named<QToolButton>("btnadd31")->click();
    settle();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(query(QStringLiteral("SELECT DRIVER || ACTIVE || CREATEDBY FROM PEOPLE WHERE "
                                   "FULLNAME='Ann Driver'")),
              QStringLiteral("11admin"));
    EXPECT_TRUE(offers("dbvehicledriver", QStringLiteral("Ann Driver")));
    // The record being made is still being made.
    EXPECT_TRUE(named<QPushButton>("btnSaveVehicle")->isEnabled());
    EXPECT_EQ(editText("dbvehiclename"), QStringLiteral("VAN-1"));
}

// A value kept but not active is offered by no combo box, so "+" with it is
// refused saying so. The page where it is made active again is named to a
// user who may open that page and save there; any other user is told only
// that it is kept but not active. Nothing is written, and an active value
// keeps its message.
TEST_F(QuickAddWindowTest, AValueKeptButNotActiveIsToldWhereToMakeItActive) {
    exec(vanfleet::kVan);
    exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('9', 'Tolls', 0), ('9', 'Parking', 1);"
         "INSERT INTO PEOPLE (FULLNAME, ACTIVE, DRIVER) VALUES ('Kim', 0, 1);"
         "INSERT INTO PARTNER (NAME, ACTIVE) VALUES ('Fix It', 0)");
    addUser("clerk", ",32,", ",N,S,");           // the Expense page only
    addUser("keeper", ",10,11,13,32,", ",N,S,"); // and where values are kept
    addUser("viewer", ",10,11,13,32,", ",N,");   // there too, but may not save
    const QString tolls = QStringLiteral(
        "The value \"Tolls\" is already in the list \"Expense Type\", but it is not active, so "
        "the lists do not offer it.");
    const QString tollsThere =
        tolls +
        QStringLiteral(
            " To use it again, open the Variables page, choose the list \"Expense Type\", tick "
            "Active at the value and save; or give another value.");
    const QString tollsOnly =
        tolls.chopped(1) +
        QStringLiteral(
            ", and a value can be stored only once. Please give another value, or ask a user who "
            "may change the lists to make it active again.");
    const QString kim = QStringLiteral(
        "\"Kim\" is already stored, but it is not active, so the lists do not offer it");
    const QString kimOnly =
        kim +
        QStringLiteral(
            ", and a name can be stored only once. Please give another name, or ask a user who may "
            "change these records to make it active again.");
    const struct {
        const char* user;
        const char* button;
        const char* typed;
        const char* caption;
        QString told;
    } cases[] = {
        {"admin", "btnadd12", "Tolls", "Variable", tollsThere},
        {"admin", "btnadd12", "Parking", "Variable",
         QStringLiteral("The value \"Parking\" is already in the list \"Expense Type\", and a "
                        "value can stand in one list only. Please choose it in that list or give "
                        "another value.")},
        {"admin", "btnadd60", "Kim", "Data Management",
         kim + QStringLiteral(". To use it again, open the People page, select it in the list "
                              "there, tick Active and save; or give another name.")},
        {"clerk", "btnadd12", "Tolls", "Variable", tollsOnly},
        {"clerk", "btnadd60", "Kim", "Data Management", kimOnly},
        {"keeper", "btnadd12", "Tolls", "Variable", tollsThere},
        {"keeper", "btnadd59", "Fix It", "Data Management",
         QStringLiteral("\"Fix It\" is already stored, but it is not active, so the lists do "
                        "not offer it. To use it again, open the Partners page, select it in the "
                        "list there, tick Active and save; or give another name.")},
        {"viewer", "btnadd12", "Tolls", "Variable", tollsOnly},
        {"viewer", "btnadd60", "Kim", "Data Management", kimOnly},
    };
    const QString rows = QStringLiteral("SELECT (SELECT COUNT(*) FROM LIST) || '/' || (SELECT "
                                        "COUNT(*) FROM PEOPLE) || '/' || (SELECT COUNT(*) FROM "
                                        "PARTNER)");
    const QString before = query(rows);
    start(QSize(1280, 768));
    QString user;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.button + " " + c.typed);
        if (user != QLatin1String(c.user)) {
            if (!user.isEmpty()) {
                window->toolButton(QStringLiteral("btnLogout"))->click();
                settle();
            }
            user = QString::fromLatin1(c.user);
            login(user);
            clickRibbon("mbtn32");
            ASSERT_EQ(page(), QStringLiteral("tab10"));
        }
        dialogs.expectInput(QString::fromUtf8(c.typed));
        dialogs.expectMessage(QString::fromLatin1(c.caption), c.told);
        named<QToolButton>(c.button)->click();
        settle();
        EXPECT_EQ(dialogs.pending(), 0u);
        expectNoErrorReport();
        EXPECT_EQ(query(rows), before);
    }
}

// A user without the right to make records gets the rights message and no
// dialog asking for a value.
TEST_F(QuickAddWindowTest, ButtonsTestTheNewRight) {
    start(QSize(1280, 768));
    login();
    const int lists = count("SELECT COUNT(*) FROM LIST");
    clickRibbon("mbtn11");
    context->session.UserIsAdmin = false;
    context->session.UserRights = QStringLiteral(",S,D,");
    dialogs.expectMessage(context->texts.text("msg_12"), context->texts.text("msg_25"));
    named<QToolButton>("btnadd21")->click();
    settle();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LIST"), lists);

    context->session.UserRights = QStringLiteral(",N,");
    dialogs.expectInput(QStringLiteral("Carrier"));
    named<QToolButton>("btnadd21")->click();
    settle();
    EXPECT_EQ(query(QStringLiteral("SELECT TYPE FROM LIST WHERE VALUE='Carrier'")),
              QStringLiteral("10"));
    EXPECT_TRUE(offers("dbcontactothertype", QStringLiteral("Carrier")));
}

} // namespace

namespace {

// Every page carries the "+" button of each of its combo boxes that has one,
// on the combo box's line (in a button bar too).
TEST_F(QuickAddWindowTest, BuiltPagesCarryTheButtonsOfTheirCombos) {
    exec(vanfleet::kVan);
    ini().set(keys::FleetManagement, true);
    start(QSize(1280, 768));
    login();
    for (const SwitchMember& s : moduleTable().switches()) {
        if (QToolButton* ribbon = window->toolButton(QString::fromLatin1(s.button));
            ribbon && ribbon->isEnabled()) {
            ribbon->click();
            settle();
        }
    }
    QStringList placed;
    for (QuickAddToolButton* button : window->findChildren<QuickAddToolButton*>()) {
        const QuickAddButton& b = button->definition();
        EXPECT_FALSE(placed.contains(QLatin1String(b.button))) << b.button << " twice";
        placed << QString::fromLatin1(b.button);
        auto* combo = named<LookupCombo>(b.combo);
        ASSERT_NE(combo, nullptr) << b.button << " beside " << b.combo;
        EXPECT_EQ(button->parentWidget(), combo->parentWidget()) << b.button;
        EXPECT_EQ(button->size(), QSize(25, 25));
        button->parentWidget()->layout()->activate();
        EXPECT_EQ(button->x() < combo->x(), b.leftOfCombo) << b.button;
        // What the button adds, its combo box offers: the new value shows
        // beside it. The Fleet page's boxes offer everyone and add drivers.
        ASSERT_TRUE(combo->offer().has_value()) << b.combo;
        const listloaders::Source offered = combo->offer()->source;
        EXPECT_EQ(offered.kind, b.adds.kind) << b.button;
        EXPECT_EQ(offered.listType, b.adds.listType) << b.button;
        if (!QLatin1String(b.combo).startsWith(QLatin1String("dbfleet"))) {
            EXPECT_EQ(offered.roles, b.adds.roles) << b.button;
        }
    }
    const QStringList expected = {
        // Vehicle, with its payment, accessory, picture, licence and warranty pages
        "btnadd1", "btnadd2", "btnadd3", "btnadd4", "btnadd5", "btnadd88", "btnadd6", "btnadd7",
        "btnadd8", "btnadd9", "btnadd10", "btnadd25", "btnadd26", "btnadd11", "btnadd27",
        "btnadd36", "btnadd37", "btnadd42", "btnadd31", "btnadd51", "btnadd53",
        // Fuel
        "btnadd", "btnadd56", "btnadd44", "btnadd45", "btnadd52", "btnadd93", "btnadd54",
        "btnadd55",
        // People with trainings and penalties, Partner
        "btnadd14", "btnadd15", "btnadd87", "btnadd38", "btnadd39", "btnadd40", "btnadd41",
        "btnadd43", "btnadd62", "btnadd21",
        // Trip, its income type in the button bar
        "btnadd49"};
    for (const QString& name : expected)
        EXPECT_TRUE(placed.contains(name)) << name.toStdString();
}

} // namespace
