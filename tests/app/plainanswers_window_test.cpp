// A slip of the keyboard or an ordinary moment meets a plain answer in the
// real window, never the fault report: a number or date a prompt or a panel
// cannot read is told naming its question, and nothing is written; an
// export while a record is being typed writes the rows as they are stored
// and leaves the typing as it is.
#include "app/workarea.h"
#include "support/windowtest.h"

#include <QPlainTextEdit>
#include <QProcess>

namespace {

// Every text of an Excel 2007 workbook's parts, as one text.
QString workbookTexts(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\n"
                                 "z = zipfile.ZipFile(sys.argv[1])\n"
                                 "print(''.join(z.read(n).decode('utf-8') for n in z.namelist()))"),
                  path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "reading " << path.toStdString()
                      << " failed: " << reader.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(reader.readAllStandardOutput());
}

class PlainAnswersWindowTest : public WindowTest {
protected:
    PlainAnswersWindowTest() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1), "
             "('17', 'Shell', 1), ('20', 'V-Power', 1);"
             "INSERT INTO VEHICLE (IDNAME, ACTIVE, FUELTYPE1) VALUES ('VAN-1', 1, 'Diesel');"
             "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, COST, FUELTYPE, BRAND, "
             "PRODUCT, NOTE) VALUES "
             "('VAN-1', '2026-01-05', 500, 20, 30, 'Diesel', 'Shell', 'V-Power', 'stored note')");
    }

    void typeMemo(const char* memo, const QString& text) {
        auto* m = named<QPlainTextEdit>(memo);
        ASSERT_NE(m, nullptr) << memo;
        m->setPlainText(text);
        settle();
    }

    // No message of the run was the fault report.
    void expectNoErrorReport() {
        for (const auto& shown : dialogs.shown())
            EXPECT_NE(shown.caption, QStringLiteral("ERROR")) << shown.text.toStdString();
        EXPECT_TRUE(context->report.CalledBy().isEmpty());
    }
};

} // namespace

// Export while a fill-up is being changed or added: the file holds the
// fill-ups as stored, the typing stays on the page unsaved, and Save then
// stores it.
TEST_F(PlainAnswersWindowTest, AnExportWhileARecordIsTypedWritesWhatIsStored) {
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn31");
    ASSERT_EQ(page(), QStringLiteral("tab2"));
    clickRow("DBGrid2", 0);
    typeMemo("dbfuelnote", QStringLiteral("typed note"));
    const QString file = folder.file(QStringLiteral("fuel.xlsx"));
    dialogs.expectSaveFile(file);
    dialogs.expectMessage(QStringLiteral("Exporting..."),
                          QStringLiteral("Exporting has been successfully finished"));
    click("btnExport2");
    EXPECT_EQ(dialogs.pending(), 0u);
    QString written = workbookTexts(file);
    EXPECT_TRUE(written.contains(QStringLiteral("stored note")));
    EXPECT_FALSE(written.contains(QStringLiteral("typed note")));
    EXPECT_EQ(named<QPlainTextEdit>("dbfuelnote")->toPlainText(), QStringLiteral("typed note"));
    ASSERT_TRUE(enabled("btnSaveFuel"));
    click("btnSaveFuel");
    EXPECT_EQ(query(QStringLiteral("SELECT NOTE FROM FUEL")), QStringLiteral("typed note"));

    // A new fill-up being typed is not in the file either.
    typeFillUp(QStringLiteral("900"), QStringLiteral("25"), QStringLiteral("40"));
    dialogs.expectSaveFile(file);
    dialogs.expectMessage(QStringLiteral("Exporting..."), {}, Dialogs::Yes);
    dialogs.expectMessage(QStringLiteral("Exporting..."),
                          QStringLiteral("Exporting has been successfully finished"));
    click("btnExport2");
    written = workbookTexts(file);
    EXPECT_TRUE(written.contains(QStringLiteral("typed note")));
    EXPECT_FALSE(written.contains(QStringLiteral(">900<")));
    EXPECT_EQ(editText("dbfuelodometer"), QStringLiteral("900"));
    click("btnSaveFuel");
    EXPECT_EQ(count("SELECT COUNT(*) FROM FUEL"), 2);
    expectNoErrorReport();
}
