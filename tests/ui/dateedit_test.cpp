/*
 * Runs a DateEdit through its hint, its red marking of bad text, its pop-up calendar and its
 * refusals. The field receives the FormatSettings and the TextTable by pointer, and tests change
 * those objects afterwards to see at which call the change shows: showDate or showHint. Dates go
 * in as typed keys, by setText, through showDate or as a calendar pick, and come back as text or
 * through date and typedDate. The settings objects are declared before the field, so they outlive
 * it.
 */
#include "ui/widgets/dateedit.h"

#include "base/texttable.h"
#include "core/formatsettings.h"
#include "core/refusal.h"
#include "support/qtprinters.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Each character travels as the text of a key press with key code 0. sendEvent delivers at once,
// so the field's state can be checked as soon as this returns. Unlike setText, this takes the path
// of user input.
void typeInto(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

} // namespace

TEST(DateEditTest, PlaceholderIsTheShortDateFormatWithItsSeparator) {
    TextTable german;
    german.replace({{TextTable::fullName("date_1"), QStringLiteral("TMJ")}});
    const TextTable english;
    const struct {
        const char* format;
        char separator;
        // Held by reference, so both tables must be declared before the array and outlive it.
        const TextTable& texts;
        const char* hint;
    } cases[] = {{"dd/mm/yyyy", '/', english, "DD/MM/YYYY"},
                 {"yyyy/mm/dd", '-', english, "YYYY-MM-DD"},
                 {"M/d/yy", '.', english, "M.D.YY"},
                 // German reads Tag, Monat, Jahr.
                 {"dd/mm/yy", '.', german, "TT.MM.JJ"},
                 {"yyyy/mm/dd", '-', german, "JJJJ-MM-TT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        FormatSettings formats;
        formats.ShortDateFormat = QString::fromLatin1(c.format);
        // The slash in the stored format only marks where the separator goes: "M/d/yy" with '.'
        // gives "M.D.YY", with the letter counts kept.
        formats.DateSeparator = QLatin1Char(c.separator);
        DateEdit edit;
        edit.setFormats(&formats, &c.texts);
        EXPECT_EQ(edit.placeholderText(), QString::fromLatin1(c.hint));
        EXPECT_EQ(DateEdit::formatHint(&formats, &c.texts), QString::fromLatin1(c.hint));
    }
    // With no setFormats call the hint falls back to the ISO order.
    DateEdit iso;
    EXPECT_EQ(iso.placeholderText(), QStringLiteral("YYYY-MM-DD"));

    // A format changed while the program runs shows with the next record.
    FormatSettings formats;
    DateEdit edit;
    edit.setFormats(&formats, &english);
    formats.ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    edit.showDate(QDate(2026, 3, 5));
    EXPECT_EQ(edit.placeholderText(), QStringLiteral("MM/DD/YYYY"));
    EXPECT_EQ(edit.text(), QStringLiteral("03/05/2026"));
}

TEST(DateEditTest, TextThatIsNoDateIsDrawnRedUntilItIsOne) {
    FormatSettings formats;
    DateEdit edit;
    edit.setFormats(&formats, nullptr);
    const QColor normal = edit.palette().color(QPalette::Text);
    // If the normal colour were red already, the colour checks below would prove nothing.
    ASSERT_NE(normal, QColor(Qt::red));

    typeInto(&edit, QStringLiteral("2027-03-31"));
    EXPECT_FALSE(edit.hasValidText());
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(Qt::red));
    // Refused text is left as typed, so the user can correct it.
    EXPECT_EQ(edit.text(), QStringLiteral("2027-03-31"));

    edit.clear();
    // An empty field counts as valid and takes the normal colour back.
    EXPECT_TRUE(edit.hasValidText());
    EXPECT_EQ(edit.palette().color(QPalette::Text), normal);
    typeInto(&edit, QStringLiteral("31/03/2027"));
    EXPECT_TRUE(edit.hasValidText());
    EXPECT_EQ(edit.palette().color(QPalette::Text), normal);
}

