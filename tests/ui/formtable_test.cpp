/*
 * Checks that a form written down as a chain of Builder calls turns into the right widgets. form()
 * yields the description, build() creates the widgets from it under a parent, and bindings()
 * extracts the control and field pairs a FieldBinder takes. Three sample forms cover plain tabs,
 * nested groups and page controls, and rows aligned on a grid. Layout tests give the form a size,
 * show it and compare rectangles with one another instead of with fixed pixel positions, so they
 * do not depend on font or style. Malformed descriptions must throw, some while they are written
 * and some when they are built.
 */
#include "ui/formtable.h"

#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/picturefield.h"
#include "ui/widgets/quickaddbutton.h"
#include "ui/widgets/radiogroup.h"

#include <QApplication>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QTableView>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Two tabs: a first with two columns and a row of two controls, a second
// with one unbound link.
form::Form sampleForm() {
    // The name given here becomes the object name of the tab widget; a builder with neither name
    // nor tab gives a plain panel.
    form::Builder f("pgsample");
    f.tab("tsFirst", "First");
    f.text("dbname", "Name", "NAME");
    f.lookup("dbsite", "Site", "SITE");
    f.date("dbdate", "Date", "DATE");
    f.text("dbcost", "Cost", "COST");
    // beside() keeps the next control on the row of the one before, here dbcost. The hint ends up
    // as the tooltip.
    f.beside().check("dbpercent", "%", "PERCENT").hint("% value / taxable");
    // Later controls go into a second column of the same tab, until another call such as tab()
    // ends it.
    f.column();
    f.memo("dbnote", "Note", "NOTE", 4);
    f.picture("picsample", "PICTURE");
    f.tab("tsSecond", "Second");
    // A link has no field, so it appears on the page but not in the bindings.
    f.link("lblchange", "Change");
    return f.form();
}

// Builds the sample form at a known size and shows it, because Qt works out the positions of
// laid-out widgets when they are shown.
class FormTableTest : public ::testing::Test {
protected:
    FormTableTest() {
        root.resize(900, 600);
        body = form::build(sampleForm(), &root, formats, texts);
        body->resize(900, 600);
        root.show();
    }
    // A missing control is recorded as a failure under its name, and the null pointer is handed on
    // to the caller.
    template <typename W> W* control(const char* name) {
        W* w = root.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The control's place in the tab page that holds it.
    QRect place(const char* name) {
        // The position is relative to the direct parent, so two results can be compared only when
        // both controls share that parent.
        QWidget* w = control<QWidget>(name);
        return QRect(w->mapTo(w->parentWidget(), QPoint(0, 0)), w->size());
    }

    // Declared before the root widget and therefore destroyed after it, so settings and texts
    // outlive the controls built with them.
    FormatSettings formats;
    const TextTable texts;
    QWidget root;
    QWidget* body = nullptr;
};

TEST_F(FormTableTest, EachControlIsMadeOnceWithItsNameKindAndTab) {
    auto* tabs = qobject_cast<QTabWidget*>(body);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->objectName(), QStringLiteral("pgsample"));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Second"));
    EXPECT_EQ(tabs->widget(0)->objectName(), QStringLiteral("tsFirst"));

