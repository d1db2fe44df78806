/*
 * Drives the parts page as a user would, through its buttons, fields and grids, and then checks
 * both what the page shows and what the database holds. Each test may add rows first, then calls
 * open(), which connects the datasets and builds the page. Dialogs are scripted: a test queues the
 * answers and messages it expects before the click that raises them, and pending() at 0 afterwards
 * shows that all of them were used. The tests cover saving and pricing a part, its picture,
 * putting it into stock, and its place in kits, where a part's kit item flag decides whether it
 * may be stocked alone.
 */
#include "parts/partpage.h"

#include "base/appcontext.h"
#include "base/settingskeys.h"
#include "core/numberformat.h"
#include "data/dataset.h"
#include "parts/partkitlists.h"
#include "support/delegatingdialogs.h"
#include "support/fakeshell.h"
#include "support/pagetest.h"
#include "ui/widgets/picturefield.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// The scripted dialogs, keeping the text each input box offered first.
class OfferedInputs final : public DelegatingDialogs {
public:
    using DelegatingDialogs::DelegatingDialogs;

    // The value is noted before the call is passed on, so the list holds what the page proposed
    // and not the scripted answer that comes back.
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& value) override {
        offered.push_back(value);
        return DelegatingDialogs::input(caption, prompt, value);
    }

    QStringList offered;
};

// Two sites, a vehicle, parts A-1 (in stock at both sites, minimum order 10),
// B-2 (a kit item), C-3 (an inactive kit item), a fluid and the kits K-1 and
// K-2 (K-1 holds B-2).
class PartPageTest : public PageTest {
protected:
    // A-1 has 3 + 2.5 = 5.5 in stock in two batches, which is why later tests count from 2
    // batches. C-3 is flagged as a kit item though no kit row names it, so it breaks both stocking
    // rules at once.
    PartPageTest() {
        exec("INSERT INTO SITE (NAME, ACTIVE) VALUES ('North', 1), ('South', 1);"
             "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
             "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('14', 'pcs', 1);"
             "INSERT INTO PART (ID, PARTNUMBER, NAME, ACTIVE, UNITPRICE, MINORDERQTY, SITE, "
             "USEUP, PARTKIT, PARTKITITEM, FLUID) VALUES "
             "(1, 'A-1', 'Filter', 1, 12.5, 10, 'North', '*', 0, 0, 0),"
             "(2, 'B-2', 'Gasket', 1, 2, NULL, NULL, '*', 0, 1, 0),"
             "(3, 'C-3', 'Old clamp', 0, 1, NULL, NULL, '*', 0, 1, 0),"
             "(4, 'F-4', 'Diesel', 1, 1.5, NULL, NULL, '*', 0, 0, 1),"
             "(5, 'K-1', 'Service kit', 1, 40, NULL, NULL, '*', 1, 0, 0),"
             "(6, 'K-2', 'Brake kit', 1, 60, NULL, NULL, '*', 1, 0, 0);"
             "UPDATE PART SET FUEL=1 WHERE ID=4;"
             "INSERT INTO PARTKITITEM (PARTKIT, PARTNUMBER, PARTNAME, QUANTITY) VALUES "
             "('K-1', 'B-2', 'Gasket', 2);"
             "INSERT INTO PARTINVENTORY (PARTNUMBER, INSTOCK, SITE) VALUES ('A-1', 3, 'North'), "
             "('A-1', 2.5, 'South')");
        // A part that is not global is saved only while the Main page has a vehicle.
        working().vehicle = QStringLiteral("VAN-1");
    }

    // The order matters: the datasets are added before the connection is made, and they are open
    // before the page is built on them. Rows a test wants to see in the lists are inserted before
    // this call, or the dataset has to be refreshed afterwards. Working values set earlier enter
    // the session here.
    void open() {
        context = std::make_unique<AppContext>(
            Platform{offering, opener, restarter, clock, folder.path()});
        context->session.StatusUser = QStringLiteral("admin");
        addPageDatasets(context->db);
        context->db.connect(dbPath());
        context->db.open(
            {"tblPart", "tblPartKit", "tblPartKitItem", "tblPartInventory", "tblMovement"});
        context->session.working = workingBeforeOpening();
        page = std::make_unique<PartPage>(*context, shell);
    }

