#include "ui/formtable.h"

#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/picturefield.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two tabs: a first with two columns and a row of two controls, a second
// with one unbound link.
form::Form sampleForm() {
    form::Builder f("pgsample");
    f.tab("tsFirst", "First");
    f.text("dbname", "Name", "NAME");
    f.lookup("dbsite", "Site", "SITE");
    f.date("dbdate", "Date", "DATE");
    f.text("dbcost", "Cost", "COST");
    f.beside().check("dbpercent", "%", "PERCENT").hint("% value / taxable");
    f.column();
    f.memo("dbnote", "Note", "NOTE", 4);
    f.picture("picsample", "PICTURE");
    f.tab("tsSecond", "Second");
    f.link("lblchange", "Change");
    return f.form();
}

class FormTableTest : public ::testing::Test {
protected:
    FormTableTest() {
        root.resize(900, 600);
        body = form::build(sampleForm(), &root, formats);
        body->resize(900, 600);
        root.show();
    }
    template <typename W> W* control(const char* name) {
        W* w = root.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The control's place in the tab page that holds it.
    QRect place(const char* name) {
        QWidget* w = control<QWidget>(name);
        return QRect(w->mapTo(w->parentWidget(), QPoint(0, 0)), w->size());
    }

    FormatSettings formats;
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
        const QList<QWidget*> found = root.findChildren<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(found[0]->inherits(c.type)) << found[0]->metaObject()->className();
        EXPECT_TRUE(tabs->widget(c.tab)->isAncestorOf(found[0]));
    }
    EXPECT_EQ(control<QCheckBox>("dbpercent")->text(), QStringLiteral("%"));
    EXPECT_EQ(control<QCheckBox>("dbpercent")->toolTip(), QStringLiteral("% value / taxable"));
    EXPECT_TRUE(control<QLabel>("lblchange")->text().contains(QStringLiteral("Change")));
}

TEST_F(FormTableTest, ControlsBesideShareARowAndColumnsStandSideBySide) {
    const QRect cost = place("dbcost"), percent = place("dbpercent");
    EXPECT_GT(percent.left(), cost.right());
    EXPECT_LT(percent.top(), cost.bottom());
    EXPECT_GT(percent.bottom(), cost.top());
    // A control on a row of its own comes under the one before.
    EXPECT_GE(place("dbdate").top(), place("dbsite").bottom());
    // The second column starts at the first column's top, right of it.
    EXPECT_GT(place("dbnote").left(), percent.right());
    EXPECT_LE(place("dbnote").top(), place("dbsite").top());
}

TEST(FormTable, BindingsAreTheBoundControlsInTheirOrder) {
    QStringList pairs;
    for (const FieldBinder::Binding& b : form::bindings(sampleForm()))
        pairs << b.control + QLatin1Char('=') + b.field;
    EXPECT_EQ(pairs, (QStringList{"dbname=NAME", "dbsite=SITE", "dbdate=DATE", "dbcost=COST",
                                  "dbpercent=PERCENT", "dbnote=NOTE", "picsample=PICTURE"}));
}

TEST(FormTable, AFormWithoutPageControlIsOnePanelAndABadTabIsRefused) {
    FormatSettings formats;
    QWidget root;
    form::Builder plain;
    plain.text("dbname", "Name", "NAME");
    QWidget* panel = form::build(plain.form(), &root, formats);
    EXPECT_EQ(qobject_cast<QTabWidget*>(panel), nullptr);
    EXPECT_NE(panel->findChild<QLineEdit*>(QStringLiteral("dbname")), nullptr);

    form::Form broken = plain.form();
    broken.fields[0].tab = 3;
    EXPECT_THROW(form::build(broken, &root, formats), EInvalidOperation);
    EXPECT_THROW(form::build(form::Form{}, &root, formats), EInvalidOperation);
}

} // namespace
