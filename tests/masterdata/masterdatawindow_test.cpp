// People, partners, documents and the lookup lists as the user meets them:
// logged in, opened through the ribbon, in the real main window.
#include "app/workarea.h"
#include "support/windowtest.h"

#include <QListWidget>
#include <QTabWidget>

namespace {

class MasterDataWindowTest : public WindowTest {
protected:
};

TEST_F(MasterDataWindowTest, APersonsTrainingsAndPenaltiesFollowTheClickedPerson) {
    exec("INSERT INTO PEOPLE (FULLNAME, DRIVER, ACTIVE) VALUES ('Ann Lee', 1, 1), "
         "('Bob O''Neil', 0, 1);"
         "INSERT INTO TRAINING (PERSON, NAME) VALUES ('Ann Lee', 'Forklift'), "
         "('Ann Lee', 'ADR'), ('Bob O''Neil', 'Crane');"
         "INSERT INTO PENALTY (PERSON, NAME) VALUES ('Ann Lee', 'Speeding')");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn10");
    ASSERT_EQ(page(), QStringLiteral("tab12"));
    ASSERT_EQ(rowsDrawn("DBGrid12"), 2);

    const struct {
        const char* person;
        int trainings, penalties;
    } people[] = {{"Ann Lee", 2, 1}, {"Bob O'Neil", 1, 0}};
    for (const auto& p : people) {
        showTab("PageControl6", QStringLiteral("General"));
        clickRow("DBGrid12", rowOf("DBGrid12", QString::fromUtf8(p.person)));
        EXPECT_EQ(editText("dbfullname"), QString::fromUtf8(p.person));
        showTab("PageControl6", QStringLiteral("Trainings"));
        EXPECT_EQ(rowsDrawn("DBGrid49"), p.trainings) << p.person;
        showTab("PageControl6", QStringLiteral("Penalties"));
        EXPECT_EQ(rowsDrawn("DBGrid50"), p.penalties) << p.person;
    }

    // A training made on the tab belongs to the person shown; its empty
    // lookups are stored as NULL.
    showTab("PageControl6", QStringLiteral("Trainings"));
    click("btnNewTraining");
    type("dbtrainingname", QStringLiteral("First aid"));
    click("btnSaveTraining");
    EXPECT_EQ(query(QStringLiteral("SELECT PERSON || '|' || IFNULL(TRAININGTYPE, '<null>') || '|' "
                                   "|| CREATEDBY FROM TRAINING WHERE NAME = 'First aid'")),
              QStringLiteral("Bob O'Neil|<null>|admin"));
    EXPECT_EQ(rowsDrawn("DBGrid49"), 2);
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(MasterDataWindowTest, PartnersDocumentsAndListValuesAreDrawnOnOpening) {
    exec("INSERT INTO PARTNER (NAME, GARAGE, ACTIVE) VALUES ('Shell', 0, 1), ('Fix It', 1, 1);"
         "INSERT INTO DOCUMENT (NAME, ACTIVE) VALUES ('Manual', 1), ('Contract', 0);"
         "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('1', 'Pickup', 1), "
         "('44', 'Main account', 1)");
    start(QSize(1280, 768));
    login();

    clickRibbon("mbtn11");
    ASSERT_EQ(page(), QStringLiteral("tab21"));
    EXPECT_EQ(rowsDrawn("DBGrid19"), count("SELECT COUNT(*) FROM PARTNER"));
    EXPECT_GE(count("SELECT COUNT(*) FROM PARTNER"), 2);

    clickRibbon("mbtn12");
    ASSERT_EQ(page(), QStringLiteral("tab11"));
    EXPECT_EQ(rowsDrawn("DBGrid11"), 2);

    // The lists open on list 1; another entry shows that list's values.
    clickRibbon("mbtn13");
    ASSERT_EQ(page(), QStringLiteral("tab23"));
    auto* types = named<QListWidget>("listtypes");
    ASSERT_EQ(types->count(), 49);
    EXPECT_EQ(types->currentRow(), 0);
    EXPECT_EQ(rowsDrawn("DBGrid21"), count("SELECT COUNT(*) FROM LIST WHERE TYPE = '1'"));
    types->setCurrentRow(43);
    settle();
    ASSERT_EQ(rowsDrawn("DBGrid21"), count("SELECT COUNT(*) FROM LIST WHERE TYPE = '44'"));
    EXPECT_GE(rowOf("DBGrid21", QStringLiteral("Main account")), 0);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Two workstations on one file: a partner the other one changed after this
// page read it is not overwritten; the user is told so in plain words (not
// through the error report) and the other user's values stay stored.
TEST_F(MasterDataWindowTest, ASaveOverAnotherUsersChangeIsToldInPlainWords) {
    exec("INSERT INTO PARTNER (NAME, CODE, GARAGE, ACTIVE) VALUES ('Shell', 'S1', 0, 1), "
         "('Fix It', 'F1', 1, 1)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn11");
    ASSERT_EQ(page(), QStringLiteral("tab21"));
    clickRow("DBGrid19", rowOf("DBGrid19", QStringLiteral("Fix It")));
    ASSERT_EQ(editText("dbcontactname"), QStringLiteral("Fix It"));
    type("dbcontactcode", QStringLiteral("mine"));

    exec("UPDATE PARTNER SET CODE = 'his' WHERE NAME = 'Fix It'");
    dialogs.expectMessage(QStringLiteral("Data Management"), context->texts.text("db_12"));
    click("btnSaveContact");
    EXPECT_EQ(dialogs.pending(), 0u);
    for (const auto& shown : dialogs.shown())
        EXPECT_NE(shown.caption, QStringLiteral("ERROR")) << shown.text.toStdString();
    EXPECT_EQ(query(QStringLiteral("SELECT CODE FROM PARTNER WHERE NAME = 'Fix It'")),
              QStringLiteral("his"));
}

} // namespace