    QPushButton* button(const char* name) const { return page->button(QString::fromLatin1(name)); }
    QCheckBox* box(const char* name) const {
        return page->findChild<QCheckBox*>(QString::fromLatin1(name));
    }
    QWidget* control(const char* name) const {
        return page->findChild<QWidget*>(QString::fromLatin1(name));
    }
    // Reading through FieldBinder lets one helper serve edits and combo boxes alike.
    QString text(const char* name) const { return FieldBinder::controlText(control(name)); }
    QString label(const char* name) const {
        return page->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    void type(const char* name, const QString& value) { typeText(*page, name, value); }
    void pick(const char* name, const QString& value) { pickValue(*page, name, value); }
    // A user's click on a check box (the change reaches the page).
    void tick(const char* name) { box(name)->click(); }
    // The record number in the dataset is used as the row number in the grid, which holds as long
    // as the grid shows the records in dataset order. The helper returns void because FAIL can
    // only be used in such a function; FAIL ends the helper, not the calling test.
    void select(const char* partNumber) {
        const Dataset& ds = context->db.dataset(u"tblPart");
        for (int r = 0; r < ds.recordCount(); ++r) {
            if (ds.row(r).value(u"PARTNUMBER").toString() == QLatin1String(partNumber))
                return clickGridRow(*page->grid(), r);
        }
        FAIL() << "no part " << partNumber;
    }
    // Kits are chosen by row: with the fixture's data row 0 is K-1 and row 1 is K-2.
    void selectKit(int row) { clickGridRow(*page->kits()->kitGrid(), row); }
    QString batches() { return query(QStringLiteral("SELECT COUNT(*) FROM PARTINVENTORY")); }

    OfferedInputs offering{dialogs};
    FakeShell shell;
    // Declared after the dialogs and the shell, so it is destroyed before them, and the page never
    // outlives the objects it was given.
    std::unique_ptr<PartPage> page;
};

// The counter in SETTINGS holds the last number used: 41 gives 42, padded to six digits as
// PRT_000042, and 42 is what the table holds after the save.
TEST_F(PartPageTest, NewTakesTheNextPartNumberAndTheSite) {
    exec("UPDATE SETTINGS SET VALUE='41' WHERE PARAMETER='RECORDID'");
    working().site = QStringLiteral("North");
    open();
    button("btnNewPart")->click();
    ASSERT_TRUE(page->creating());
    EXPECT_EQ(text("dbpartnumber"), QStringLiteral("PRT_000042"));
    // The new part is not stored yet, so there is nothing a batch could belong to.
    EXPECT_FALSE(button("btnPutPart")->isEnabled());
    type("dbpartname", QStringLiteral("Wiper"));
    type("dbpartunitprice", QStringLiteral("7"));
    tick("dbpartglobal");
    button("btnSavePart")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '|' || SITE || '|' || USEUP || '|' || "
                                   "IFNULL(VEHICLEID, '<null>') || '|' || CREATEDBY FROM PART "
                                   "WHERE PARTNUMBER='PRT_000042'")),
              QStringLiteral("Wiper|North|*|<null>|admin"));
    EXPECT_EQ(query(QStringLiteral("SELECT VALUE FROM SETTINGS WHERE PARAMETER='RECORDID'")),
              QStringLiteral("42"));
}

