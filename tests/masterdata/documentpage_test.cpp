/*
 * Runs the document page against a small real database and judges it by its buttons, its list and
 * the rows stored. The fixture inserts rows, opens the program, builds the page and reads the list
 * once; each test then clicks as a user would. Answers to dialogs are queued before the click that
 * needs them, because a click runs its handler at once. Stored files are checked through the
 * database connection, since the list does not carry their contents.
 */
#include "masterdata/documentpage.h"

#include "base/appcontext.h"
#include "base/settingskeys.h"
#include "data/dataset.h"
#include "masterdata/documentfile.h"
#include "support/fakeshell.h"
#include "support/pagetest.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Three documents: "Registration" of VAN-1 (active), "Old permit" of VAN-1
// (inactive) and "Licence" of nobody's vehicle; VAN-1 is the Main page's
// vehicle.
class DocumentPageTest : public PageTest {
protected:
    // The order matters: the rows must be stored before the program opens the table, and the
    // vehicle must be set before docfilterChange() reads the list, which can narrow by it.
    DocumentPageTest() {
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
             "INSERT INTO DOCUMENT (ID, NAME, VEHICLEID, ACTIVE, CREATEDBY) VALUES "
             "(1, 'Registration', 'VAN-1', 1, 'admin'), (2, 'Old permit', 'VAN-1', 0, 'admin'), "
             "(3, 'Licence', NULL, 1, 'admin')");
        // The length is given because the content holds a zero byte: nine characters of header and
        // three raw bytes make 12. Without it QByteArray would stop at the zero, and a file cut
        // short there would go unnoticed.
        folder.write(QStringLiteral("scan.pdf"), QByteArray("%PDF-1.4\n\x00\x01\xff", 12));
        openProgram({"tblDocument"});
        working().vehicle = QStringLiteral("VAN-1");
        page = std::make_unique<DocumentPage>(*context, shell);
        page->docfilterChange();
    }
    QPushButton* button(const char* name) const {
        return page->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QCheckBox* box(const char* name) const {
        return page->findChild<QCheckBox*>(QString::fromLatin1(name));
    }
    // Setting the current index does not emit the view's clicked signal, so the page's slot is
    // called by hand afterwards. The row counts within the list as it is narrowed at that moment.
    void clickRow(int row) {
        auto* grid = page->findChild<QTableView*>(QStringLiteral("DBGrid11"));
        grid->setCurrentIndex(grid->model()->index(row, 0));
        page->DBGrid11CellClick();
    }
    // Looks through the rows the dataset holds now, so the result changes with the two boxes and
    // is only good until the list is read again. A name that is filtered out gives -1.
    int rowOf(const char* name) {
        Dataset& ds = context->db.dataset(u"tblDocument");
        for (int r = 0; r < ds.recordCount(); ++r)
            if (ds.row(r).value(u"NAME").toString() == QLatin1String(name))
                return r;
        return -1;
    }
    // "ADSO" with '-' for a disabled button: Attach File, Delete File,
    // Save File, Open File.
    QString fileButtons() const {
        QString state;
        for (const auto& [name, letter] :
             {std::pair{"btnAttachDocumentFile", 'A'}, std::pair{"btnDeleteDocumentFile", 'D'},
              std::pair{"btnSaveAttachDocument", 'S'}, std::pair{"btnOpenDocument", 'O'}})
            state += button(name)->isEnabled() ? QLatin1Char(letter) : QLatin1Char('-');
        return state;
    }

    // Declared before the page, which is built with it, so that it is destroyed after the page.
    FakeShell shell;
    std::unique_ptr<DocumentPage> page;
};