    // The types are names because inherits() compares with the class names in the meta-object
    // chain; a subclass of the named type passes too.
    const struct {
        const char* name;
        const char* type;
        int tab;
    } cases[] = {
        {"dbname", "QLineEdit", 0},      {"dbsite", "LookupCombo", 0},
        {"dbdate", "DateEdit", 0},       {"dbpercent", "QCheckBox", 0},
        {"dbnote", "QPlainTextEdit", 0}, {"picsample", "PictureField", 0},
        {"lblchange", "QLabel", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Searches for all matches instead of the first, so a control created twice under one name
        // fails the test.
        const QList<QWidget*> found = root.findChildren<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(found[0]->inherits(c.type)) << found[0]->metaObject()->className();
        EXPECT_TRUE(tabs->widget(c.tab)->isAncestorOf(found[0]));
    }
    EXPECT_EQ(control<QCheckBox>("dbpercent")->text(), QStringLiteral("%"));
    EXPECT_EQ(control<QCheckBox>("dbpercent")->toolTip(), QStringLiteral("% value / taxable"));
    // Looks for the caption inside the text instead of asking for equality, which leaves room for
    // link markup around it.
    EXPECT_TRUE(control<QLabel>("lblchange")->text().contains(QStringLiteral("Change")));
}

TEST_F(FormTableTest, ControlsBesideShareARowAndColumnsStandSideBySide) {
    const QRect cost = place("dbcost"), percent = place("dbpercent");
    // Two controls share a row when one starts right of the other and their heights overlap. With
    // cost from 100 to 120 and percent from 103 to 117, 103 < 120 and 117 > 100 hold, though
    // neither edge is equal.
    EXPECT_GT(percent.left(), cost.right());
    EXPECT_LT(percent.top(), cost.bottom());
    EXPECT_GT(percent.bottom(), cost.top());
    // A control on a row of its own comes under the one before.
    EXPECT_GE(place("dbdate").top(), place("dbsite").bottom());
    // The second column starts at the first column's top, right of it.
    EXPECT_GT(place("dbnote").left(), percent.right());
    // dbsite stands on the second row, so a second column that began below the first one's rows
    // would fail here.
    EXPECT_LE(place("dbnote").top(), place("dbsite").top());
}

// Needs the description alone, without building a widget. The link is absent for lack of a field,
// and the order is that of the calls, across columns too.
TEST(FormTable, BindingsAreTheBoundControlsInTheirOrder) {
    QStringList pairs;
    for (const FieldBinder::Binding& b : form::bindings(sampleForm()))
        pairs << b.control + QLatin1Char('=') + b.field;
    EXPECT_EQ(pairs, (QStringList{"dbname=NAME", "dbsite=SITE", "dbdate=DATE", "dbcost=COST",
                                  "dbpercent=PERCENT", "dbnote=NOTE", "picsample=PICTURE"}));
}

TEST(FormTable, AFormWithoutPageControlIsOnePanelAndABadTabIsRefused) {
    FormatSettings formats;
    const TextTable texts;
    QWidget root;
    // Neither a name nor a tab() call, so build() has no page control to make and returns the
    // panel itself.
    form::Builder plain;
    plain.text("dbname", "Name", "NAME");
    QWidget* panel = form::build(plain.form(), &root, formats, texts);
    EXPECT_EQ(qobject_cast<QTabWidget*>(panel), nullptr);
    EXPECT_NE(panel->findChild<QLineEdit*>(QStringLiteral("dbname")), nullptr);

    // form() can be called again after a build. The changed description points its single control
    // at tab 3, which does not exist; a description with no fields at all is refused as well.
    form::Form broken = plain.form();
    broken.fields[0].tab = 3;
    EXPECT_THROW(form::build(broken, &root, formats, texts), EInvalidOperation);
    EXPECT_THROW(form::build(form::Form{}, &root, formats, texts), EInvalidOperation);
}

// A lookup's line says what it offers and which "+" button stands beside
// it; a button must add something its line can hold.
TEST(FormTable, ALookupOffersWhatItsLineSaysWithItsPlusButtonBesideIt) {
    FormatSettings formats;
    const TextTable texts;
    QWidget root;
    form::Builder f;
    // With just a name, plus() takes the rest from the line: the button adds to the source the
    // lookup offers, and its handler is the button's name with "Click" appended.
    f.lookup("dbbrand", "Brand", "BRAND").offers(offers::list(17)).plus("btnaddbrand");
    // Here the button is given its own source and handler: the lookup offers people in general,
    // while the button adds drivers and reports to a handler under another name.
    f.lookup("dbdriver", "Driver", "DRIVER")
        .offers(offers::people())
        .sorted()
        .plus("btnadddriver", offers::people(offers::Driver), "btnaddsharedClick")
        .plusLeft();
    f.lookup("dbvehicle", "Vehicle", "VEHICLE").offers(offers::vehicles);
    // Without offers() the combo box carries no offer at all, which is different from an empty
    // list.
    f.lookup("dbplain", "Plain", "PLAIN");
    QWidget* panel = form::build(f.form(), &root, formats, texts);

    auto* brand = panel->findChild<LookupCombo*>(u"dbbrand"_s);
    // Checks the pointer and the optional together, since the lines below dereference both.
    ASSERT_TRUE(brand && brand->offer());
    EXPECT_TRUE(brand->offer()->source == offers::list(17));
    EXPECT_FALSE(brand->offer()->sorted);
    auto* driver = panel->findChild<LookupCombo*>(u"dbdriver"_s);
    ASSERT_TRUE(driver && driver->offer());
    EXPECT_TRUE(driver->offer()->sorted);
    EXPECT_FALSE(panel->findChild<LookupCombo*>(u"dbplain"_s)->offer().has_value());

    // The first row holds the defaults and the second the values set explicitly in the chain.
    const struct {
        const char* button;
        LookupCombo* combo;
        listloaders::Source adds;
        const char* handler;
        bool left;
    } buttons[] = {
        {"btnaddbrand", brand, offers::list(17), "btnaddbrandClick", false},
        {"btnadddriver", driver, offers::people(offers::Driver), "btnaddsharedClick", true},
    };
    for (const auto& b : buttons) {
        auto* button = panel->findChild<QuickAddToolButton*>(QLatin1String(b.button));
        ASSERT_NE(button, nullptr) << b.button;
        EXPECT_EQ(button->parentWidget(), b.combo->parentWidget()) << b.button;
        // Nothing is shown in this test, so the layout has to be activated by hand before the x
        // positions mean anything. They can be compared because button and combo box have the same
        // parent.
        button->parentWidget()->layout()->activate();
        EXPECT_EQ(button->x() < b.combo->x(), b.left) << b.button;
        EXPECT_TRUE(button->definition().adds == b.adds) << b.button;
        EXPECT_EQ(quickAddHandler(button->definition()), QLatin1String(b.handler));
    }
    // The lookups for vehicles and "Plain" asked for no button and must not get one.
    EXPECT_EQ(panel->findChildren<QuickAddToolButton*>().size(), 2);

    // Each entry breaks one rule: an offer on a text control, a button with nothing to add,
    // sorting without an offer, a button for vehicles or open trips, and a left-hand button that
    // was never asked for.
    const std::function<void(form::Builder&)> wrong[] = {
        [](form::Builder& b) { b.text("dbname", "Name", "NAME").offers(offers::list(1)); },
        [](form::Builder& b) { b.lookup("dbx", "X", "X").plus("btnaddx"); },
        [](form::Builder& b) { b.lookup("dbx", "X", "X").sorted(); },
        [](form::Builder& b) {
            b.lookup("dbx", "X", "X").offers(offers::vehicles).plus("btnaddx");
        },
        [](form::Builder& b) { b.lookup("dbx", "X", "X").plus("btnaddx", offers::openTrips); },
        [](form::Builder& b) { b.lookup("dbx", "X", "X").offers(offers::sites).plusLeft(); },
    };
    for (const auto& w : wrong) {
        // A fresh builder for each case keeps a refused line from affecting the next. The
        // exception comes from the chain itself, before form() or build() is called.
        form::Builder b;
        EXPECT_THROW(w(b), EInvalidOperation);
    }
}

} // namespace

