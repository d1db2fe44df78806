// The report template reader: the objects a template holds, how placeholders
// are filled, and the templates it refuses.
#include "core/exceptions.h"
#include "core/reporttemplate.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

using report::Values;

// Some attributes are left out on purpose to show the defaults: the second memo has no text and no
// font size, the third no name, the second line no width. The line break inside the third memo is
// part of its text.
const char* const kSmall = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="sample" width="148" height="105" font="Serif" size="9">
  <!-- a comment is skipped -->
  <memo name="Title" x="10" y="5" width="128" height="8" size="14" bold="true" align="center">SAMPLE</memo>
  <memo name="Number" x="10.5" y="20" width="40" height="6" frame="true" valign="center"/>
  <memo x="10" y="30" width="120" height="12" font="Mono" italic="1" align="right" wrap="false">Order [TOID]
of [DATE]</memo>
  <line x1="10" y1="50" x2="138" y2="50" width="0.5"/>
  <line x1="10" y1="60" x2="138" y2="60"/>
</report>)";

TEST(ReportTemplate, ReadsThePageItsMemosAndLines) {
    const report::Template t = report::parseTemplate(kSmall);
    EXPECT_EQ(t.name, QStringLiteral("sample"));
    EXPECT_EQ(t.pageSize, QSizeF(148, 105));
    // The counts are asserted because the memos and lines are then reached by index, in the order
    // in which the template lists them.
    ASSERT_EQ(t.memos.size(), 3u);
    ASSERT_EQ(t.lines.size(), 2u);

    const report::Memo& title = t.memos[0];
    EXPECT_EQ(title.name, QStringLiteral("Title"));
    EXPECT_EQ(title.rect, QRectF(10, 5, 128, 8));
    EXPECT_EQ(title.font.family, QStringLiteral("Serif")); // the page's
    EXPECT_EQ(title.font.size, 14);
    EXPECT_TRUE(title.font.bold);
    EXPECT_FALSE(title.font.italic);
    EXPECT_EQ(title.align, report::Align::Center);
    EXPECT_EQ(title.text, QStringLiteral("SAMPLE"));

    const report::Memo& number = t.memos[1];
    EXPECT_EQ(number.rect, QRectF(10.5, 20, 40, 6));
    // The memo gives no size of its own, so it takes the 9 of the report element; the title above
    // overrides that with 14.
    EXPECT_EQ(number.font.size, 9);
    EXPECT_TRUE(number.frame);
    EXPECT_EQ(number.valign, report::VAlign::Center);
    EXPECT_EQ(number.text, QString());

    const report::Memo& order = t.memos[2];
    EXPECT_EQ(order.name, QString());
    EXPECT_EQ(order.font.family, QStringLiteral("Mono"));
    // The template writes italic="1" here and bold="true" in the title; both spellings switch the
    // style on.
    EXPECT_TRUE(order.font.italic);
    EXPECT_EQ(order.align, report::Align::Right);
    EXPECT_FALSE(order.wrap);
    EXPECT_EQ(order.text, QStringLiteral("Order [TOID]\nof [DATE]"));

    EXPECT_EQ(t.lines[0].from, QPointF(10, 50));
    EXPECT_EQ(t.lines[0].to, QPointF(138, 50));
    EXPECT_EQ(t.lines[0].width, 0.5);
    // A line without a width gets 0.2.
    EXPECT_EQ(t.lines[1].width, 0.2);
}

// The default size is 210 by 297, and a report without any memos or lines is still a valid
// template.
TEST(ReportTemplate, APageWithoutSizeIsA4) {
    const report::Template t = report::parseTemplate("<report/>");
    EXPECT_EQ(t.pageSize, QSizeF(210, 297));
    EXPECT_TRUE(t.memos.empty());
}

