/*
 * Covers the two record lists attached to a person, trainings and penalties, and the person's
 * picture, all reached through one PeoplePage. A person is selected first, because the lists show
 * and create records for the selected one; New, typing and Save then act on the list, and SQL
 * queries tell what was really stored. Much of the code is about edits not yet saved: which
 * actions ask before dropping them, which keep them, and which write at once. Colours of the list
 * rows are read from the grid's model, without painting anything.
 */
#include "masterdata/peoplepage.h"
#include "masterdata/personrecordspage.h"

#include "data/dataset.h"
#include "support/pagetest.h"
#include "support/qtprinters.h"
#include "ui/gridcolours.h"

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {

// Ann (with the training "Forklift" and the penalty "Speeding"), Bob (no
// records) and the list values and vehicle the combo boxes offer.
class PersonRecordsTest : public PageTest {
protected:
    // Stored before the page is built, so that the combo boxes can offer "Fine" and TRUCK-1 to the
    // test that picks them. Only Ann gets records; Bob is there for the cases that need empty
    // lists.
    PersonRecordsTest() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('32', 'Safety', 1), "
             "('33', 'Done', 1), ('34', 'Passed', 1), ('13', 'Trucks', 1), "
             "('35', 'Fine', 1)");
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('TRUCK-1', 1)");
        exec("INSERT INTO PEOPLE (FULLNAME, ACTIVE) VALUES ('Ann', 1), ('Bob', 1)");
        exec("INSERT INTO TRAINING (PERSON, NAME) VALUES ('Ann', 'Forklift')");
        exec("INSERT INTO PENALTY (PERSON, NAME) VALUES ('Ann', 'Speeding')");
        openProgram({"tblPeople", "tblTraining", "tblPenalty"});
        page = std::make_unique<PeoplePage>(*context, shell);
    }

    // Lets one loop run the same steps on both lists. Both are parts of the same page, so the
    // reference is good only as long as page lives.
    PersonRecordsPage& records(PersonRecordsPage::Kind kind) const {
        return kind == PersonRecordsPage::Kind::Trainings ? *page->trainings : *page->penalties;
    }
    // findChild searches all levels below the page, so the buttons of the two lists are found as
    // well as the page's own. The check is an EXPECT because ASSERT cannot be used in a function
    // that returns a value; it prints the missing name before the caller uses the null pointer.
    QPushButton* button(const char* name) const {
        auto* b = page->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Clicks the grid row with the index the name has in the dataset. The click may have no
    // effect: when the user is asked about unsaved edits and answers No, the old person stays
    // selected, and tests rely on that.
    void selectPerson(const QString& name) {
        const Dataset& people = context->db.dataset(u"tblPeople");
        for (int r = 0; r < people.recordCount(); ++r) {
            if (people.row(r).value(u"FULLNAME").toString() == name)
                return clickGridRow(*page->findChild<QTableView*>(QStringLiteral("DBGrid12")), r);
        }
        FAIL() << "no person " << name.toStdString();
    }
    // The labels act as links, so the signal is emitted directly instead of aiming a mouse click
    // at the link text.
    void clickLabel(const char* name) {
        auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        emit label->linkActivated(QStringLiteral("#"));
    }
    // Writes a real 4 by 4 PNG into the test's own folder and returns its path, since the page has
    // to be able to read the file as a picture.
    QString pictureFile(const char* name, Qt::GlobalColor colour) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder.file(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // Gives the length of the stored picture in bytes, or "<null>" when there is none, because
    // LENGTH of NULL is NULL. The name goes into the SQL as it is, so it must not contain a quote.
    QString storedPictureSize(const char* person) {
        return query(QStringLiteral("SELECT LENGTH(PICTURE) FROM PEOPLE WHERE FULLNAME='%1'")
                         .arg(QString::fromLatin1(person)));
    }

    PageShell shell;
    std::unique_ptr<PeoplePage> page;
};

// One list to test. The control names are built from prefix, and lookupColumns goes into the WHERE
// clause as it stands, so it has to be a valid SQL condition.
struct NullLookupCase {
    PersonRecordsPage::Kind kind;
    const char* prefix; // btnNew<prefix> ...
    const char* nameControl;
    const char* table;
    const char* lookupColumns; // all NULL after a save with empty combo boxes
};

// The same steps run for both lists on Bob, who has no records. The person is not typed anywhere:
// PERSON='Bob' in the stored row shows that New took it from the selection.
TEST_F(PersonRecordsTest, NewRecordOfThePersonStoresEmptyLookupsAsNull) {
    const NullLookupCase cases[] = {
        {PersonRecordsPage::Kind::Trainings, "Training", "dbtrainingname", "TRAINING",
         "TRAININGTYPE IS NULL AND STATUS IS NULL AND RESULT IS NULL AND VEHICLEGROUP IS NULL"},
        {PersonRecordsPage::Kind::Penalties, "Penalty", "dbpenaltyname", "PENALTY",
         "TYPE IS NULL AND VEHICLEID IS NULL"},
    };
    selectPerson(QStringLiteral("Bob"));
    for (const NullLookupCase& c : cases) {
        SCOPED_TRACE(c.table);
        PersonRecordsPage& sub = records(c.kind);
        EXPECT_EQ(sub.dataset().recordCount(), 0);
        // The list is empty: New runs the sub-page's Cancel first, then appends.
        button((std::string("btnNew") + c.prefix).c_str())->click();
        ASSERT_TRUE(sub.creating());
        typeText(sub, c.nameControl, QStringLiteral("Night course"));
        // The joined string is a temporary that lives until the end of the whole statement, so the
        // pointer from c_str() is still valid while button() uses it.
        button((std::string("btnSave") + c.prefix).c_str())->click();
        EXPECT_FALSE(sub.creating());
        // All conditions sit in one WHERE, so a count of 1 proves the person, the name, the user
        // and the empty lookups together. A lookup stored as an empty string would give 0, since
        // '' IS NULL is false.
        EXPECT_EQ(
            query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PERSON='Bob' AND "
                                 "NAME='Night course' AND CREATEDBY='admin' AND %2")
                      .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.lookupColumns))),
            QStringLiteral("1"));
        EXPECT_EQ(sub.dataset().recordCount(), 1);
    }
}