namespace {

// Framed groups, a page control inside a column, a radio group, a row under
// the columns and a tab left empty for another page.
struct Nested {
    // Null until build() runs. The description refers to these four pointers through to(), and
    // build() fills them with the widgets it makes.
    QWidget* registration = nullptr;
    QWidget* emission = nullptr;
    QWidget* empty = nullptr;
    QPushButton* button = nullptr;
    form::Form form;
};

// Allocated on the heap because the form refers to the pointers beside it: the object must stay at
// one address from here until build() has written to them.
std::unique_ptr<Nested> nestedForm() {
    auto n = std::make_unique<Nested>();
    form::Builder f("pgnested");
    f.tab(nullptr, "General");
    f.text("dbname", "Name", "NAME");
    f.radios("dbmethod", "Method", "METHOD", {"first", "second", "third"});
    f.column();
    f.group("Cards", "gbcards");
    f.text("dbcard", "Card", "CARD");
    // A new group ends the one before, so dbalarm is not framed by "Cards".
    f.group("Alarms");
    f.text("dbalarm", "Alarm", "ALARM");
    // Ends the columns: what follows stands under both of them.
    f.across();
    f.button("btnrow", "Go").to(n->button);
    f.tab(nullptr, "Technical");
    f.text("dbengine", "Engine", "ENGINE");
    f.column();
    // Naming a page control starts one inside the current column. The later subTab() calls give no
    // such name and add their tabs to the same one.
    f.subTab("tsreg", "Registration", "pginner").to(n->registration);
    f.text("dbplate", "Plate", "PLATE");
    f.subTab(nullptr, "Emission").to(n->emission);
    f.subTab(nullptr, "Tires");
    f.grid("gridtires");
    // An outer tab() leaves the inner page control, which makes this the third outer tab. It gets
    // no controls, so that other content can be placed in it.
    f.tab(nullptr, "Hosted").to(n->empty);
    n->form = f.form();
    return n;
}

TEST(FormTableNested, GroupsPageControlsAndEmptyTabsAreBuiltWhereWritten) {
    FormatSettings formats;
    const TextTable texts;
    QWidget root;
    std::unique_ptr<Nested> n = nestedForm();
    auto* tabs = qobject_cast<QTabWidget*>(form::build(n->form, &root, formats, texts));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);

