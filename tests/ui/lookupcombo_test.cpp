#include "ui/widgets/lookupcombo.h"

#include <QLineEdit>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QStringList items(const QComboBox& box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

} // namespace

// A shown value selects the first item reading it, however the items
// changed since the last value was shown; one no longer offered is still
// shown, with no item selected, and is what the box gives to store.
TEST(LookupComboTest, AShownValueSelectsItsItemAfterEveryChangeOfTheItems) {
    const struct {
        const char* change;
        std::function<void(LookupCombo&)> apply;
        const char* value;
        int row;
    } cases[] = {
        {"none", [](LookupCombo&) {}, "Beta", 1},
        {"offered anew",
         [](LookupCombo& c) {
             c.setOffered({"Gamma", "Beta"});
         },
         "Beta", 1},
        {"offered anew, value gone", [](LookupCombo& c) { c.setOffered({"Gamma"}); }, "Alpha", -1},
        {"added", [](LookupCombo& c) { c.addItem(QStringLiteral("Delta")); }, "Delta", 3},
        {"inserted before", [](LookupCombo& c) { c.insertItem(0, QStringLiteral("Zero")); }, "Beta",
         2},
        {"removed before", [](LookupCombo& c) { c.removeItem(0); }, "Beta", 0},
        {"removed itself", [](LookupCombo& c) { c.removeItem(1); }, "Beta", -1},
        {"renamed", [](LookupCombo& c) { c.setItemText(2, QStringLiteral("Beta")); }, "Beta", 1},
        {"renamed away", [](LookupCombo& c) { c.setItemText(1, QStringLiteral("Bet")); }, "Beta",
         -1},
        {"duplicate", [](LookupCombo& c) { c.insertItem(0, QStringLiteral("Beta")); }, "Beta", 0},
        {"empty item", [](LookupCombo& c) { c.addItem(QString()); }, "", 3},
        {"cleared", [](LookupCombo& c) { c.clear(); }, "Beta", -1},
        {"model replaced",
         [](LookupCombo& c) {
             auto* other = new QStandardItemModel(&c);
             for (const char* t : {"One", "Beta"})
                 other->appendRow(new QStandardItem(QString::fromLatin1(t)));
             c.setModel(other);
         },
         "Beta", 1},
        {"item data set",
         [](LookupCombo& c) { c.setItemData(0, QStringLiteral("Beta"), Qt::DisplayRole); }, "Beta",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        LookupCombo box;
        box.setOffered({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
        box.showValue(QStringLiteral("Gamma")); // the items are indexed
        box.showValue(QStringLiteral("Alpha"));
        c.apply(box);
        const QString value = QString::fromLatin1(c.value);
        box.showValue(value);
        EXPECT_EQ(box.currentIndex(), c.row) << items(box).join(u'|').toStdString();
        EXPECT_EQ(box.currentIndex(), box.findText(value, Qt::MatchExactly));
        EXPECT_EQ(box.lineEdit()->text(), value);
        EXPECT_EQ(box.value(), value);
    }
}

// A box offering a long list is not sized to its items: a page with a
// fleet's drivers measured each of them as it was first laid out. It is as
// wide as a line edit, and its form gives it the rest. A short list still
// shows its widest item whole.
TEST(LookupComboTest, ALongListIsNotMeasuredItemByItem) {
    const QString wide = QStringLiteral("A dealer of a name longer than a line edit shows");
    const auto offering = [&wide](int count) {
        QStringList names{wide};
        for (int i = 1; i < count; ++i)
            names << QStringLiteral("Driver %1").arg(i);
        auto box = std::make_unique<LookupCombo>();
        box->setOffered(names);
        return box;
    };
    const auto few = offering(20);
    EXPECT_GT(few->minimumSizeHint().width(), few->fontMetrics().horizontalAdvance(wide));

    const auto many = offering(2000);
    const auto others = offering(3000);
    EXPECT_LT(many->minimumSizeHint().width(), few->minimumSizeHint().width());
    EXPECT_EQ(many->sizeHint(), others->sizeHint());
    EXPECT_EQ(many->minimumSizeHint(), others->minimumSizeHint());
    EXPECT_GE(many->sizeHint().width(), QLineEdit().sizeHint().width());
}