// The vehicle box decides the stored scope unless Global is ticked. The Main page's vehicle is
// never stored in its place: with VAN-1 there and an empty box, the part is saved for every
// vehicle. It only decides whether a part that is not global can be saved at all.
TEST_F(PartPageTest, SaveStoresWhereThePartMayBeUsed) {
    const struct {
        const char* mainVehicle; // the Main page's vehicle
        const char* picked;      // the part's vehicle box
        bool global;
        const char* stored; // VEHICLEID | USEUP; nullptr: refused (msg_116)
    } cases[] = {
        {"", "", false, nullptr},
        {"", "", true, "<null>|*"},
        {"VAN-1", "", false, "<null>|*"},
        {"VAN-1", "VAN-1", false, "VAN-1|VAN-1"},
        {"VAN-1", "VAN-1", true, "<null>|*"}, // ticking Global empties the vehicle box
    };
    open();
    int n = 0;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("Part %1").arg(++n);
        // Changed while the page is open, so the page has to read the current vehicle for each
        // part and not one kept from when it was built.
        working().vehicle = QString::fromLatin1(c.mainVehicle);
        button("btnNewPart")->click();
        type("dbpartname", name);
        type("dbpartunitprice", QStringLiteral("1"));
        if (*c.picked)
            pick("dbpartvehicle", QString::fromLatin1(c.picked));
        if (c.global) {
            tick("dbpartglobal");
            EXPECT_FALSE(control("dbpartvehicle")->isEnabled());
            EXPECT_EQ(text("dbpartvehicle"), QString());
        }
        if (!c.stored)
            dialogs.expectMessage(
                QStringLiteral("Error"),
                QStringLiteral("Vehicle not found, but part is marked as vehicle specific! Please "
                               "revise and create a vehicle or mark this part as global!"));
        button("btnSavePart")->click();
        EXPECT_EQ(dialogs.pending(), 0u) << n;
        const QString stored =
            query(QStringLiteral("SELECT IFNULL(VEHICLEID, '<null>') || '|' || USEUP FROM PART "
                                 "WHERE NAME='%1'")
                      .arg(name));
        EXPECT_EQ(stored, c.stored ? QString::fromLatin1(c.stored) : QStringLiteral("<none>")) << n;
        // After a refusal the page is still creating the part, so the edit is cancelled before the
        // next round presses New.
        if (!c.stored)
            button("btnCancelPart")->click();
    }
}