    // The groups frame their rows under their captions.
    auto* cards = root.findChild<QGroupBox*>(QStringLiteral("gbcards"));
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->title(), QStringLiteral("Cards"));
    EXPECT_TRUE(cards->isAncestorOf(root.findChild<QLineEdit*>(QStringLiteral("dbcard"))));
    EXPECT_FALSE(cards->isAncestorOf(root.findChild<QLineEdit*>(QStringLiteral("dbalarm"))));

    // The radio group stores the number of its button.
    auto* method = root.findChild<RadioGroup*>(QStringLiteral("dbmethod"));
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->count(), 3);
    // No values were given for the buttons, so they are numbered from 1: index 2 stores "3".
    EXPECT_EQ(method->valueAt(2), QStringLiteral("3"));

    // The inner page control holds its tabs; `to` hands out their pages and
    // the controls.
    auto* inner = root.findChild<QTabWidget*>(QStringLiteral("pginner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(tabs->widget(1)->isAncestorOf(inner));
    ASSERT_EQ(inner->count(), 3);
    // The pages handed out through to() must be the very widgets in the tab widget, not copies or
    // wrappers.
    EXPECT_EQ(inner->widget(0), n->registration);
    EXPECT_EQ(n->registration->objectName(), QStringLiteral("tsreg"));
    EXPECT_EQ(inner->widget(1), n->emission);
    EXPECT_TRUE(inner->widget(2)->isAncestorOf(root.findChild<QTableView*>(u"gridtires"_s)));
    EXPECT_TRUE(n->registration->isAncestorOf(root.findChild<QLineEdit*>(u"dbplate"_s)));
    ASSERT_NE(n->button, nullptr);
    EXPECT_EQ(n->button->objectName(), QStringLiteral("btnrow"));

    // A tab without controls has no layout: another page is laid into it.
    EXPECT_EQ(tabs->widget(2), n->empty);
    EXPECT_EQ(n->empty->layout(), nullptr);
    // The rule holds for inner tabs as well: "Emission" has no controls and so no layout, while
    // "Registration" holds dbplate and has one.
    EXPECT_EQ(n->emission->layout(), nullptr);
    EXPECT_NE(n->registration->layout(), nullptr);
}

TEST(FormTableNested, TheRowUnderTheColumnsSpansThemAndAGrowingGridTakesTheHeight) {
    FormatSettings formats;
    const TextTable texts;
    QWidget root;
    std::unique_ptr<Nested> n = nestedForm();
    auto* tabs = qobject_cast<QTabWidget*>(form::build(n->form, &root, formats, texts));
    root.resize(800, 600);
    tabs->resize(800, 600);
    root.show();
    // Maps to the tab widget and not to the parent, so controls inside different group boxes can
    // be compared. A missing control gives an empty rectangle and a recorded failure instead of a
    // crash.
    const auto place = [&](const QString& name) {
        QWidget* w = root.findChild<QWidget*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w ? QRect(w->mapTo(tabs, QPoint(0, 0)), w->size()) : QRect();
    };
    const QRect button = place(u"btnrow"_s);
    // The button must lie below the content of both columns, and start left of the second column's
    // controls to count as spanning them.
    EXPECT_GE(button.top(), place(u"gbcards"_s).bottom());
    EXPECT_GE(button.top(), place(u"dbmethod"_s).bottom());
    EXPECT_LT(button.left(), place(u"dbcard"_s).left());

    // Pages behind other tabs are not laid out until they are shown, so both the outer and the
    // inner tab are brought to the front and pending events processed before measuring.
    tabs->setCurrentIndex(1);
    root.findChild<QTabWidget*>(u"pginner"_s)->setCurrentIndex(2);
    QApplication::processEvents();
    // The page control of the growing grid fills the tab's height.
    EXPECT_GT(place(u"gridtires"_s).height(), 300);
}

// The button, the grid and the empty tabs add no pair. The order follows the calls through groups,
// tabs and inner tabs.
TEST(FormTableNested, OnlyNamedControlsWithAFieldAreBound) {
    QStringList pairs;
    for (const FieldBinder::Binding& b : form::bindings(nestedForm()->form))
        pairs << b.control + QLatin1Char('=') + b.field;
    EXPECT_EQ(pairs, (QStringList{"dbname=NAME", "dbmethod=METHOD", "dbcard=CARD", "dbalarm=ALARM",
                                  "dbengine=ENGINE", "dbplate=PLATE"}));
}

} // namespace

