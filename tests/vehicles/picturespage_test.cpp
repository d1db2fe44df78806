/*
 * Drives the pictures page of a vehicle through its buttons and grid, and checks the result both
 * on the page and in the PICTURE table. The fixture fills the database, opens the program's
 * datasets, places the vehicle dataset on TRUCK-1 and opens the page for it, so its tests start
 * from the same rows with none clicked. Dialogs are queued on the dialogs object before the click
 * that raises them, and copies handed to the system are collected by the opener. Stored content is
 * read back over a separate connection, so a test sees what reached the database.
 */
#include "vehicles/picturespage.h"

#include "core/storedfile.h"
#include "data/dataset.h"
#include "support/filesizelimit.h"
#include "support/pagetest.h"
#include "ui/widgets/picturefield.h"
#include "vehicles/vehiclepictures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>

namespace {

// Different colours give different bytes, so a mix-up between rows shows up in a plain comparison
// of the content.
QByteArray pngBytes(Qt::GlobalColor colour) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// TRUCK-1 with the saved picture "Front" (its file still at its path), the
// saved "Back" whose file has been moved away, and "Papers", a row without
// content written by another program; VAN-2 with a picture of its own.
class PicturesPageTest : public PageTest {
protected:
    // The rows must exist before openProgram, and the vehicle dataset must stand on TRUCK-1 before
    // the page opens. EXPECT is used here because the ASSERT macros return from the function,
    // which a constructor does not allow.
    PicturesPageTest() {
        exec("INSERT INTO VEHICLE (ID, IDNAME, ACTIVE) VALUES (1, 'TRUCK-1', 1), "
             "(2, 'VAN-2', 1)");
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('30', 'Photo', 1)");
        front = pngBytes(Qt::red);
        frontPath = folder.file(QStringLiteral("front.png"));
        folder.write(QStringLiteral("front.png"), front);
        storePicture("TRUCK-1", "Front", front, frontPath, true);
        // Nothing is written at this path, so the content of "Back" exists only in the database.
        storePicture("TRUCK-1", "Back", pngBytes(Qt::blue),
                     folder.file(QStringLiteral("gone/back.png")), true);
        storePicture("TRUCK-1", "Papers", {}, {}, false);
        storePicture("VAN-2", "Van", pngBytes(Qt::green), {}, true);
        openProgram({"tblVehicle", "tblPicture"});
        EXPECT_TRUE(context->db.dataset(u"tblVehicle").locate(u"IDNAME", Value("TRUCK-1")));
        page = std::make_unique<PicturesPage>(*context, shell);
        page->openFor(QStringLiteral("TRUCK-1"));
    }

