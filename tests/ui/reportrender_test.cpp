// A filled report template written as PDF and read back by pdftotext.
#include "core/exceptions.h"
#include "core/refusal.h"
#include "core/reporttemplate.h"
#include "support/filesizelimit.h"
#include "support/qtprinters.h"
#include "support/tempfolder.h"
#include "ui/reportrender.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>


namespace {

// Passes "-" as the output file so that pdftotext writes to standard output; -layout keeps words
// that share a printed line on one line, which the phrase checks rely on. A failed run is recorded
// but does not stop the function, so the caller then compares whatever text came.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

const char* const kTemplate = R"(<report name="receipt" width="148" height="105">
  <memo x="10" y="10" width="128" height="8" size="14" bold="true" align="center">RECEIPT [NUMBER]</memo>
  <memo name="Who" x="10" y="25" width="80" height="6" frame="true">[NUMBER]</memo>
  <memo x="10" y="35" width="128" height="6">Code stays: [NUMBER*2] [Exec(rm)] [MISSING]</memo>
  <line x1="10" y1="45" x2="138" y2="45"/>
</report>)";

TEST(ReportRender, APdfShowsTheFilledTextsAndNothingEvaluated) {
    TempFolder folder;
    report::Template t = report::parseTemplate(kTemplate);
    // Text set from the program is printed literally: the [NUMBER] inside it must not be filled
    // in, although the same mark in the heading memo is.
    t.setMemoText(QStringLiteral("Who"), QStringLiteral("Ann [NUMBER] Lee"));
    const QString path = folder.file(QStringLiteral("receipt.pdf"));
    report::savePdf(path, t, {{"NUMBER", "R-0042"}});

    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("RECEIPT R-0042"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ann [NUMBER] Lee"))) << text.toStdString();
    // [NUMBER*2] stays although NUMBER has a value, and [MISSING] stays because the map holds no
    // such name.
    EXPECT_TRUE(text.contains(QStringLiteral("Code stays: [NUMBER*2] [Exec(rm)] [MISSING]")))
        << text.toStdString();
    // One page of the template's size (148 x 105 mm is 420 x 298 points).
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString pdf = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
        << pdf.toStdString();
    // 148 / 25.4 * 72 is 419.5 and 105 / 25.4 * 72 is 297.6, so the pattern accepts either
    // rounding of both sides.
    EXPECT_TRUE(
        pdf.contains(QRegularExpression(QStringLiteral("Page size:\\s+4(19|20)\\S* x 29[78]"))))
        << pdf.toStdString();
}

TEST(ReportRender, PaintsIntoTheTargetItIsGiven) {
    // A framed memo filling the right half of a small page: the left half
    // stays white, the frame is drawn on the right.
    const report::Template t = report::parseTemplate(
        "<report width='100' height='50'><memo x='50' y='0' width='50' height='50' "
        "frame='true'/></report>");
    // Ten pixels to one template unit: the memo's left edge at x 50 falls on pixel column 500,
    // column 250 lies in the empty half, and column 750 is inside the frame, where the memo has no
    // text.
    QImage image(1000, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        report::paint(painter, t, {}, QRectF(0, 0, 1000, 500));
    }
    EXPECT_EQ(image.pixelColor(250, 250), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(500, 250), QColor(Qt::white)); // the frame's left side
    EXPECT_EQ(image.pixelColor(750, 250), QColor(Qt::white));
}

TEST(ReportRender, APdfThatCannotBeWrittenIsAnInputError) {
    const report::Template t = report::parseTemplate(kTemplate);
    EXPECT_THROW(report::savePdf(QStringLiteral("/nonexistent/folder/receipt.pdf"), t, {}),
                 EInOutError);
}

// On a full disk the earlier PDF of that name stays byte for byte, and the
// save is refused as a full disk, naming the file and its folder.
TEST(ReportRender, APdfOnAFullDiskKeepsTheEarlierFile) {
    const report::Template t = report::parseTemplate(kTemplate);
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("receipt.pdf"));
    report::savePdf(path, t, {{"NUMBER", "R-0001"}});
    const QByteArray earlier = folder.read(QStringLiteral("receipt.pdf"));
    ASSERT_GT(earlier.size(), 200);
    {
        // A quarter of the earlier file's size makes the second save, whose text is longer, run
        // out of room partway. The limit is confined to this block so that the checks after it
        // read the folder without it.
        const FileSizeLimit full(earlier.size() / 4);
        ASSERT_TRUE(full.active());
        try {
            report::savePdf(path, t, {{"NUMBER", "R-0002 with a longer text"}});
            ADD_FAILURE() << "saved on a full disk";
        } catch (const ERefused& e) {
            EXPECT_STREQ(e.textId(), "disk_1");
            EXPECT_EQ(e.args(), (QStringList{QDir::toNativeSeparators(path),
                                             QDir::toNativeSeparators(folder.path())}));
        }
    }
    EXPECT_EQ(folder.read(QStringLiteral("receipt.pdf")), earlier);
    // Hidden files are listed too, so a partly written file left beside the PDF would fail the
    // check.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("receipt.pdf")});
}

} // namespace
