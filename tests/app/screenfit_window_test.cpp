// The window on a 1280x768 screen (the offscreen screen of this test is set
// to that size in CMakeLists.txt), once at 96 dpi and once at 110 dpi, where
// fonts are 10 % larger and the window sees a screen of about 1117x670: the
// stored size is cut to the screen, the window can be made as small as the
// screen less what a desktop takes around it, and on every page the status
// bar, the buttons and the lists lie on it; only a form scrolls.
#include "app/moduletable.h"
#include "app/workarea.h"
#include "support/shippedlanguagestest.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>

namespace {

const QRect kScreen(0, 0, 1280, 768);
// What a desktop takes around and beside a window: a title bar with its
// borders, the borders left and right, and a task bar.
constexpr int kTitleAndBorders = 40;
constexpr int kSideBorders = 10;
constexpr int kTaskBar = 40;

// The screen as the window sees it: 1280x768, or less at a higher dpi.
QRect screen() {
    return QGuiApplication::primaryScreen()->geometry();
}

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

class ScreenFitTest : public ShippedLanguagesTest {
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
        window->setScreenSize([] {
            return (QSizeF(screen().size()) * QGuiApplication::primaryScreen()->devicePixelRatio())
                .toSize();
        });
        window->show();
        settle();
    }

    static QRect onScreen(const QWidget* w) {
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }

    // Whether `w` lies in a form that scrolls (there it may be out of view)
    // or is a part of a list (its corner button); the page area around all
    // pages does not count.
    bool inScrollingArea(const QWidget* w) const {
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (p != window->pageScroll && qobject_cast<const QAbstractScrollArea*>(p))
                return true;
        }
        return false;
    }

    void walkEveryPage(bool pagesFit);
    void walkEveryPageIn(bool pagesFit);

    static void expectTestScreen() {
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), screen());
        ASSERT_TRUE(kScreen.contains(screen()) && screen().width() > 1000)
            << "run through ctest, which gives this test its 1280x768 screen";
    }

    // The window's least size, which a window manager keeps to, leaves room
    // for a title bar, borders and a task bar: a window manager never puts
    // a part of it off the screen.
    void expectWindowCanFit() {
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        EXPECT_LE(least.height() + kTitleAndBorders + kTaskBar, screen().height())
            << "the window needs " << least.height() << " pixels of " << screen().height();
        EXPECT_LE(least.width() + kSideBorders, screen().width())
            << "the window needs " << least.width() << " pixels of " << screen().width();
    }

    // The page's buttons and lists outside its scrolling forms lie inside
    // the page, and the page's visible part on the screen; each list shows
    // two rows at least, each push button its whole caption.
    void expectPageOnScreen(QWidget* page) {
        const QRect area = onScreen(page);
        const QRect shown = onScreen(window->pageScroll->viewport());
        EXPECT_TRUE(screen().contains(shown)) << "the page area reaches to " << shown.bottom();
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || inScrollingArea(b))
                continue;
            EXPECT_TRUE(area.contains(onScreen(b)))
                << b->objectName().toStdString() << " " << b->text().toStdString() << " at "
                << onScreen(b).y() << ".." << onScreen(b).bottom();
            // A push button is never narrower than its caption.
            if (qobject_cast<QPushButton*>(b)) {
                const int caption = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width();
                EXPECT_GE(b->width(), caption)
                    << b->objectName().toStdString() << " " << b->text().toStdString() << " is cut";
            }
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
    expectTestScreen();
    startAsStored(); // the settings' default bounds: 1280x1024 at 0,0
    EXPECT_TRUE(screen().contains(window->frameGeometry()))
        << window->frameGeometry().height() << " pixels high";
    EXPECT_GE(window->height(), screen().height() - 68);
    EXPECT_TRUE(window->close());
    MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
    EXPECT_EQ(ini.get(keys::Width), 1280);
    EXPECT_EQ(ini.get(keys::Height), 1024);
}