// The first button turns net 100 and 27 percent into a tax of 27; the second gives 100 + 27 - 5 +
// 10 = 132. With the discount emptied the same button gives 137, and the save stores that discount
// as NULL, not as 0.
TEST_F(PartPageTest, TheEqualsButtonsWorkOutTaxAndUnitPrice) {
    open();
    select("A-1");
    type("dbpartunitprice2", QStringLiteral("100"));
    type("dbpartunitprice4", QStringLiteral("27"));
    button("btncalcpartcost1")->click();
    EXPECT_EQ(text("dbpartunitprice3"), QStringLiteral("27"));
    EXPECT_TRUE(button("btnSavePart")->isEnabled());
    type("dbpartunitprice5", QStringLiteral("5"));
    type("dbpartunitprice6", QStringLiteral("10"));
    button("btncalcpartcost2")->click();
    EXPECT_EQ(text("dbpartunitprice"), QStringLiteral("132"));
    type("dbpartunitprice5", QString());
    button("btncalcpartcost2")->click();
    EXPECT_EQ(text("dbpartunitprice"), QStringLiteral("137"));
    button("btnSavePart")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT NET || '|' || TAX || '|' || IFNULL(DISCOUNT, '<null>') "
                                   "|| '|' || UNITPRICE FROM PART WHERE ID=1")),
              QStringLiteral("100.0|27.0|<null>|137.0"));

    // A text that is no number stops the calculation; the texts stay.
    select("A-1");
    type("dbpartunitprice2", QStringLiteral("ten"));
    dialogs.expectMessage(
        QStringLiteral("User input"),
        onThisDesktop(QStringLiteral(
            R"(Incorrect value in "Net Part Price": "ten"! Please use this format: 1234.5)")));
    // The second button also reads the net price, so a bad text there stops it before it writes,
    // and the unit price keeps its 137.
    button("btncalcpartcost2")->click();
    EXPECT_EQ(text("dbpartunitprice"), QStringLiteral("137"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(PartPageTest, SelectingAPartShowsItsStockOrdersAndBoxStates) {
    exec("INSERT INTO POITEMS (PARTNUMBER, OPENORDER) VALUES ('B-2', 4)");
    open();
    // Before a part is selected the labels show n/a, which keeps "no part" apart from a part whose
    // stock is 0.
    EXPECT_EQ(label("lbpartinstock"), QStringLiteral("n/a"));
    EXPECT_EQ(label("lnpartopenorder"), QStringLiteral("n/a"));
    // The stock is the sum over both sites, 3 + 2.5 = 5.5 for A-1, and the order figure comes from
    // the POITEMS row added above. Fuel can only be ticked for a fluid, so of these parts just F-4
    // has the box enabled.
    const struct {
        const char* part;
        const char *inStock, *onOrder;
        bool fuelEnabled;
    } cases[] = {
        {"A-1", "5.5", "0", false},
        {"B-2", "0", "4", false},
        {"F-4", "0", "0", true},
    };
    for (const auto& c : cases) {
        select(c.part);
        EXPECT_EQ(label("lbpartinstock"), onThisDesktop(QString::fromLatin1(c.inStock))) << c.part;
        EXPECT_EQ(label("lnpartopenorder"), QString::fromLatin1(c.onOrder)) << c.part;
        EXPECT_EQ(control("dbpartfuel")->isEnabled(), c.fuelEnabled) << c.part;
        EXPECT_TRUE(button("btnPutPart")->isEnabled()) << c.part;
    }
}

// The picture beside the buttons is the part's picture: it follows the
// selected part, a picture changed before Save, Cancel, and Clear.
TEST_F(PartPageTest, ThePictureBesideTheButtonsFollowsThePartsPicture) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString red = folder.file(QStringLiteral("red.png"));
    ASSERT_TRUE(image.save(red));
    QFile file(red);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file's own bytes are kept for comparison, since the page must store and show them
    // unchanged rather than encode the image again.
    const QByteArray redBytes = file.readAll();
    exec("UPDATE PART SET PICTURE=X'89504E47' WHERE PARTNUMBER='A-1'");
    open();
    auto* tab = page->findChild<PictureField*>(QStringLiteral("dbpartpicture"));
    auto* beside = page->findChild<PictureField*>(QStringLiteral("DBImage1"));
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(beside, nullptr);
    // Not on the picture tab: beside the buttons.
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("TabSheet8"))->isAncestorOf(beside));
    // The labels act as links, so the signal is emitted directly in place of a mouse click on the
    // link text.
    const auto clickLabel = [this](const char* name) {
        emit page->findChild<QLabel*>(QString::fromLatin1(name))
            ->linkActivated(QStringLiteral("#"));
    };

    select("A-1");
    EXPECT_EQ(beside->bytes(), QByteArray::fromHex("89504E47"));
    select("B-2");
    EXPECT_TRUE(beside->isEmpty());

    dialogs.expectOpenFile(red);
    clickLabel("lblchangepartpicture");
    EXPECT_EQ(beside->bytes(), redBytes);
    // Cancel must bring back the stored state, and B-2 has no picture in the database, so the view
    // goes empty.
    button("btnCancelPart")->click();
    EXPECT_TRUE(beside->isEmpty());

    select("B-2");
    dialogs.expectOpenFile(red);
    clickLabel("lblchangepartpicture");
    button("btnSavePart")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT LENGTH(PICTURE) FROM PART WHERE PARTNUMBER='B-2'")),
              QString::number(redBytes.size()));
    EXPECT_EQ(beside->bytes(), redBytes);

    // Clear of a stored part without edits is stored at once; the view goes with it.
    select("A-1");
    // No Save is pressed before the query below, so the NULL it finds was written by the click
    // itself.
    clickLabel("lblclearpartpicture");
    EXPECT_EQ(query(QStringLiteral("SELECT PICTURE FROM PART WHERE PARTNUMBER='A-1'")),
              QStringLiteral("<null>"));
    EXPECT_TRUE(beside->isEmpty());
    EXPECT_TRUE(tab->isEmpty());
    // Of a part with edits, only in the pending edit.
    select("B-2");
    // The typed supplier opens an edit first. Clearing then empties only the view, and the
    // database still holds all the bytes saved earlier.
    type("dbpartsupplierid", QStringLiteral("S-9"));
    clickLabel("lblclearpartpicture");
    EXPECT_TRUE(beside->isEmpty());
    EXPECT_EQ(query(QStringLiteral("SELECT LENGTH(PICTURE) FROM PART WHERE PARTNUMBER='B-2'")),
              QString::number(redBytes.size()));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A part may be fuel only while it is a fluid. Unticking Fluid therefore clears Fuel as well as