TEST_F(PersonRecordsTest, PickedValuesAreStoredWithTheRecord) {
    selectPerson(QStringLiteral("Ann"));
    PersonRecordsPage& penalties = *page->penalties;
    button("btnNewPenalty")->click();
    typeText(penalties, "dbpenaltyname", QStringLiteral("Parking"));
    pickValue(penalties, "dbpenaltytype", QStringLiteral("Fine"));
    pickValue(penalties, "dbpenaltyvehicle", QStringLiteral("TRUCK-1"));
    // The text is typed in the form onThisDesktop gives it, while the value read back from the
    // database must be 45.5 with a point.
    typeText(penalties, "dbpenaltyfine", onThisDesktop(QStringLiteral("45.5")));
    button("btnSavePenalty")->click();
    // Joining with || gives NULL as soon as one part is NULL, so this single comparison fails if
    // the type, the vehicle or the fine was not stored.
    EXPECT_EQ(
        query(QStringLiteral(
            "SELECT TYPE || '/' || VEHICLEID || '/' || FINE FROM PENALTY WHERE NAME='Parking'")),
        QStringLiteral("Fine/TRUCK-1/45.5"));
    // The new record and "Speeding" from the fixture.
    EXPECT_EQ(penalties.dataset().recordCount(), 2);
}

TEST_F(PersonRecordsTest, NewWithoutAPersonDoesNothingAndEmptyNameIsRefused) {
    // No person at all: New shows nothing and begins nothing.
    exec("DELETE FROM TRAINING");
    // The records are removed before the people they belong to, and all of it bypasses the page,
    // so RefreshAll has to follow before New is tried.
    exec("DELETE FROM PENALTY");
    exec("DELETE FROM PEOPLE");
    context->db.RefreshAll();
    button("btnNewTraining")->click();
    EXPECT_FALSE(page->trainings->creating());
    EXPECT_TRUE(dialogs.shown().empty());

    exec("INSERT INTO PEOPLE (FULLNAME, ACTIVE) VALUES ('Cid', 1)");
    context->db.RefreshAll();
    selectPerson(QStringLiteral("Cid"));
    button("btnNewTraining")->click();
    // Queued only after New: creating the record asks nothing, and it is Save that finds the name
    // empty.
    dialogs.expectMessage(QStringLiteral("Error"), missingData({"Name"}));
    button("btnSaveTraining")->click();
    // The refused record stays open for the missing name, and the table is still empty.
    EXPECT_TRUE(page->trainings->creating());
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM TRAINING")), QStringLiteral("0"));
}