    // Writes past the page over a connection of its own. A page that is already open has to be
    // opened again to list the row.
    void storePicture(const char* vehicle, const char* name, const QByteArray& content,
                      const QString& path, bool saved) {
        Connection db;
        db.open(dbPath());
        Statement st = db.prepare(QStringLiteral(
            "INSERT INTO PICTURE (VEHICLEID, NAME, PICTURE, PATH, CREATEDBY) VALUES (?,?,?,?,?)"));
        st.bind(1, Value(vehicle));
        st.bind(2, Value(name));
        // Empty content is bound as a default Value, not as an empty blob; the path below is
        // treated the same way.
        st.bind(3, content.isEmpty() ? Value() : Value(content));
        st.bind(4, path.isEmpty() ? Value() : Value(path));
        // CREATEDBY marks a row as saved. "Side", saved later with no content or path, gets the
        // Attach button, while "Papers", which lacks this mark, does not.
        st.bind(5, saved ? Value("admin") : Value());
        st.step();
    }
    QPushButton* button(const char* name) const {
        auto* b = page->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Attach, Open, Save as "+" (enabled) or "-".
    QString fileButtons() const {
        // The order of the names fixes the place of each sign: "+-+" means that only Open is off.
        QString s;
        for (const char* name : {"btnAttachPictureFile", "btnOpenPicture", "btnSaveAttachPicture"})
            s += button(name)->isEnabled() ? QLatin1Char('+') : QLatin1Char('-');
        return s;
    }
    // The dataset's record index is used as the grid row, so both must have the same order. The
    // function returns void because FAIL needs that.
    void clickRow(const char* name) {
        const Dataset& ds = page->dataset();
        for (int r = 0; r < ds.recordCount(); ++r) {
            if (ds.row(r).value(u"NAME").toString() == QLatin1String(name))
                return clickGridRow(*page->grid(), r);
        }
        FAIL() << "no picture " << name;
    }
    // A name without a row gives an empty array. The page's write must be committed to be seen
    // from this second connection.
    QByteArray stored(const char* name) {
        Connection db;
        db.open(dbPath());
        Statement st = db.prepare(QStringLiteral("SELECT PICTURE FROM PICTURE WHERE NAME=?"));
        st.bind(1, Value(name));
        return st.step() ? st.value(0).toByteArray() : QByteArray();
    }
    QString currentName() const { return page->dataset().value(u"NAME").toString(); }

    // The shell is declared before the page that uses it, because members are destroyed in reverse
    // order and the page must go first.
    PageShell shell;
    std::unique_ptr<PicturesPage> page;
    QByteArray front;
    QString frontPath;
};

TEST_F(PicturesPageTest, FileButtonsFollowTheClickedRow) {
    const std::pair<const char*, const char*> cases[] = {
        {"Front", "+++"},  // saved, file still there, content stored
        {"Back", "+-+"},   // the file moved away: the content can still be saved
        {"Papers", "---"}, // not saved by the page, no content, no path
    };
    // "Front" is already the current record when the page opens, but only a click on a row turns
    // the file buttons on.
    EXPECT_EQ(fileButtons(), QStringLiteral("---"));
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        clickRow(name);
        EXPECT_EQ(fileButtons(), QString::fromLatin1(expected));
    }
    // Every record operation turns them off again.
    clickRow("Front");
    button("btnRefreshPicture")->click();
    EXPECT_EQ(fileButtons(), QStringLiteral("---"));
    clickRow("Front");
    // The answer is No, so the row stays, and the buttons must still go off.
    dialogs.expectMessage(QStringLiteral("Delete"), {}, Dialogs::No);
    button("btnDeletePicture")->click();
    EXPECT_EQ(fileButtons(), QStringLiteral("---"));
}

// Follows one new row through a refused save, a good save, a click and an attach, since the file
// buttons depend on each of these steps.
TEST_F(PicturesPageTest, NewRowTakesAFileOnlyAfterItIsSavedAndClickedAgain) {
    clickRow("Front");
    button("btnNewPicture")->click();
    ASSERT_TRUE(page->creating());
    EXPECT_EQ(fileButtons(), QStringLiteral("---"));
    // The refused save leaves the page in creating mode, so the name can be filled in and Save
    // clicked again.
    dialogs.expectMessage(QStringLiteral("Error"), missingData({"Name"}));
    button("btnSavePicture")->click();
    EXPECT_TRUE(page->creating());

    typeText(*page, "dbpicturename", QStringLiteral("Side"));
    pickValue(*page, "dbpicturetype", QStringLiteral("Photo"));
    button("btnSavePicture")->click();
    EXPECT_FALSE(page->creating());
    // In SQL, joining with NULL gives NULL, so one missing column spoils the whole text. The
    // closing 1 says that no content is stored yet.
    EXPECT_EQ(query(QStringLiteral("SELECT VEHICLEID || '/' || TYPE || '/' || CREATEDBY || '/' || "
                                   "(PICTURE IS NULL) FROM PICTURE WHERE NAME='Side'")),
              QStringLiteral("TRUCK-1/Photo/admin/1"));
    EXPECT_EQ(fileButtons(), QStringLiteral("---"));

    clickRow("Side");
    // The row now counts as saved, so Attach is on; with no path there is nothing to open, and
    // with no content nothing to save.
    EXPECT_EQ(fileButtons(), QStringLiteral("+--"));
    context->ini.set(keys::AttachmentFolderName, folder.path());
    dialogs.expectOpenFile(frontPath);
    button("btnAttachPictureFile")->click();
    EXPECT_EQ(dialogs.shown().back().initialDir, folder.path());
    EXPECT_EQ(stored("Side"), front);
    EXPECT_EQ(query(QStringLiteral("SELECT PATH FROM PICTURE WHERE NAME='Side'")), frontPath);
    // The list was read again and starts at its first row.
    EXPECT_EQ(page->dataset().recNo(), 1);
    // Three rows of the fixture plus "Side"; the picture of VAN-2 is not counted.
    EXPECT_EQ(page->dataset().recordCount(), 4);
    EXPECT_FALSE(button("btnAttachPictureFile")->isEnabled());
    context->db.announceCommits(); // what follows the handler
    EXPECT_EQ(context->db.LastDataVersion(), context->db.dataVersion());
}

// The new content is not an image: the bytes are stored as they are, and the path changes along
// with them.
TEST_F(PicturesPageTest, AttachingAgainReplacesContentAndPath) {
    const QByteArray other = "%PDF-1.4 any file type";
    folder.write(QStringLiteral("letter.pdf"), other);
    clickRow("Front");
    dialogs.expectOpenFile(folder.file(QStringLiteral("letter.pdf")));
    button("btnAttachPictureFile")->click();
    EXPECT_EQ(stored("Front"), other);
    EXPECT_EQ(query(QStringLiteral("SELECT PATH FROM PICTURE WHERE NAME='Front'")),
              folder.file(QStringLiteral("letter.pdf")));
    // The attach dialog starts in the program's folder by default.
    EXPECT_EQ(dialogs.shown().back().initialDir, folder.path());
}

// The row is clicked once for three attempts, so Attach has to stay on after a cancelled dialog
// and after a file that does not exist.
TEST_F(PicturesPageTest, CancelledOrMissingFileAndMissingRightAttachNothing) {
    clickRow("Front");
    dialogs.expectOpenFile(std::nullopt);
    button("btnAttachPictureFile")->click();
    dialogs.expectOpenFile(folder.file(QStringLiteral("nothing-here.png")));
    button("btnAttachPictureFile")->click();
    // The list of rights lacks the one for saving. No file dialog is queued for this attempt, as
    // the refusal comes before it.
    context->session.UserRights = QStringLiteral(",N,D,");
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to save!"));
    button("btnAttachPictureFile")->click();
    // Clicking a disabled button does nothing, so an empty queue is the proof that each attempt
    // really reached its dialog.
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(stored("Front"), front);
    EXPECT_EQ(query(QStringLiteral("SELECT PATH FROM PICTURE WHERE NAME='Front'")), frontPath);
}

// "Back" has no file at its path, so the bytes written can only come from the database.
TEST_F(PicturesPageTest, SaveFileWritesTheStoredContentAfterTheFileMoved) {
    clickRow("Back");
    const QString target = folder.file(QStringLiteral("copy.png"));
    folder.write(QStringLiteral("copy.png"), "old content");
    dialogs.expectSaveFile(target);
    button("btnSaveAttachPicture")->click();
    EXPECT_EQ(folder.read(QStringLiteral("copy.png")), stored("Back"));
    EXPECT_FALSE(button("btnSaveAttachPicture")->isEnabled());

    // On a full disk the error is reported and the earlier file stays whole.
    clickRow("Back");
    // The first save replaced this text, so it is put back before the limit below applies, to have
    // something that a failed save could damage.
    folder.write(QStringLiteral("copy.png"), "old content");
    {
        const FileSizeLimit fullDisk(2);
        // Where the limit cannot be set, the attempt is left out and the old content is simply
        // still there.
        if (fullDisk.active()) {
            dialogs.expectSaveFile(target);
            dialogs.expectMessage({}, {}); // the error report
            dialogs.expectMessage({}, {}); // error.log cannot grow either
            button("btnSaveAttachPicture")->click();
        }
    }
    EXPECT_EQ(folder.read(QStringLiteral("copy.png")), QByteArray("old content"));

    // A cancelled dialog writes nothing and still turns the button off.
    clickRow("Front");
    dialogs.expectSaveFile(std::nullopt);
    button("btnSaveAttachPicture")->click();
    EXPECT_FALSE(button("btnSaveAttachPicture")->isEnabled());
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Both kinds of slash count on every platform, and the last of either decides:
// "D:/mixed\both/scan.pdf" is cut after "both/". Without a delimiter the whole text is the name;
// after a closing one it is empty.
TEST(PictureFileName, IsTheTextAfterTheLastDelimiter) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ann/cars/front.png", "front.png"},
        {"C:\\Fleet\\Pictures\\side view.jpg", "side view.jpg"},
        {"D:/mixed\\both/scan.pdf", "scan.pdf"},
        {"plain.gif", "plain.gif"},
        {"/folder/", ""},
        {"", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(storedfile::fileNamePart(QString::fromUtf8(path)), QString::fromUtf8(name))
            << path;
}

TEST_F(PicturesPageTest, OpenFileHandsAPrivateCopyOfTheStoredContentToTheOpener) {
    clickRow("Front");
    button("btnOpenPicture")->click();
    EXPECT_FALSE(button("btnOpenPicture")->isEnabled());
    ASSERT_EQ(opener.opened.size(), 1);
    const QString copy = opener.opened.front();
    // The copy lies elsewhere but keeps the file name, and with it the ending.
    EXPECT_NE(copy, frontPath);
    EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("front.png"));
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), front);
    // These are the bits for group and others. The file may not be executable for its owner
    // either, but its folder is tested without that bit, since an owner needs it to enter a
    // folder.
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(file.permissions() & (others | QFile::ExeOwner | QFile::ExeUser));
    EXPECT_FALSE(QFile::permissions(QFileInfo(copy).absolutePath()) & others);

    // The copy is what opens: a changed file at the recorded path does not.
    folder.write(QStringLiteral("front.png"), "changed outside");
    // Open turned its button off, so the row is clicked again first.
    clickRow("Front");
    button("btnOpenPicture")->click();
    ASSERT_EQ(opener.opened.size(), 2);
    QFile second(opener.opened.back());
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), front);
}