// disabling it, or the save would store a fuel that is no fluid; the query expects both columns as
// 0.
TEST_F(PartPageTest, UntickingFluidUnticksAndDisablesFuel) {
    open();
    select("F-4");
    ASSERT_TRUE(box("dbpartfuel")->isChecked());
    tick("dbpartfluid");
    EXPECT_FALSE(box("dbpartfuel")->isChecked());
    EXPECT_FALSE(box("dbpartfuel")->isEnabled());
    button("btnSavePart")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT FLUID || FUEL FROM PART WHERE ID=4")),
              QStringLiteral("00"));
    select("F-4");
    tick("dbpartfluid");
    EXPECT_TRUE(box("dbpartfuel")->isEnabled());
    // Ticking Fluid again only makes Fuel available; the earlier tick does not come back.
    EXPECT_FALSE(box("dbpartfuel")->isChecked());
}

TEST_F(PartPageTest, PutInStockWritesABatchOfThePart) {
    open();
    select("A-1");
    // The answer differs from the offered minimum of 10, so the stored 4 shows that the user's
    // figure is used. The total price is 4 times the unit price of 12.5, which is 50.
    dialogs.expectInput(QStringLiteral("4"));
    dialogs.expectMessage(QStringLiteral("Part Module"),
                          QStringLiteral("Part has been successfully added!"), Dialogs::Ok);
    button("btnPutPart")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(offering.offered, QStringList{QStringLiteral("10")}); // the minimum order
    // The newest batch comes first through the descending ID, so the comparison is with the row
    // just written and not with the fixture's two.
    EXPECT_EQ(query(QStringLiteral("SELECT PARTNUMBER || '|' || INSTOCK || '|' || TOTALPRICE || "
                                   "'|' || SITE || '|' || BOOKEDBY || '|' || IFNULL(POID, "
                                   "'<null>') FROM PARTINVENTORY ORDER BY ID DESC")),
              QStringLiteral("A-1|4.0|50.0|North|admin|<null>"));
    EXPECT_FALSE(button("btnPutPart")->isEnabled());
    // The stock list, out of sight, shows the batch once it is shown.
    Dataset& stock = context->db.dataset(u"tblPartInventory");
    // The dataset still holds the two old records but has been marked stale. refreshIfStale() then
    // returns true and reads the third.
    EXPECT_EQ(stock.recordCount(), 2);
    EXPECT_TRUE(stock.refreshIfStale());
    EXPECT_EQ(stock.recordCount(), 3);
    // SavePartMovements is not switched on here, so the batch is written without a movement; the
    // kit test below sets it.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM MOVEMENT")), QStringLiteral("0"));
}