TEST(DateEditTest, CalendarOpensOnTheTypedDateAndAPickedDateIsAnEdit) {
    FormatSettings formats;
    DateEdit edit;
    edit.setFormats(&formats, nullptr);
    edit.show();
    int edits = 0;
    // Connected before showDate, so the zero checked below covers both a date set by the program
    // and the opening of the calendar.
    QObject::connect(&edit, &DateEdit::edited, [&] { ++edits; });
    edit.showDate(QDate(2026, 3, 5));

    auto* open = edit.findChild<QAction*>(QStringLiteral("calendar"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    ASSERT_NE(edit.calendar(), nullptr);
    EXPECT_TRUE(edit.calendar()->isVisible());
    EXPECT_EQ(edit.calendar()->selectedDate(), QDate(2026, 3, 5));
    EXPECT_EQ(edits, 0);

    emit edit.calendar()->clicked(QDate(2027, 3, 31));
    EXPECT_EQ(edit.text(), QStringLiteral("31/03/2027"));
    // The argument differs from the picked date, so the result must come from the field's text.
    EXPECT_EQ(edit.date(QDate(2026, 1, 1)), QDate(2027, 3, 31));
    EXPECT_EQ(edits, 1);
    EXPECT_FALSE(edit.calendar()->isVisible());

    // Enter on the calendar picks too.
    edit.showCalendar();
    // Moving the selection alone is no edit: the count reaches 2, not 3, once activated is
    // emitted.
    edit.calendar()->setSelectedDate(QDate(2027, 4, 1));
    emit edit.calendar()->activated(edit.calendar()->selectedDate());
    EXPECT_EQ(edit.text(), QStringLiteral("01/04/2027"));
    EXPECT_EQ(edits, 2);
}

TEST(DateEditTest, ReadOnlyOrDisabledEditOpensNoCalendar) {
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "disabled");
        DateEdit edit;
        edit.show();
        if (readOnly)
            edit.setReadOnly(true);
        else
            edit.setEnabled(false);
        // Called directly rather than through the action, so the refusal has to come from
        // showCalendar itself.
        edit.showCalendar();
        EXPECT_EQ(edit.calendar(), nullptr);
    }
}

// Only what the user reads follows the language: the hint and the format a
// refusal names. The text is written and read in the stored format as before.
TEST(DateEditTest, ALanguageSwitchRewritesTheHintButNotTheFormat) {
    FormatSettings formats;
    formats.ShortDateFormat = QStringLiteral("dd/mm/yy");
    formats.DateSeparator = QLatin1Char('.');
    TextTable texts;
    DateEdit edit;
    edit.setFormats(&formats, &texts);
    ASSERT_EQ(edit.placeholderText(), QStringLiteral("DD.MM.YY"));

    texts.replace({{TextTable::fullName("date_1"), QStringLiteral("TMJ")}});
    edit.showHint();
    EXPECT_EQ(edit.placeholderText(), QStringLiteral("TT.MM.JJ"));
    edit.showDate(QDate(2027, 3, 31));
    EXPECT_EQ(edit.text(), QStringLiteral("31.03.27"));
    EXPECT_EQ(edit.typedDate(QDate(2026, 1, 1)), QDate(2027, 3, 31));
    edit.setText(QStringLiteral("2027-03-31"));
    try {
        // This call must throw; the failure on the next line is reached only if it returns.
        edit.typedDate(QDate(2026, 1, 1));
        ADD_FAILURE() << "no refusal";
    } catch (const ERefused& refused) {
        EXPECT_EQ(refused.args().back(), QStringLiteral("TT.MM.JJ"));
    }

    // No showHint follows here: showDate renews the hint by itself, even when given no date.
    texts.resetToDefaults();
    edit.showDate(std::nullopt);
    EXPECT_EQ(edit.placeholderText(), QStringLiteral("DD.MM.YY"));
}