// The text is gone through once and inserted values are not searched again, so the [TOID] inside
// the driver's value survives. A name must match exactly, including case and blanks, or the
// brackets stay in the printed text.
TEST(ReportTemplate, PlaceholdersAreReplacedByValuesAndNeverEvaluated) {
    const Values values = {
        {"TOID", "TO_000012"}, {"DRIVER", "Ann [TOID] Lee"}, {"EMPTY", ""}, {"A", "2"}, {"B", "3"}};
    // With doubled brackets only the inner pair forms a placeholder, so [[TOID]] keeps its outer
    // pair. In [A]+[B] each name is replaced on its own and the plus sign stays text, giving 2+3
    // and not 5. A bracket that is never closed is left alone.
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"No. [TOID]", "No. TO_000012"},
        {"[TOID][TOID]", "TO_000012TO_000012"},
        {"[EMPTY]|", "|"},
        // An unknown name stays as written.
        {"[NOPE] and [toid]", "[NOPE] and [toid]"},
        // What looks like an expression or a call is text.
        {"[A+B]", "[A+B]"},
        {"[A]+[B]", "2+3"},
        {"[TOID.Length]", "[TOID.Length]"},
        {"[Sum(A)]", "[Sum(A)]"},
        {"[[TOID]]", "[TO_000012]"},
        {"[] [ TOID ] [TOID", "[] [ TOID ] [TOID"},
        // A value that holds a placeholder is printed as it stands.
        {"[DRIVER]", "Ann [TOID] Lee"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(report::fillPlaceholders(QString::fromUtf8(c.text), values),
                  QString::fromUtf8(c.printed));
    }
}

// A memo's text has two sources with different rules: text from the template has its placeholders
// filled, text set by the program does not. User data that happens to hold brackets is thus
// printed unchanged.
TEST(ReportTemplate, AMemoSetByNamePrintsItsTextAsItStands) {
    report::Template t = report::parseTemplate(kSmall);
    const Values values = {{"TOID", "TO_1"}, {"DATE", "04/03/2026"}};
    EXPECT_EQ(report::printedText(t.memos[2], values), QStringLiteral("Order TO_1\nof 04/03/2026"));

    t.setMemoText(QStringLiteral("Number"), QStringLiteral("[TOID]"));
    // TOID has a value here, so filling this text would print TO_1; the brackets show that it was
    // left alone.
    EXPECT_EQ(report::printedText(*t.findMemo(QStringLiteral("Number")), values),
              QStringLiteral("[TOID]"));
    // Setting an empty text counts as setting it: the memo prints nothing and does not fall back
    // to SAMPLE.
    t.setMemoText(QStringLiteral("Title"), QString());
    EXPECT_EQ(report::printedText(t.memos[0], values), QString());

    // Looking for an unknown name gives a null pointer, while setting its text throws, so a
    // misspelt memo name cannot pass unnoticed when a report is filled.
    EXPECT_EQ(t.findMemo(QStringLiteral("Memo99")), nullptr);
    EXPECT_THROW(t.setMemoText(QStringLiteral("Memo99"), QStringLiteral("x")), EPropertyError);
}

TEST(ReportTemplate, RefusesWhatItCannotReadNamingTheLine) {
    const struct {
        const char* xml;
        const char* message; // part of the error's message
    } cases[] = {
        {"", "no <report> element"},
        {"<report><memo x='1' y='1' width='1' height='1'></report>", "line 1"},
        {"<page/>", "unexpected element <page>"},
        {"<report>\n<box x='1'/></report>", "line 2: unknown element <box>"},
        {"<report><memo x='1' y='1' width='1' height='1' colour='red'/></report>",
         "unknown attribute colour of <memo>"},
        {"<report><memo x='1' y='1' width='1'/></report>", "<memo> lacks height"},
        {"<report><memo x='1,5' y='1' width='1' height='1'/></report>", "x=\"1,5\" is no number"},
        {"<report><memo x='1' y='1' width='1' height='1' bold='yes'/></report>",
         "bold=\"yes\" is neither true nor false"},
        {"<report><memo x='1' y='1' width='1' height='1' align='justify'/></report>",
         "align=\"justify\" is not allowed"},
        {"<report><memo x='1' y='1' width='1' height='1' size='0'/></report>",
         "size must be above 0"},
        {"<report><memo name='M' x='1' y='1' width='1' height='1'/>\n"
         "<memo name='M' x='1' y='1' width='1' height='1'/></report>",
         "line 2: memo M is named twice"},
        {"<report><memo x='1' y='1' width='1' height='1'>a<b/>c</memo></report>", "line 1"},
        {"<report><line x1='1' y1='1' x2='2'/></report>", "<line> lacks y2"},
        {"<report width='-5'/>", "the page has no area"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        try {
            report::parseTemplate(c.xml);
            // Reached only when the parser accepts the template. An exception of another type is
            // not caught below and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const EParserError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message)))
                << e.message().toStdString();
        }
    }
}

TEST(ReportTemplate, AMissingFileIsAnInputError) {
    // A file that cannot be opened gives another exception type than a template that cannot be
    // parsed, so a caller can tell the two apart.
    EXPECT_THROW(report::loadTemplate(QStringLiteral("/nonexistent/travelorder.lrf")), EInOutError);
}

} // namespace