// The refusals come at two points: an inactive part or a kit item is turned down before any
// question, a bad quantity after it. C-3 fails both of the first tests, so its message shows which
// one runs first.
TEST_F(PartPageTest, PutInStockRefusesWithoutWritingAnything) {
    const struct {
        const char* part;
        std::optional<QString> answer; // nullopt: no input box at all
        bool asked;
        const char* text; // the message; nullptr: none
    } cases[] = {
        // Activity is tested before the kit item.
        {"C-3", std::nullopt, false,
         "This is an inactive part, so it can not be added to the stock!"},
        {"B-2", std::nullopt, false,
         "This is a part kit item, so it can not be added to the stock separately! Please select "
         "a kit which contains this part!"},
        {"A-1", std::nullopt, true, nullptr}, // cancelled
        {"A-1", QString(), true, "Missing data"},
        {"A-1", QStringLiteral("0"), true, "Value can not be zero!"},
        {"A-1", QStringLiteral("-2"), true, "Value can not be negative!"},
    };
    open();
    for (const auto& c : cases) {
        select(c.part);
        // An empty answer also stands for Cancel, so the separate asked field tells a cancelled
        // input box from one that must not appear.
        if (c.asked)
            dialogs.expectInput(c.answer);
        if (c.text)
            dialogs.expectMessage(QStringLiteral("Part Module"), QString::fromUtf8(c.text));
        button("btnPutPart")->click();
        EXPECT_EQ(dialogs.pending(), 0u) << c.part;
        EXPECT_EQ(batches(), QStringLiteral("2")) << c.part;
    }
    // A text that is no number is told under "User input" and asked again;
    // Cancel then ends it.
    select("A-1");
    dialogs.expectInput(QStringLiteral("four"));
    dialogs.expectMessage(
        QStringLiteral("User input"),
        onThisDesktop(QStringLiteral("Incorrect value in \"How many part would you like to book "
                                     "in?\": \"four\"! Please use this format: 1234.5")));
    // The question comes back after the message, so a second answer has to be scripted; without
    // the Cancel the asking would not end.
    dialogs.expectInput(std::nullopt);
    button("btnPutPart")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    // Bad input is answered with a plain message, so the context's report must have no caller
    // recorded.
    EXPECT_TRUE(context->report.CalledBy().isEmpty());
    EXPECT_EQ(batches(), QStringLiteral("2"));

    // So is a quantity no store holds: nothing is stored, least of all an
    // infinite price.
    for (const char* beyond : {"1e308", "-1e308", "99999999999999"}) {
        // At a price of 12.5, 1e308 would give a total beyond the largest double, which is
        // infinity. The last value has a finite total but lies far above the limit of 1000000000,
        // so the range test must look at the quantity and not only at the result.
        SCOPED_TRACE(beyond);
        dialogs.expectInput(QString::fromLatin1(beyond));
        dialogs.expectMessage(
            QStringLiteral("User input"),
            QStringLiteral("The value %1 in \"How many part would you like to book in?\" is out "
                           "of range! Please give a number from -1000000000 to 1000000000.")
                .arg(FloatToStr(QString::fromLatin1(beyond).toDouble(), context->formats)));
        dialogs.expectInput(std::nullopt);
        button("btnPutPart")->click();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(batches(), QStringLiteral("2"));
    }
    EXPECT_TRUE(context->report.CalledBy().isEmpty());
}

TEST_F(PartPageTest, AKitPutInWritesItsItemMovements) {
    exec("UPDATE PART SET SITE='North' WHERE ID=5");
    open();
    // Set after the page was built, so the setting must be read when the part is put in.
    context->ini.set(keys::SavePartMovements, true);
    select("K-1");
    dialogs.expectInput(QStringLiteral("3"));
    dialogs.expectMessage(QStringLiteral("Part Module"), {});
    button("btnPutPart")->click();
    // Three kits give a movement of 3 for K-1 itself, and with 2 gaskets in each kit one of 6 for
    // B-2. The inner ORDER BY fixes the order of the joined text, the kit before its item.
    EXPECT_EQ(query(QStringLiteral("SELECT group_concat(ITEM || ':' || MID || ':' || QUANTITY || "
                                   "':' || SITEFROM, ' ') FROM (SELECT * FROM MOVEMENT ORDER BY "
                                   "ID)")),
              QStringLiteral("K-1:34:3.0:North B-2:35:6.0:North"));
    EXPECT_TRUE(context->db.dataset(u"tblMovement").refreshIfStale());
    EXPECT_EQ(context->db.dataset(u"tblMovement").recordCount(), 2);
}

