// The window on a 1280x768 screen (the offscreen screen of this test is set
// to that size in CMakeLists.txt): the stored size is cut to the screen, and
// on every page the status bar, the buttons and the lists lie on it; only a
// form scrolls.
#include "app/moduletable.h"
#include "app/workarea.h"
#include "support/windowtest.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>

namespace {

const QRect kScreen(0, 0, 1280, 768);

TEST(FitToScreen, TheStoredBoundsAreCutAndMovedOnlyAsFarAsTheScreenNeeds) {
    const QMargins frame(4, 30, 4, 4);
    struct Case {
        const char* what;
        QRect wish;
        QRect available;
        QRect expected;
    };
    const Case cases[] = {
        {"fits: kept", QRect(100, 80, 1000, 600), kScreen, QRect(100, 80, 1000, 600)},
        {"the default 1280x1024 on 1280x768", QRect(0, 0, 1280, 1024), kScreen,
         QRect(4, 30, 1272, 734)},
        {"a taskbar below", QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 728),
         QRect(4, 30, 1272, 694)},
        {"right and below the screen: moved back", QRect(900, 700, 800, 600), kScreen,
         QRect(476, 164, 800, 600)},
        {"above and left of it", QRect(-300, -50, 640, 480), kScreen, QRect(4, 30, 640, 480)},
        {"a second screen to the right", QRect(1400, 10, 1920, 1200), QRect(1280, 0, 1280, 768),
         QRect(1284, 30, 1272, 734)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tmainfrm::fitToScreen(c.wish, c.available, frame), c.expected) << c.what;
}

class ScreenFitTest : public WindowTest {
protected:
    ScreenFitTest() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('1', 'Van', 1), ('4', 'Diesel', 1);"
             "INSERT INTO PEOPLE (FULLNAME, ACTIVE) VALUES ('Ann Driver', 1);"
             "INSERT INTO VEHICLE (IDNAME, PLATE, ACTIVE, TYPE, DRIVER, FUELTYPE1) VALUES "
             "('VAN-1', 'AB-100', 1, 'Van', 'Ann Driver', 'Diesel');"
             "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, FUELTYPE) VALUES "
             "('VAN-1', '2026-01-05', 500, 20, 'Diesel');");
        MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
        ini.set(keys::FleetManagement, true);
    }

    // The window as the program starts it: at the stored bounds, cut to the
    // screen, not resized by the test.
    void startAsStored() {
        context = std::make_unique<AppContext>(
            Platform{dialogs, opener, restarter, clock, folder.path(), shippedFolder});
        window = std::make_unique<Tmainfrm>(*context, services);
        window->setScreenSize([] { return kScreen.size(); });
        window->show();
        settle();
    }

    static QRect onScreen(const QWidget* w) {
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }

    // Whether `w` lies in a form that scrolls (there it may be out of view)
    // or is a part of a list (its corner button).
    static bool inScrollingArea(const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (qobject_cast<const QAbstractScrollArea*>(p))
                return true;
        }
        return false;
    }

    // The page's buttons and lists outside its scrolling forms lie on the
    // screen and inside the page; each list shows two rows at least.
    void expectPageOnScreen(QWidget* page) {
        const QRect area = onScreen(page);
        EXPECT_TRUE(kScreen.contains(area)) << "the page reaches to " << area.bottom();
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || inScrollingArea(b))
                continue;
            EXPECT_TRUE(area.contains(onScreen(b)))
                << b->objectName().toStdString() << " " << b->text().toStdString() << " at "
                << onScreen(b).y() << ".." << onScreen(b).bottom();
        }
        for (QAbstractItemView* list : page->findChildren<QAbstractItemView*>()) {
            if (!list->isVisible() || inScrollingArea(list) || list->objectName().isEmpty())
                continue;
            EXPECT_TRUE(area.contains(onScreen(list)))
                << list->objectName().toStdString() << " at " << onScreen(list).y() << ".."
                << onScreen(list).bottom() << ", the page ends at " << area.bottom();
            const int rows = list->viewport()->height() / (list->fontMetrics().height() + 4);
            EXPECT_GE(rows, 2) << list->objectName().toStdString() << " shows "
                               << list->viewport()->height() << " pixels";
        }
    }
};

TEST_F(ScreenFitTest, TheStoredSizeIsCutToTheScreenAndStaysTheWish) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), kScreen)
        << "run through ctest, which gives this test its 1280x768 screen";
    startAsStored(); // the settings' default bounds: 1280x1024 at 0,0
    EXPECT_TRUE(kScreen.contains(window->frameGeometry()))
        << window->frameGeometry().height() << " pixels high";
    EXPECT_GE(window->height(), 700);
    EXPECT_TRUE(window->close());
    MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
    EXPECT_EQ(ini.get(keys::Width), 1280);
    EXPECT_EQ(ini.get(keys::Height), 1024);
}

TEST_F(ScreenFitTest, EveryPageKeepsItsButtonsAndListsAndTheStatusBarOnTheScreen) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), kScreen)
        << "run through ctest, which gives this test its 1280x768 screen";
    startAsStored();
    login();
    // The window can be made as low as the screen with its frame.
    const int frame = window->frameGeometry().height() - window->geometry().height();
    EXPECT_LE(window->minimumSizeHint().height() + frame, kScreen.height());
    ASSERT_TRUE(kScreen.contains(window->frameGeometry()));
    const QStatusBar* bar = window->statusBar();
    ASSERT_TRUE(bar->isVisible());

    expectPageOnScreen(currentPage());
    for (const SwitchMember& s : moduleTable().switches()) {
        QToolButton* button = window->toolButton(QString::fromLatin1(s.button));
        if (!button)
            continue; // a switch on a page, not on the ribbon
        SCOPED_TRACE(s.page);
        ASSERT_TRUE(button->isEnabled()) << s.button;
        button->click();
        settle();
        QWidget* page = currentPage();
        ASSERT_EQ(page->objectName(), QString::fromLatin1(s.page));
        expectPageOnScreen(page);
        // Each sheet of the page's tabbed panels in turn.
        for (QTabWidget* tabs : page->findChildren<QTabWidget*>()) {
            if (!tabs->isVisible() || inScrollingArea(tabs))
                continue;
            const int shown = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == shown || !tabs->isTabVisible(i))
                    continue;
                SCOPED_TRACE(tabs->tabText(i).toStdString());
                tabs->setCurrentIndex(i);
                settle();
                expectPageOnScreen(page);
            }
            tabs->setCurrentIndex(shown);
        }
        EXPECT_TRUE(kScreen.contains(onScreen(bar)));
        EXPECT_TRUE(kScreen.contains(window->frameGeometry()));
    }
}

} // namespace