namespace {

// A tab whose rows line up on a grid: a key control, buttons beside an
// edit, check boxes and a label standing in the caption column, a check
// box alone on its row, a hidden control and a memo of its own height.
form::Form alignedForm() {
    form::Builder f("pgaligned");
    // The setting belongs to this tab; the "Plain" tab below is built without it.
    f.tab(nullptr, "Aligned").aligned();
    f.lookup("dbtype", "Type", "TYPE").key();
    f.text("dbcost", "Cost", "COST");
    f.beside().button("btncalc", "=");
    f.beside().button("btnexchange", "E");
    f.text("dbprice", "Price", "PRICE");
    f.beside().button("btnprice", "=");
    f.check("dbfromstock", "From stock", "FROMSTOCK");
    // Hidden from the user but still bound, so its field takes part in loading and saving.
    f.beside().check("dbstockok", "Stock OK", "STOCKOK").hidden();
    // The label takes the place of a caption, and the lookup beside it has an empty caption of its
    // own, so it still falls into the controls' column.
    f.label("lbstock", "Own stock");
    f.beside().lookup("dbstock", "", "STOCKID");
    f.check("dbfull", "Full", "FULL");
    // 0 lines leaves the height to the memo; the 2 lines of dbfixed on the other tab fix it.
    f.memo("dbnote", "Note", "NOTE", 0);
    f.tab(nullptr, "Plain");
    f.text("dbbare", "", "BARE");
    f.memo("dbfixed", "Fixed", "FIXED", 2);
    return f.form();
}

class FormTableAligned : public ::testing::Test {
protected:
    FormTableAligned() {
        tabs = qobject_cast<QTabWidget*>(form::build(alignedForm(), &root, formats, language));
        root.resize(900, 600);
        tabs->resize(900, 600);
        root.show();
        QApplication::processEvents();
    }
    QWidget* control(const QString& name) {
        QWidget* w = root.findChild<QWidget*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Positions are relative to the tab widget, so they can be compared across whatever containers
    // the controls stand in.
    QRect place(const QString& name) {
        QWidget* w = control(name);
        return w ? QRect(w->mapTo(tabs, QPoint(0, 0)), w->size()) : QRect();
    }
    // Finds a caption by its text, as the form gives it no name of its own. Only the first tab is
    // searched, and a miss is recorded as a failure and returned as null.
    QLabel* caption(const QString& text) {
        for (QLabel* label : tabs->widget(0)->findChildren<QLabel*>()) {
            if (label->text() == text)
                return label;
        }
        ADD_FAILURE() << "no caption " << text.toStdString();
        return nullptr;
    }

    FormatSettings formats;
    const TextTable language;
    QWidget root;
    QTabWidget* tabs = nullptr;
};

TEST_F(FormTableAligned, ControlsLineUpWhateverStandsBesideThem) {
    // The edits with buttons beside keep the width of those without.
    const QRect type = place(u"dbtype"_s);
    for (const QString& name : {u"dbcost"_s, u"dbprice"_s, u"dbstock"_s, u"dbnote"_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(place(name).left(), type.left());
        EXPECT_EQ(place(name).width(), type.width());
    }
    // The buttons stand right of the controls, on their rows, in a column
    // of their own.
    const QRect cost = place(u"dbcost"_s), calc = place(u"btncalc"_s);
    EXPECT_GT(calc.left(), cost.right());
    EXPECT_GT(place(u"btnexchange"_s).left(), calc.right());
    EXPECT_LT(calc.top(), cost.bottom());
    EXPECT_GT(calc.bottom(), cost.top());
    // Buttons of different rows line up too: the first button after dbprice stands exactly under
    // the first one after dbcost.
    EXPECT_EQ(place(u"btnprice"_s).left(), calc.left());
}

TEST_F(FormTableAligned, ARowWithoutCaptionStartsInTheCaptionColumn) {
    QLabel* type = caption(u"Type"_s);
    ASSERT_NE(type, nullptr);
    // The left edge of an ordinary caption serves as the position of the caption column.
    const int captions = type->mapTo(tabs, QPoint(0, 0)).x();
    const struct {
        QString name;
        bool captionColumn; // else the controls' column
    } cases[] = {
        {u"dbfromstock"_s, true},
        {u"lbstock"_s, true},
        {u"dbfull"_s, true},
        {u"dbstock"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // One comparison covers both outcomes: standing at the caption's edge must be true for the
        // first three and false for dbstock.
        EXPECT_EQ(place(c.name).left() == captions, c.captionColumn);
    }
    // The check box alone on its row reaches across the controls' column.
    EXPECT_GT(place(u"dbfull"_s).right(), place(u"dbtype"_s).left());
    // dbfromstock has a control beside it and so must end before the controls' column, unlike
    // dbfull, which has its row to itself.
    EXPECT_LT(place(u"dbfromstock"_s).right(), place(u"dbtype"_s).left());
}

TEST_F(FormTableAligned, KeyCaptionsHiddenControlsAndMemoHeights) {
    // The colour that marks the caption of a control declared with key(); an ordinary caption must
    // not have it.
    const QColor maroon(128, 0, 0);
    ASSERT_NE(caption(u"Type"_s), nullptr);
    ASSERT_NE(caption(u"Cost"_s), nullptr);
    EXPECT_EQ(caption(u"Type"_s)->palette().color(QPalette::WindowText), maroon);
    EXPECT_NE(caption(u"Cost"_s)->palette().color(QPalette::WindowText), maroon);

    // A hidden control stays hidden with its page shown, and is bound.
    EXPECT_TRUE(control(u"dbstockok"_s)->isHidden());
    EXPECT_FALSE(control(u"dbfromstock"_s)->isHidden());
    QStringList bound;
    for (const FieldBinder::Binding& b : form::bindings(alignedForm()))
        bound << b.control;
    EXPECT_TRUE(bound.contains(u"dbstockok"_s));
    EXPECT_FALSE(bound.contains(u"lbstock"_s));

    // A memo of 0 lines keeps its own height; one of some lines is fixed.
    QWidget* note = control(u"dbnote"_s);
    // A minimum below the maximum leaves the layout free to stretch the memo; equal limits, as
    // checked for dbfixed, pin the height.
    EXPECT_LT(note->minimumHeight(), note->maximumHeight());
    QWidget* fixed = control(u"dbfixed"_s);
    EXPECT_EQ(fixed->minimumHeight(), fixed->maximumHeight());
    EXPECT_GT(note->sizeHint().height(), fixed->height());
}

TEST_F(FormTableAligned, AnEmptyCaptionMakesNoLabel) {
    // This tab has two controls, one of them with an empty caption. A blank label made for dbbare
    // would appear in the list as an empty string and fail the comparison.
    QWidget* plain = tabs->widget(1);
    QStringList texts;
    for (const QLabel* label : plain->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_EQ(texts, QStringList{u"Fixed"_s});
}

} // namespace