// The window on every page and sheet, in English and in German, whose
// captions are longer: its least size leaves room for a title bar, borders
// and a task bar, the status bar stays on the screen, and the page's buttons
// and lists lie inside the page. With the fonts of the settings' default the
// pages fit without scrolling; with a larger font a page may scroll as a
// whole, and is never cut.
void ScreenFitTest::walkEveryPage(bool pagesFit) {
    expectTestScreen();
    // At a higher dpi the pages may scroll too.
    pagesFit = pagesFit && screen() == kScreen;
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        MainIni(folder.file(QStringLiteral("Rodavo.ini")))
            .set(keys::Language, QString::fromLatin1(language));
        walkEveryPageIn(pagesFit);
        window.reset();
        context.reset();
    }
}

void ScreenFitTest::walkEveryPageIn(bool pagesFit) {
    startAsStored();
    login();
    ASSERT_TRUE(screen().contains(window->frameGeometry()));
    const QStatusBar* bar = window->statusBar();
    ASSERT_TRUE(bar->isVisible());

    const auto check = [&](QWidget* page) {
        expectWindowCanFit();
        expectPageOnScreen(page);
        EXPECT_GE(page->height(), page->minimumSizeHint().height()) << "the page is cut";
        EXPECT_GE(page->width(), page->minimumSizeHint().width()) << "the page is cut";
        if (pagesFit) {
            EXPECT_EQ(window->pageScroll->verticalScrollBar()->maximum(), 0)
                << "the page scrolls: it needs " << page->minimumSizeHint().height()
                << " pixels of " << window->pageScroll->viewport()->height();
            EXPECT_EQ(window->pageScroll->horizontalScrollBar()->maximum(), 0)
                << "the page scrolls: it needs " << page->minimumSizeHint().width() << " pixels of "
                << window->pageScroll->viewport()->width();
        }
    };
    check(currentPage());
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
        check(page);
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
                check(page);
            }
            tabs->setCurrentIndex(shown);
        }
        EXPECT_TRUE(screen().contains(onScreen(bar)));
        EXPECT_TRUE(screen().contains(window->frameGeometry()));
    }
    // Every page is built now: the window can still be made as small.
    expectWindowCanFit();
}

TEST_F(ScreenFitTest, EveryPageKeepsItsButtonsAndListsAndTheStatusBarOnTheScreen) {
    walkEveryPage(true);
}

TEST_F(ScreenFitTest, WithALargerFontThePagesScrollAndTheWindowStillFits) {
    MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
    ini.set(keys::FontName, QStringLiteral("DejaVu Sans"));
    ini.set(keys::FontSize, 12);
    walkEveryPage(false);
}

// The first starts open the Settings page on its language list before any
// login, with the login panel above it: the window lies on the screen and
// the list in the visible part of the page, with either font.
TEST_F(ScreenFitTest, TheFirstStartShowsTheLanguageListOnTheScreen) {
    const struct {
        const char* font;
        int size;
    } fonts[] = {{nullptr, 0}, {"DejaVu Sans", 12}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.font ? f.font : "the default font");
        MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
        ini.set(keys::Starts, 1);
        if (f.font) {
            ini.set(keys::FontName, QString::fromLatin1(f.font));
            ini.set(keys::FontSize, f.size);
        }
        dialogs.expectMessage(QStringLiteral("Application"),
                              QStringLiteral("Please select your application language first!"));
        startAsStored();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_TRUE(screen().contains(window->frameGeometry()))
            << window->frameGeometry().height() << " pixels high";
        expectWindowCanFit();
        const QWidget* list = window->findChild<QWidget*>(QStringLiteral("langlst"));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        const QRect shown = onScreen(window->pageScroll->viewport());
        EXPECT_TRUE(screen().contains(shown)) << "the page area reaches to " << shown.bottom();
        EXPECT_TRUE(shown.contains(onScreen(list)))
            << "the list lies at " << onScreen(list).y() << ".." << onScreen(list).bottom()
            << ", the page area ends at " << shown.bottom();
        window.reset();
        context.reset();
    }
}

} // namespace