TEST_F(PartPageTest, TheItemListShowsTheChosenKitsItems) {
    exec("INSERT INTO PARTKITITEM (PARTKIT, PARTNUMBER, PARTNAME, QUANTITY) VALUES "
         "('K-2', 'A-1', 'Filter', 1), ('K-2', 'F-4', 'Diesel', 0.5)");
    open();
    // The tests that use the kit lists call this first. Afterwards the first kit is the chosen
    // one, so the item list already holds K-1's single row.
    page->DBGrid58CellClick();
    QTableView* kits = page->kits()->kitGrid();
    QTableView* items = page->kits()->itemGrid();
    ASSERT_EQ(kits->model()->rowCount(), 2);
    EXPECT_EQ(items->model()->rowCount(), 1); // the first kit's
    // K-2 has the two items inserted above and K-1 has one, so the row count tells which kit the
    // list follows.
    selectKit(1);
    EXPECT_EQ(items->model()->rowCount(), 2);
    selectKit(0);
    ASSERT_EQ(items->model()->rowCount(), 1);
    EXPECT_EQ(items->model()->index(0, 1).data().toString(), QStringLiteral("B-2"));
    // A kit being chosen is not enough: these three buttons act on an item and stay disabled until
    // an item row is clicked.
    for (const char* b : {"btnPartKitItemRefresh", "btnPartKitItemDelete", "btnPartKitItemCancel"})
        EXPECT_FALSE(page->findChild<QPushButton*>(QString::fromLatin1(b))->isEnabled()) << b;
    clickGridRow(*items, 0);
    for (const char* b : {"btnPartKitItemRefresh", "btnPartKitItemDelete", "btnPartKitItemCancel"})
        EXPECT_TRUE(page->findChild<QPushButton*>(QString::fromLatin1(b))->isEnabled()) << b;
}

TEST_F(PartPageTest, AddToKitIsOfferedForAnActiveStoredPartWhileAKitIsChosen) {
    open();
    QAction* add = page->kits()->addToKitItem();
    page->DBGrid58CellClick();
    select("C-3"); // inactive
    // The action's state is worked out when the menu opens, so the popup handler has to run again
    // after each change of part or kit before the state is read.
    page->kits()->partkititemPopup();
    EXPECT_FALSE(add->isEnabled());
    select("A-1");
    page->kits()->partkititemPopup();
    EXPECT_TRUE(add->isEnabled());
    // A part being created has no stored row yet, so it can't be offered for a kit.
    button("btnNewPart")->click();
    page->kits()->partkititemPopup();
    EXPECT_FALSE(add->isEnabled());
    button("btnCancelPart")->click();

    exec("UPDATE PART SET ACTIVE=0 WHERE PARTKIT=1");
    // exec() writes past the dataset, so the kit list would keep its old rows without this
    // refresh.
    context->db.dataset(u"tblPartKit").refresh();
    page->DBGrid58CellClick();
    select("A-1");
    page->kits()->partkititemPopup();
    EXPECT_FALSE(add->isEnabled()); // no active kit
    EXPECT_EQ(page->kits()->itemGrid()->model()->rowCount(), 0);
}

