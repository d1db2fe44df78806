#include "masterdata/documentpage.h"

#include "base/appcontext.h"
#include "base/settingskeys.h"
#include "data/dataset.h"
#include "masterdata/documentfile.h"
#include "support/fakeshell.h"
#include "support/pagetest.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Three documents: "Registration" of VAN-1 (active), "Old permit" of VAN-1
// (inactive) and "Licence" of nobody's vehicle; VAN-1 is the Main page's
// vehicle.
class DocumentPageTest : public PageTest {
protected:
    DocumentPageTest() {
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
             "INSERT INTO DOCUMENT (ID, NAME, VEHICLEID, ACTIVE, CREATEDBY) VALUES "
             "(1, 'Registration', 'VAN-1', 1, 'admin'), (2, 'Old permit', 'VAN-1', 0, 'admin'), "
             "(3, 'Licence', NULL, 1, 'admin')");
        folder.write(QStringLiteral("scan.pdf"), QByteArray("%PDF-1.4\n\x00\x01\xff", 12));
        openProgram({"tblDocument"});
        shell.vehicle = QStringLiteral("VAN-1");
        page = std::make_unique<DocumentPage>(*context, shell);
        page->docfilterChange();
    }
    QPushButton* button(const char* name) const {
        return page->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QCheckBox* box(const char* name) const {
        return page->findChild<QCheckBox*>(QString::fromLatin1(name));
    }
    void clickRow(int row) {
        auto* grid = page->findChild<QTableView*>(QStringLiteral("DBGrid11"));
        grid->setCurrentIndex(grid->model()->index(row, 0));
        page->DBGrid11CellClick();
    }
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

    FakeShell shell;
    std::unique_ptr<DocumentPage> page;
};

TEST_F(DocumentPageTest, TheListIsReadWithoutTheFilesAndTheBoxesNarrowIt) {
    const Dataset& ds = context->db.dataset(u"tblDocument");
    EXPECT_EQ(ds.columnIndex(u"FILE"), -1);
    EXPECT_GE(ds.columnIndex(u"PATH"), 0);
    const struct {
        bool vehicle, active;
        int rows;
    } cases[] = {{false, false, 3}, {true, false, 2}, {true, true, 1}, {false, true, 2}};
    for (const auto& c : cases) {
        box("docfilter")->setChecked(c.vehicle);
        box("onlyactivedocuments")->setChecked(c.active);
        EXPECT_EQ(ds.recordCount(), c.rows) << c.vehicle << c.active;
    }
}

TEST_F(DocumentPageTest, AnAttachedFileStaysOnItsDocumentAndCanBeDropped) {
    box("docfilter")->setChecked(true);
    clickRow(rowOf("Old permit"));
    EXPECT_EQ(fileButtons(), QStringLiteral("A---"));

    dialogs.expectOpenFile(folder.file(QStringLiteral("scan.pdf")));
    button("btnAttachDocumentFile")->click();
    // Still the attached document, in the list the box asks for.
    const Dataset& ds = context->db.dataset(u"tblDocument");
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.value(u"NAME").toString(), QStringLiteral("Old permit"));
    EXPECT_EQ(documentfile::readContent(context->db.connection(), 2),
              QByteArray("%PDF-1.4\n\x00\x01\xff", 12));
    EXPECT_EQ(fileButtons(), QStringLiteral("ADSO"));

    dialogs.expectMessage(QStringLiteral("Delete"), {}, Dialogs::Yes);
    button("btnDeleteDocumentFile")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '|' || COALESCE(LENGTH(FILE), 0) || '|' || "
                                   "PATH FROM DOCUMENT WHERE ID = 2")),
              QStringLiteral("Old permit|0|"));
    EXPECT_EQ(ds.value(u"NAME").toString(), QStringLiteral("Old permit"));
    EXPECT_EQ(fileButtons(), QStringLiteral("A---"));
}

TEST_F(DocumentPageTest, AFileAboveTheLimitIsRefusedWithAMessage) {
    context->ini.set(keys::AttachmentSizeLimit, 1);
    folder.write(QStringLiteral("big.bin"), QByteArray(1024 * 1024 + 1, 'x'));
    clickRow(rowOf("Licence"));
    dialogs.expectOpenFile(folder.file(QStringLiteral("big.bin")));
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    button("btnAttachDocumentFile")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT COALESCE(LENGTH(FILE), 0) FROM DOCUMENT WHERE ID=3")),
              QStringLiteral("0"));
}

} // namespace
