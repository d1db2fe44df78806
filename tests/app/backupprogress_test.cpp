/*
 * Drives the backup progress display with page counts and reads back its bar and its three labels.
 * The bar sits in a toolbar and at least one label in the page, so a small window with both hosts
 * them. The display stays hidden until showBackup, takes each report through OnBackupProgress and
 * is hidden again by hideBackup. Its texts come from a shared text table, which may be replaced
 * between reports.
 */
#include "app/backupprogress.h"

#include "base/texttable.h"
#include "core/formatsettings.h"

#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Members are built in the order of their declaration, so page must stand before layout, and
// progress last, as it is given the others. In the reverse order, layout is gone before page,
// which would otherwise delete it as its child.
struct Window {
    Window() : layout(&page), progress(toolbar, layout, texts, formats) {
        // A widget counts as visible only when its parents are shown too.
        toolbar.show();
        page.show();
    }

    // A toolbar lays out its widgets, and so shows and hides them, when it
    // gets to its events.
    bool allShown() const {
        QCoreApplication::processEvents();
        return progress.DBprogress().isVisible() && progress.lbpagecount().isVisible() &&
               progress.lbremaining().isVisible() && progress.lbbackup().isVisible();
    }
    // Not the opposite of allShown: when only some of the widgets are visible, both return false.
    bool noneShown() const {
        QCoreApplication::processEvents();
        return !progress.DBprogress().isVisible() && !progress.lbpagecount().isVisible() &&
               !progress.lbremaining().isVisible() && !progress.lbbackup().isVisible();
    }

    TextTable texts;
    FormatSettings formats;
    QToolBar toolbar;
    QWidget page;
    QVBoxLayout layout;
    BackupProgress progress;
};

} // namespace

TEST(BackupProgress, HiddenUntilShownThenReportsEveryStep) {
    Window w;
    EXPECT_EQ(w.progress.DBprogress().objectName(), QStringLiteral("DBprogress"));
    EXPECT_EQ(w.progress.lbpagecount().objectName(), QStringLiteral("lbpagecount"));
    EXPECT_EQ(w.progress.lbremaining().objectName(), QStringLiteral("lbremaining"));
    EXPECT_EQ(w.progress.lbbackup().objectName(), QStringLiteral("lbbackup"));
    // Found through the toolbar, which proves that the bar was really placed there and not just
    // created.
    EXPECT_EQ(w.toolbar.findChild<QProgressBar*>(QStringLiteral("DBprogress")),
              &w.progress.DBprogress());
    EXPECT_EQ(w.page.findChild<QLabel*>(QStringLiteral("lbbackup")), &w.progress.lbbackup());
    EXPECT_TRUE(w.noneShown());

    w.progress.showBackup();
    EXPECT_TRUE(w.allShown());
    EXPECT_EQ(w.progress.DBprogress().minimum(), 0);
    EXPECT_EQ(w.progress.DBprogress().maximum(), 100);
    EXPECT_EQ(w.progress.DBprogress().value(), 0);
    EXPECT_TRUE(w.progress.DBprogress().isTextVisible());

    struct Case {
        int remaining, pageCount, bar;
        const char* percent;
    };
    // The bar shows the share done and the label the share left. Halves go to the even number: 1
    // of 8 left is 87.5 done and 12.5 left, shown as 88 and 12, while 3 of 8 gives 62 and 38. No
    // pages at all counts as finished, without a division by 0. With 12345 of 12346 left, 0.008
    // done rounds to 0.
    const Case steps[] = {
        {15, 25, 40, "60"}, {1, 8, 88, "12"}, {3, 8, 62, "38"},
        {0, 25, 100, "0"},  {0, 0, 100, "0"}, {12345, 12346, 0, "100"},
    };
    for (const Case& c : steps) {
        SCOPED_TRACE(testing::Message() << c.remaining << " of " << c.pageCount);
        w.progress.OnBackupProgress(c.remaining, c.pageCount);
        EXPECT_EQ(w.progress.DBprogress().value(), c.bar);
        EXPECT_EQ(w.progress.lbremaining().text(),
                  QStringLiteral("Remaining database pages: ") + QString::number(c.remaining));
        EXPECT_EQ(w.progress.lbpagecount().text(),
                  QStringLiteral("Count of database pages: ") + QString::number(c.pageCount));
        EXPECT_EQ(w.progress.lbbackup().text(), QStringLiteral("Remaining backup (%): ") +
                                                    QLatin1String(c.percent) +
                                                    QStringLiteral(" %"));
    }

    w.progress.hideBackup();
    EXPECT_TRUE(w.noneShown());
}

TEST(BackupProgress, TextsAreReadAtEachReport) {
    Window w;
    w.progress.showBackup();
    QHash<QString, QString> german;
    german.insert(TextTable::fullName("msg_250"), QStringLiteral("Verbleibende Seiten"));
    // Replaced while the display is already showing, so a text kept from construction or from
    // showBackup would still be the old one.
    w.texts.replace(german);
    w.progress.OnBackupProgress(5, 25);
    EXPECT_EQ(w.progress.lbremaining().text(), QStringLiteral("Verbleibende Seiten: 5"));
}
