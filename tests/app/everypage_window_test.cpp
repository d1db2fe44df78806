// Every page as the user reaches it: after a login, each ribbon button in
// turn opens its page in the real main window, and the page draws a list or
// a form, never an empty stand-in.
#include "app/moduletable.h"
#include "app/workarea.h"
#include "support/vanfleet.h"
#include "support/windowtest.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

class EveryPageTest : public WindowTest {
protected:
    // A fleet of one vehicle with a record on the pages a first look opens.
    void writeFleet() {
        exec(vanfleet::kVan);
        exec(vanfleet::kFillUps);
        exec("INSERT INTO EXPENSE (VEHICLEID, NAME) VALUES ('VAN-1', 'Parking')");
    }

    // What the user sees of a page: the lists with their columns laid out,
    // and the editors of a form or a calculator.
    struct Drawn {
        int lists = 0;
        int editors = 0;
    };
    static Drawn drawn(QWidget* page) {
        Drawn d;
        for (auto* view : page->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || !view->model() || view->model()->columnCount() == 0)
                continue;
            if (view->viewport()->width() > 0 && view->viewport()->height() > 0)
                ++d.lists;
        }
        const auto countVisible = [&d, page]<typename T>(T*) {
            for (auto* w : page->findChildren<T*>())
                if (w->isVisible() && w->width() > 0 && w->height() > 0)
                    ++d.editors;
        };
        countVisible(static_cast<QLineEdit*>(nullptr));
        countVisible(static_cast<QComboBox*>(nullptr));
        countVisible(static_cast<QAbstractSpinBox*>(nullptr));
        countVisible(static_cast<QPlainTextEdit*>(nullptr));
        countVisible(static_cast<QTextEdit*>(nullptr));
        countVisible(static_cast<QGraphicsView*>(nullptr));
        return d;
    }
};

TEST_F(EveryPageTest, NoPageIsLeftAnEmptyStandIn) {
    start(QSize(1280, 768));
    login();
    for (int i = 0; i < window->workarea->count(); ++i) {
        QWidget* page = window->workarea->widget(i);
        EXPECT_FALSE(page->metaObject() == &QWidget::staticMetaObject && page->children().isEmpty())
            << page->objectName().toStdString() << " is still a stand-in";
    }
}

TEST_F(EveryPageTest, EachRibbonButtonOpensItsPageAndThePageDrawsAListOrAForm) {
    writeFleet();
    // The fleet pages are off until the fleet management is switched on.
    ini().set(keys::FleetManagement, true);
    start(QSize(1280, 768));
    login();
    ASSERT_EQ(window->pnlToolbar->vehicle->text(), QStringLiteral("VAN-1"));

    // Each switch, from the ribbon; a switch button that sits on a page
    // (the old tire switch on the Tires page) after its page is open.
    std::map<QString, QToolButton*> ribbonOf; // page -> the ribbon button opening it
    std::vector<const SwitchMember*> onPages;
    for (const SwitchMember& s : moduleTable().switches()) {
        if (QToolButton* b = window->toolButton(QString::fromLatin1(s.button)))
            ribbonOf.emplace(QString::fromLatin1(s.page), b);
        else
            onPages.push_back(&s);
    }
    std::vector<std::pair<const SwitchMember*, std::function<void()>>> clicks;
    for (const SwitchMember& s : moduleTable().switches()) {
        if (QToolButton* b = window->toolButton(QString::fromLatin1(s.button)))
            clicks.emplace_back(&s, [b] { b->click(); });
    }
    for (const SwitchMember* s : onPages) {
        clicks.emplace_back(s, [this, s, &ribbonOf] {
            auto* b = named<QAbstractButton>(s->button);
            ASSERT_NE(b, nullptr) << s->button << " is nowhere";
            QWidget* host = b;
            while (host && host->parentWidget() != window->workarea)
                host = host->parentWidget();
            ASSERT_NE(host, nullptr) << s->button << " is on no page";
            ASSERT_TRUE(ribbonOf.count(host->objectName()));
            ribbonOf[host->objectName()]->click();
            settle();
            b->click();
        });
    }

    std::set<QString> opened;
    for (const auto& [member, clickIt] : clicks) {
        const SwitchMember& s = *member;
        SCOPED_TRACE(s.button);
        clickIt();
        settle();
        ASSERT_NE(currentPage(), nullptr);
        EXPECT_EQ(currentPage()->objectName(), QString::fromLatin1(s.page));
        EXPECT_TRUE(window->workarea->isVisible());
        const Drawn d = drawn(currentPage());
        EXPECT_GT(d.lists + d.editors, 0) << s.page << " draws neither a list nor a form";
        opened.insert(QString::fromLatin1(s.page));
    }
    // Every page of the work area but the Main page is reached from the ribbon.
    for (int i = 0; i < window->workarea->count(); ++i) {
        const QString name = window->workarea->widget(i)->objectName();
        if (name != QStringLiteral("tab0")) {
            EXPECT_TRUE(opened.count(name)) << name.toStdString() << " has no ribbon button";
        }
    }
}

} // namespace