TEST_F(PicturesPageTest, ContentThatWouldRunIsNeverHandedToTheSystem) {
    // The ending or the first bytes can give a program away: "photo.png" starts like an ELF binary
    // and "notes.txt" like a script. The length 4 keeps the zero byte, and the split literal stops
    // "E" from being read as part of the hex escape.
    const std::pair<const char*, QByteArray> cases[] = {
        {"setup.exe", QByteArray("MZ\x90\x00", 4)},
        {"start.sh", "echo hi"},
        {"photo.png", QByteArray("\x7f"
                                 "ELF\x02\x01",
                                 6)},
        {"notes.txt", "#!/bin/sh\nrm -rf ~"},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        const QString path = folder.file(QString::fromLatin1(name));
        folder.write(QString::fromLatin1(name), content);
        // Only one "Tool" row may exist, as clickRow takes the first match.
        exec("DELETE FROM PICTURE WHERE NAME='Tool'");
        storePicture("TRUCK-1", "Tool", content, path, true);
        page->openFor(QStringLiteral("TRUCK-1"));
        clickRow("Tool");
        // The buttons do not show the refusal; it happens when Open is clicked.
        EXPECT_EQ(fileButtons(), QStringLiteral("+++"));
        button("btnOpenPicture")->click();
        EXPECT_FALSE(button("btnOpenPicture")->isEnabled());
    }
    // Checked after all four cases: nothing was opened, and no dialog was shown either.
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(dialogs.shown().empty());
}