// A part taken out of its last kit can be stocked on its own again.
TEST_F(PartPageTest, APartTakenOutOfItsLastKitCanBeStockedAgain) {
    open();
    page->DBGrid58CellClick();
    selectKit(1); // K-2
    select("A-1");
    // The popup handler runs before the action is triggered, as it does for a user, so that the
    // action is in the state the menu would show.
    page->kits()->partkititemPopup(); // the menu opens
    dialogs.expectInput(QStringLiteral("2"));
    page->kits()->addToKitItem()->trigger();
    EXPECT_EQ(query(QStringLiteral("SELECT PARTKIT || '|' || PARTNUMBER || '|' || PARTNAME || '|' "
                                   "|| QUANTITY FROM PARTKITITEM WHERE PARTKIT='K-2'")),
              QStringLiteral("K-2|A-1|Filter|2.0"));
    EXPECT_EQ(query(QStringLiteral("SELECT PARTKITITEM FROM PART WHERE ID=1")),
              QStringLiteral("1"));
    // The part is not selected again before this check, so the page itself must show the new flag
    // after adding the item.
    EXPECT_TRUE(box("dbpartinventorytracked2")->isChecked());
    QTableView* items = page->kits()->itemGrid();
    ASSERT_EQ(items->model()->rowCount(), 1);

    dialogs.expectMessage(QStringLiteral("Part Module"), QStringLiteral("This is a part kit item, "
                                                                        "so it can not be added "
                                                                        "to the stock separately! "
                                                                        "Please select a kit "
                                                                        "which contains this "
                                                                        "part!"));
    // The same part could be stocked in the tests above; the row in K-2 alone turns it into a kit
    // item that is refused.
    button("btnPutPart")->click();

    // Delete is enabled only once an item row is selected, so the click on the row comes first.
    clickGridRow(*items, 0);
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    page->findChild<QPushButton*>(QStringLiteral("btnPartKitItemDelete"))->click();
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTKITITEM WHERE PARTKIT='K-2'")),
              QStringLiteral("0"));
    EXPECT_EQ(query(QStringLiteral("SELECT PARTKITITEM FROM PART WHERE ID=1")),
              QStringLiteral("0"));
    EXPECT_EQ(items->model()->rowCount(), 0);
    // Selecting the part again makes the page show the stored flag, which the removal has just set
    // back to 0.
    select("A-1");
    EXPECT_FALSE(box("dbpartinventorytracked2")->isChecked());
    dialogs.expectInput(QStringLiteral("1"));
    dialogs.expectMessage(QStringLiteral("Part Module"),
                          QStringLiteral("Part has been successfully added!"));
    button("btnPutPart")->click();
    // The fixture's two batches plus the one just put in; the refused attempt earlier added none.
    EXPECT_EQ(batches(), QStringLiteral("3"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(PartPageTest, AQuantityThatIsNoNumberAddsNoItem) {
    open();
    page->DBGrid58CellClick();
    select("A-1");
    page->kits()->partkititemPopup();
    const struct {
        std::optional<QString> answer;
        const char* told; // the refusal, after which the question comes back
    } cases[] = {
        {std::nullopt, nullptr},
        {QString(), nullptr},
        {QStringLiteral("two"), "Incorrect value in \"Please add the quantity of part need to be "
                                "added\": \"two\"! Please use this format: 1234.5"},
        {QStringLiteral("0"), "The value 0 in \"Please add the quantity of part need to be "
                              "added\" is out of range! Please give a number above 0."},
    };
    // Cancel and an empty answer both end the question silently. A text that is no number, or 0,
    // is refused with a message and asked again, so those rows need a second answer, a Cancel, to
    // finish.
    for (const auto& c : cases) {
        dialogs.expectInput(c.answer);
        if (c.told) {
            dialogs.expectMessage(QStringLiteral("User input"),
                                  onThisDesktop(QString::fromUtf8(c.told)));
            dialogs.expectInput(std::nullopt);
        }
        page->kits()->addToKitItem()->trigger();
        EXPECT_EQ(dialogs.pending(), 0u);
    }
    EXPECT_TRUE(context->report.CalledBy().isEmpty());
    // The one row left is the fixture's B-2 in K-1. A-1's flag must also still be 0, or the part
    // could no longer be stocked on its own.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTKITITEM")), QStringLiteral("1"));
    EXPECT_EQ(query(QStringLiteral("SELECT PARTKITITEM FROM PART WHERE ID=1")),
              QStringLiteral("0"));
}

// Adding to a kit makes a record: without the create right the user is told
// so before the quantity is asked, and nothing is added.
TEST_F(PartPageTest, AUserWithoutTheCreateRightAddsNothingToAKit) {
    open();
    page->DBGrid58CellClick();
    selectKit(1); // K-2
    select("A-1");
    page->kits()->partkititemPopup();
    // The rights are taken away only after the menu has opened, so they must be checked when the
    // action runs. No input is scripted, because the refusal has to come before the quantity is
    // asked.
    context->session.UserRights = QStringLiteral(",S,D,");
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to create!"));
    page->kits()->addToKitItem()->trigger();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTKITITEM")), QStringLiteral("1"));
    EXPECT_EQ(query(QStringLiteral("SELECT PARTKITITEM FROM PART WHERE ID=1")),
              QStringLiteral("0"));
}

} // namespace