TEST_F(DocumentPageTest, TheListIsReadWithoutTheFilesAndTheBoxesNarrowIt) {
    const Dataset& ds = context->db.dataset(u"tblDocument");
    // An index of -1 means the column was not selected at all; the path stays in the list although
    // the content does not.
    EXPECT_EQ(ds.columnIndex(u"FILE"), -1);
    EXPECT_GE(ds.columnIndex(u"PATH"), 0);
    // Vehicle alone leaves Registration and Old permit, both boxes leave Registration, and active
    // alone leaves Registration and Licence.
    const struct {
        bool vehicle, active;
        int rows;
    } cases[] = {{false, false, 3}, {true, false, 2}, {true, true, 1}, {false, true, 2}};
    // From the second case on exactly one box differs from the case before, so that single change
    // has to bring the new count.
    for (const auto& c : cases) {
        box("docfilter")->setChecked(c.vehicle);
        box("onlyactivedocuments")->setChecked(c.active);
        EXPECT_EQ(ds.recordCount(), c.rows) << c.vehicle << c.active;
    }
}

TEST_F(DocumentPageTest, AnAttachedFileStaysOnItsDocumentAndCanBeDropped) {
    box("docfilter")->setChecked(true);
    clickRow(rowOf("Old permit"));
    // A document without a stored file can only be given one; the other three buttons need content
    // to work on.
    EXPECT_EQ(fileButtons(), QStringLiteral("A---"));

    dialogs.expectOpenFile(folder.file(QStringLiteral("scan.pdf")));
    button("btnAttachDocumentFile")->click();
    // Still the attached document, in the list the box asks for.
    const Dataset& ds = context->db.dataset(u"tblDocument");
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.value(u"NAME").toString(), QStringLiteral("Old permit"));
    // Read by ID from the table, because the dataset has no FILE column. Comparing all 12 bytes
    // shows that the zero byte survived.
    EXPECT_EQ(documentfile::readContent(context->db.connection(), 2),
              QByteArray("%PDF-1.4\n\x00\x01\xff", 12));
    EXPECT_EQ(fileButtons(), QStringLiteral("ADSO"));

    dialogs.expectMessage(QStringLiteral("Delete"), {}, Dialogs::Yes);
    button("btnDeleteDocumentFile")->click();
    // In SQLite a NULL operand makes the whole || result NULL. COALESCE therefore lets a FILE that
    // is NULL or empty count as 0, while PATH, left bare, has to be an empty string and not NULL.
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '|' || COALESCE(LENGTH(FILE), 0) || '|' || "
                                   "PATH FROM DOCUMENT WHERE ID = 2")),
              QStringLiteral("Old permit|0|"));
    EXPECT_EQ(ds.value(u"NAME").toString(), QStringLiteral("Old permit"));
    EXPECT_EQ(fileButtons(), QStringLiteral("A---"));
}

TEST_F(DocumentPageTest, AFileAboveTheLimitIsRefusedWithAMessage) {
    // The page already exists here, so the limit has to be looked up when a file is attached. With
    // a limit of 1, the file below is 1024 * 1024 + 1 = 1048577 bytes, one byte too many.
    context->ini.set(keys::AttachmentSizeLimit, 1);
    folder.write(QStringLiteral("big.bin"), QByteArray(1024 * 1024 + 1, 'x'));
    clickRow(rowOf("Licence"));
    dialogs.expectOpenFile(folder.file(QStringLiteral("big.bin")));
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    button("btnAttachDocumentFile")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT COALESCE(LENGTH(FILE), 0) FROM DOCUMENT WHERE ID=3")),
              QStringLiteral("0"));
}