// Up goes to the next row and Down to the one before. The path is Front, Front (Down at the
// start), Back, Papers, Papers (Up at the end), Back.
TEST_F(PicturesPageTest, BrowsingMovesRowByRowAndStopsAtTheEnds) {
    auto* image = page->findChild<PictureField*>(QStringLiteral("dbpicture"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(currentName(), QStringLiteral("Front"));
    EXPECT_EQ(image->bytes(), front);
    button("btnPictureDown")->click();
    EXPECT_EQ(currentName(), QStringLiteral("Front"));
    button("btnPictureUp")->click();
    EXPECT_EQ(currentName(), QStringLiteral("Back"));
    EXPECT_EQ(image->bytes(), stored("Back"));
    EXPECT_EQ(page->grid()->currentIndex().row(), 1);
    button("btnPictureUp")->click();
    button("btnPictureUp")->click();
    EXPECT_EQ(currentName(), QStringLiteral("Papers"));
    // "Papers" has no content, so the field must be emptied instead of keeping the picture of
    // "Back".
    EXPECT_TRUE(image->isEmpty());
    button("btnPictureDown")->click();
    EXPECT_EQ(currentName(), QStringLiteral("Back"));
}

TEST_F(PicturesPageTest, OtherVehicleShowsItsOwnPicturesAndNewRowsBelongToIt) {
    // The vehicle dataset is moved first, in the same order as in the fixture.
    ASSERT_TRUE(context->db.dataset(u"tblVehicle").locate(u"IDNAME", Value("VAN-2")));
    page->openFor(QStringLiteral("VAN-2"));
    EXPECT_EQ(page->dataset().recordCount(), 1);
    EXPECT_EQ(currentName(), QStringLiteral("Van"));
    button("btnNewPicture")->click();
    // Only a name is typed: a picture can be saved without a type.
    typeText(*page, "dbpicturename", QStringLiteral("Roof"));
    button("btnSavePicture")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT VEHICLEID FROM PICTURE WHERE NAME='Roof'")),
              QStringLiteral("VAN-2"));
    EXPECT_EQ(page->dataset().recordCount(), 2);
}

} // namespace