TEST_F(PersonRecordsTest, ListsFollowTheSelectedPersonAndRefreshKeepsThePerson) {
    selectPerson(QStringLiteral("Ann"));
    EXPECT_EQ(page->trainings->dataset().recordCount(), 1);
    EXPECT_EQ(page->penalties->dataset().recordCount(), 1);
    selectPerson(QStringLiteral("Bob"));
    EXPECT_EQ(page->trainings->dataset().recordCount(), 0);

    selectPerson(QStringLiteral("Ann"));
    // Remembers Ann's place: refreshing the trainings must leave the people list on the same
    // record, or the list would show the records of someone else.
    const int annRow = context->db.dataset(u"tblPeople").recNo();
    exec("INSERT INTO TRAINING (PERSON, NAME) VALUES ('Ann', 'Crane')");
    clickGridRow(*page->trainings->grid(), 0);
    button("btnRefreshTraining")->click();
    EXPECT_EQ(context->db.dataset(u"tblPeople").recNo(), annRow);
    EXPECT_EQ(context->db.dataset(u"tblPeople").value(u"FULLNAME").toString(),
              QStringLiteral("Ann"));
    // "Forklift" and "Crane", which was inserted behind the page's back and so appears only
    // through the refresh.
    EXPECT_EQ(page->trainings->dataset().recordCount(), 2);
}

// With ConfirmNoSave on, moving to another person asks first if a list has unsaved edits. The test
// answers No and then Yes: after No the move does not happen and the edit can still be saved,
// after Yes the move goes through and the edit is gone.
TEST_F(PersonRecordsTest, UnsavedRecordsAreDroppedOnlyWhenTheUserAgrees) {
    context->ini.set(keys::ConfirmNoSave, true);
    selectPerson(QStringLiteral("Ann"));
    clickGridRow(*page->trainings->grid(), 0);
    typeText(*page->trainings, "dbtrainingname", QStringLiteral("Forklift II"));

    dialogs.expectMessage(QStringLiteral("Save"), {}, Dialogs::No);
    selectPerson(QStringLiteral("Bob"));
    // selectPerson clicked Bob's row, but the answer No keeps Ann current, so the Save below still
    // writes to her training.
    EXPECT_EQ(context->db.dataset(u"tblPeople").value(u"FULLNAME").toString(),
              QStringLiteral("Ann"));
    button("btnSaveTraining")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT NAME FROM TRAINING WHERE PERSON='Ann'")),
              QStringLiteral("Forklift II"));

    clickGridRow(*page->trainings->grid(), 0);
    typeText(*page->trainings, "dbtrainingname", QStringLiteral("Forklift III"));
    dialogs.expectMessage(QStringLiteral("Save"), {}, Dialogs::Yes);
    selectPerson(QStringLiteral("Bob"));
    // Bob is current now and has no trainings. "Forklift III" was never written, so the table
    // still holds the name saved before.
    EXPECT_EQ(page->trainings->dataset().recordCount(), 0);
    EXPECT_EQ(query(QStringLiteral("SELECT NAME FROM TRAINING WHERE PERSON='Ann'")),
              QStringLiteral("Forklift II"));
}

TEST_F(PersonRecordsTest, DeleteAsksAndRemovesTheRecord) {
    selectPerson(QStringLiteral("Ann"));
    clickGridRow(*page->penalties->grid(), 0);
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::No);
    // Answered with No, so the record must still be there. The same row stays selected, and the
    // second click needs no new selection.
    button("btnDeletePenalty")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PENALTY")), QStringLiteral("1"));
    dialogs.expectMessage(QStringLiteral("Delete"), {}, Dialogs::Yes);
    button("btnDeletePenalty")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PENALTY")), QStringLiteral("0"));
    EXPECT_EQ(page->penalties->dataset().recordCount(), 0);
}