TEST_F(DocumentPageTest, SaveNeedsANameAndStoresEmptyLookupsAsNull) {
    button("btnNewDocument")->click();
    dialogs.expectMessage(QStringLiteral("Error"), missingData({"Document - Name"}));
    button("btnSaveDocument")->click();
    EXPECT_TRUE(page->creating());
    // Still the three rows of the fixture: the refused save inserted nothing, and the page stays
    // in creation so that the name can be filled in.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")), QStringLiteral("3"));

    auto* name = page->findChild<QLineEdit*>(QStringLiteral("dbdocumentname"));
    name->setText(QStringLiteral("Insurance card"));
    // setText() does not emit textEdited, which Qt keeps for typing by the user, so the signal is
    // sent by hand.
    emit name->textEdited(name->text());
    button("btnSaveDocument")->click();
    EXPECT_FALSE(page->creating());
    // Each IS NULL gives 1 or 0, so three NULL lookups read "111"; an empty string stored in one
    // of them would put a 0 there.
    EXPECT_EQ(query(QStringLiteral("SELECT (VEHICLEID IS NULL) || (PEOPLEID IS NULL) || "
                                   "(DOCTYPE IS NULL) || '|' || CREATEDBY FROM DOCUMENT WHERE "
                                   "NAME = 'Insurance card'")),
              QStringLiteral("111|admin"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The boxes hide the document just saved: both are cleared, the whole list
// is shown and the user is told so; Cancel of a row gone from the narrowed
// list does the same.
TEST_F(DocumentPageTest, ADocumentTheBoxesWouldHideClearsThemWithAWarning) {
    const Dataset& ds = context->db.dataset(u"tblDocument");
    for (const char* step : {"save", "cancel"}) {
        box("docfilter")->setChecked(true);
        box("onlyactivedocuments")->setChecked(true);
        // Only Registration passes both boxes. The second round relies on the repair at the end of
        // the loop to meet this again.
        ASSERT_EQ(ds.recordCount(), 1) << step;
        clickRow(0);
        if (QLatin1String(step) == QLatin1String("save")) {
            page->findChild<QCheckBox*>(QStringLiteral("dbdocumentactive"))->click();
        } else {
            // Changes the row behind the page's back, so that it no longer belongs to VAN-1 when
            // Cancel reads it again. The edit signalled below gives Cancel something to drop.
            exec("UPDATE DOCUMENT SET VEHICLEID = NULL WHERE NAME = 'Registration'");
            auto* name = page->findChild<QLineEdit*>(QStringLiteral("dbdocumentname"));
            emit name->textEdited(name->text() + QStringLiteral(" "));
        }
        dialogs.expectMessage(QStringLiteral("Application"),
                              QStringLiteral("Record visibility changed, so filtering has been "
                                             "disabled!"));
        button(QLatin1String(step) == QLatin1String("save") ? "btnSaveDocument"
                                                            : "btnCancelDocument")
            ->click();
        EXPECT_FALSE(box("docfilter")->isChecked()) << step;
        EXPECT_FALSE(box("onlyactivedocuments")->isChecked()) << step;
        EXPECT_EQ(ds.recordCount(), 3) << step;
        EXPECT_EQ(dialogs.pending(), 0u) << step;
        // Undoes both rounds' changes: save cleared ACTIVE and cancel cleared VEHICLEID. The
        // statement bypasses the dataset, so the list has to be read again before the next round.
        exec("UPDATE DOCUMENT SET ACTIVE = 1, VEHICLEID = 'VAN-1' WHERE NAME = 'Registration'");
        page->docfilterChange();
    }
    // Old permit is the one inactive document left, so neither round has touched another row.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT WHERE ACTIVE = 0")),
              QStringLiteral("1"));
}

TEST_F(DocumentPageTest, SaveFileAndOpenFileUseTheStoredCopyAndTurnThemselvesOff) {
    // The slot is called directly below because click() does nothing on a disabled button, and
    // Save File is disabled while there is no stored file.
    clickRow(rowOf("Licence"));
    // No stored file yet: Save File writes nothing and asks nothing.
    page->btnSaveAttachDocumentClick();
    dialogs.expectOpenFile(folder.file(QStringLiteral("scan.pdf")));
    button("btnAttachDocumentFile")->click();
    ASSERT_EQ(fileButtons(), QStringLiteral("ADSO"));

    const QString target = folder.file(QStringLiteral("copy.pdf"));
    dialogs.expectSaveFile(target);
    button("btnSaveAttachDocument")->click();
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("%PDF-1.4\n\x00\x01\xff", 12));
    // Saving turns off Save File alone; Open File stays on until it is used itself.
    EXPECT_EQ(fileButtons(), QStringLiteral("AD-O"));

    button("btnOpenDocument")->click();
    // Must be an ASSERT, since front() on an empty list is undefined. Only the end of the path is
    // compared, as the page picks the folder for the copy it opens.
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(opener.opened.front().endsWith(QLatin1String("scan.pdf")));
    EXPECT_EQ(fileButtons(), QStringLiteral("AD--"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