// A chosen picture is an edit like any other: it enables Save and Cancel, and the table does not
// change until Save. The test also checks the folder the dialog starts in and the two ways of
// choosing nothing usable.
TEST_F(PersonRecordsTest, ChangedPictureWaitsForSaveOrCancel) {
    selectPerson(QStringLiteral("Ann"));
    const QString red = pictureFile("red.png", Qt::red);

    // The dialog opens in the program's folder while no attachment folder is set.
    dialogs.expectOpenFile(red);
    clickLabel("lblchangepeoplepic");
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().initialDir, folder.path());
    EXPECT_TRUE(button("btnSavePeople")->isEnabled());
    EXPECT_TRUE(button("btnCancelPeople")->isEnabled());
    // The picture is chosen but not written yet; Cancel then drops it, and the column stays NULL.
    EXPECT_EQ(storedPictureSize("Ann"), QStringLiteral("<null>"));
    button("btnCancelPeople")->click();
    EXPECT_EQ(storedPictureSize("Ann"), QStringLiteral("<null>"));

    const QString pictures = folder.file(QStringLiteral("pictures"));
    context->ini.set(keys::AttachmentFolderName, pictures);
    selectPerson(QStringLiteral("Ann"));
    dialogs.expectOpenFile(red);
    clickLabel("lblchangepeoplepic");
    EXPECT_EQ(dialogs.shown().back().initialDir, pictures);
    button("btnSavePeople")->click();
    QFile file(red);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The stored length has to match the size of the file on disk. The size is used again at the
    // end to show that the failed attempts left this picture alone.
    EXPECT_EQ(storedPictureSize("Ann"), QString::number(file.size()));
    EXPECT_EQ(query(QStringLiteral("SELECT MODIFIEDBY FROM PEOPLE WHERE FULLNAME='Ann'")),
              QStringLiteral("admin"));

    // A cancelled dialog changes nothing; a file that is no picture is reported.
    selectPerson(QStringLiteral("Ann"));
    // An empty optional stands for a dialog closed without a choice. No edit may begin, so Save
    // stays disabled.
    dialogs.expectOpenFile(std::nullopt);
    clickLabel("lblchangepeoplepic");
    EXPECT_FALSE(button("btnSavePeople")->isEnabled());
    const QString text = folder.file(QStringLiteral("notes.txt"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    // Closed before the page gets the path, so that the text has really reached the file when the
    // page tries to read it.
    notes.close();
    dialogs.expectOpenFile(text);
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    clickLabel("lblchangepeoplepic");
    EXPECT_EQ(storedPictureSize("Ann"), QString::number(file.size()));
}

// Clear has two ways to work. On a stored person without edits it writes NULL at once and leaves
// nothing to save; with edits pending, or on a new person, it changes only the open row, and the
// table waits for Save.
TEST_F(PersonRecordsTest, ClearStoresAStoredRowAtOnceButOnlyEditsAPendingOne) {
    // The value is four bytes long, which is why the length is compared with "4" further down.
    exec("UPDATE PEOPLE SET PICTURE=X'89504E47' WHERE FULLNAME IN ('Ann', 'Bob')");
    context->db.RefreshAll();

    // A stored row without edits: written at once, also when it has no picture.
    selectPerson(QStringLiteral("Ann"));
    clickLabel("lblclearpeoplepic");
    EXPECT_EQ(storedPictureSize("Ann"), QStringLiteral("<null>"));
    EXPECT_FALSE(button("btnSavePeople")->isEnabled());
    // Clearing a picture that is already gone must do no harm: no message is queued, and the
    // column stays NULL.
    clickLabel("lblclearpeoplepic");
    EXPECT_EQ(storedPictureSize("Ann"), QStringLiteral("<null>"));

    // A row with unsaved edits: the picture goes with the pending edit only.
    selectPerson(QStringLiteral("Bob"));
    typeText(*page, "dbuserid", QStringLiteral("B-7"));
    clickLabel("lblclearpeoplepic");
    // Neither the cleared picture nor the typed user id has been written yet. Save below stores
    // both together.
    EXPECT_EQ(storedPictureSize("Bob"), QStringLiteral("4"));
    EXPECT_EQ(query(QStringLiteral("SELECT USERID FROM PEOPLE WHERE FULLNAME='Bob'")),
              QStringLiteral("<null>"));
    button("btnSavePeople")->click();
    EXPECT_EQ(storedPictureSize("Bob"), QStringLiteral("<null>"));
    EXPECT_EQ(query(QStringLiteral("SELECT USERID FROM PEOPLE WHERE FULLNAME='Bob'")),
              QStringLiteral("B-7"));

    // A new person is never stored by Clear.
    button("btnNewPeople")->click();
    clickLabel("lblclearpeoplepic");
    // Ann and Bob only; the new person is still just on the screen.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PEOPLE")), QStringLiteral("2"));
}

// Clear can write at once without the Save button, so it has to check the right to save itself.
// The rights here lack the S, and the four bytes must survive.
TEST_F(PersonRecordsTest, ClearNeedsTheSaveRight) {
    exec("UPDATE PEOPLE SET PICTURE=X'89504E47' WHERE FULLNAME='Ann'");
    context->db.RefreshAll();
    context->session.UserRights = QStringLiteral(",N,D,");
    selectPerson(QStringLiteral("Ann"));
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to save!"));
    clickLabel("lblclearpeoplepic");
    EXPECT_EQ(storedPictureSize("Ann"), QStringLiteral("4"));
}

} // namespace

namespace {

// With ColouredGrid on, the lists colour their rows by CLOSED and EXPIRATION;
// the current row is bold white on blue whatever its state.
TEST_F(PersonRecordsTest, ListRowsAreColouredByClosedAndExpiration) {
    // Stored before Ann is selected, so that the list already has two rows: "Forklift", which is
    // current, and the closed "Old course".
    exec("INSERT INTO TRAINING (PERSON, NAME, CLOSED) VALUES ('Ann', 'Old course', 1)");
    context->ini.set(keys::ColouredGrid, true);
    selectPerson(QStringLiteral("Ann"));
    const QAbstractItemModel* grid = page->trainings->grid()->model();
    ASSERT_EQ(grid->rowCount(), 2);
    const QColor selected = QColor::fromRgb(toRgb(gridcolour::SelectedBackground));
    EXPECT_EQ(grid->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), selected);
    EXPECT_TRUE(grid->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(grid->index(1, 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor::fromRgb(toRgb(gridcolour::ClosedA)));
    // An invalid value means that the model asks for no special font; only the current row is set
    // in bold.
    EXPECT_FALSE(grid->index(1, 0).data(Qt::FontRole).isValid());

    clickGridRow(*page->trainings->grid(), 1);
    // The current row has moved on, so "Forklift" now shows its own colour, that of an open
    // record. "Old course" is still closed, but being current comes before its state.
    EXPECT_EQ(grid->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor::fromRgb(toRgb(gridcolour::OpenA)));
    EXPECT_EQ(grid->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), selected);

    // Takes effect without reading the rows again: the same model now gives no background for
    // ordinary rows, while the current row keeps its blue.
    context->ini.set(keys::ColouredGrid, false);
    EXPECT_FALSE(grid->index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(grid->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), selected);
}

} // namespace

namespace {

// Saving a person asks before the lists shown so far lose their unsaved
// edits; No keeps them. A click on the person being edited keeps the lists.
TEST_F(PersonRecordsTest, SavingAPersonKeepsUnsavedRecordsUnlessTheUserAgrees) {
    context->ini.set(keys::ConfirmNoSave, true);
    selectPerson(QStringLiteral("Ann"));
    clickGridRow(*page->trainings->grid(), 0);
    typeText(*page->trainings, "dbtrainingname", QStringLiteral("Forklift II"));

    // Starting a new person leaves Ann's unsaved training untouched; the question comes only when
    // that person is saved.
    button("btnNewPeople")->click();
    typeText(*page, "dbfullname", QStringLiteral("Dan"));
    dialogs.expectMessage(QStringLiteral("Save"), {}, Dialogs::No);
    button("btnSavePeople")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    // The answer No protects the training, but it does not stop the person from being saved: Dan
    // is stored all the same.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PEOPLE WHERE FULLNAME='Dan'")),
              QStringLiteral("1"));
    EXPECT_TRUE(page->trainings->hasPendingEdits());
    // Writes to Ann's record although Dan has been saved in the meantime, because the list was not
    // switched to him.
    button("btnSaveTraining")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT NAME FROM TRAINING WHERE PERSON='Ann'")),
              QStringLiteral("Forklift II"));

    // Typing a new name and clicking the same row: the lists stay Ann's.
    selectPerson(QStringLiteral("Ann"));
    typeText(*page, "dbfullname", QStringLiteral("Annie"));
    // Finds the row under "Ann", since the dataset still gives the stored name while "Annie" is
    // only typed. If the list followed the typed name it would be empty, as no training belongs to
    // "Annie"; the count of 1 rules that out.
    selectPerson(QStringLiteral("Ann"));
    EXPECT_EQ(page->trainings->dataset().recordCount(), 1);
}

} // namespace
