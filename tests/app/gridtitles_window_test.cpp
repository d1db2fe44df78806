// The columns of the grids as the user meets them. Their titles: a titled
// grid's columns carry the text table's titles it pairs with their fields,
// every other column its field's title (field_<FIELD>) or the page's own
// title for it; no grid shows a bare column name. Their widths: a long
// list's rows in sight show their texts whole.
#include "app/moduletable.h"
#include "app/workarea.h"
#include "base/texttable.h"
#include "support/qtprinters.h"
#include "support/shippedlanguagestest.h"
#include "support/vanfleet.h"
#include "support/windowtest.h"
#include "ui/datasetmodel.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <set>

namespace {

class GridTitlesTest : public WindowTest {
protected:
    // A fleet with a row on the lists the grids show.
    void writeFleet() {
        exec(vanfleet::kVan);
        exec("INSERT INTO TRAINING (PERSON, NAME, DATE) VALUES ('Ann Driver', 'ADR', '2026-01-10');"
             "INSERT INTO PENALTY (PERSON, NAME, DATE) VALUES ('Ann Driver', 'Speed', "
             "'2026-02-10');"
             "INSERT INTO SERVICE (VEHICLEID, NAME, DATE) VALUES ('VAN-1', 'Oil', '2026-03-01');"
             "INSERT INTO REPORT (USER, CREATOR, NAME, SQL, PUBLIC) VALUES "
             "('admin', 'admin', 'Vehicles', 'SELECT * FROM VEHICLE', 1);");
    }

    // A grid by its name, or a grid without one by its page's.
    static QString gridName(const QWidget& view) {
        if (!view.objectName().isEmpty())
            return view.objectName();
        for (const QWidget* w = view.parentWidget(); w; w = w->parentWidget())
            if (!w->objectName().isEmpty())
                return QStringLiteral("(grid on %1)").arg(w->objectName());
        return QStringLiteral("(grid)");
    }

    // The fleet grid's last column keeps its design title, the field's name.
    static bool designTitle(const QWidget& view, const QString& field) {
        return view.objectName() == QLatin1String("DBGrid76") && field == u"TRIPDONE";
    }

    // The titles a grid shows that are no text of the table, as
    // "DBGridN FIELD: shown"; a grid that shows no columns yet has none.
    QStringList untitled(const QAbstractItemView& view) const {
        QStringList wrong;
        const auto* model = qobject_cast<const DatasetModel*>(view.model());
        if (!model)
            return wrong;
        const TextTable& texts = context->texts;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString field = model->fieldAt(c);
            const QByteArray titleId = model->titleIdOf(field);
            const QString expected = !titleId.isEmpty() && texts.contains(titleId.constData())
                                         ? texts.text(titleId.constData())
                                         : DatasetModel::fieldTitle(texts, field);
            const QString shown = model->headerData(c, Qt::Horizontal).toString();
            // A column the table titles shows that title; a column it does
            // not may keep its page's own title, never its field's name.
            if (expected.isEmpty() ? shown == field && !designTitle(view, field)
                                   : shown != expected)
                wrong << QStringLiteral("%1 %2: %3").arg(gridName(view), field, shown);
        }
        // A title for a field the grid does not show is a slip of its page.
        QStringList shownFields;
        for (int c = 0; c < model->columnCount(); ++c)
            shownFields << model->fieldAt(c);
        for (const QString& field : model->titledFields()) {
            if (!shownFields.contains(field))
                wrong << QStringLiteral("%1 %2: titled, not shown").arg(gridName(view), field);
        }
        return wrong;
    }

    // The title over the column of `field` in the grid, wherever it stands.
    QString titleOver(const char* grid, const char* field) const {
        const auto* view = named<QAbstractItemView>(grid);
        const auto* model = view ? qobject_cast<const DatasetModel*>(view->model()) : nullptr;
        if (!model)
            return QStringLiteral("<no grid>");
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->fieldAt(c) == QLatin1String(field))
                return model->headerData(c, Qt::Horizontal).toString();
        }
        return QStringLiteral("<not shown>");
    }
};

// Each ribbon page in turn; on each, every grid of the window that shows
// columns is checked, so the lists a page opens are seen with their columns.
TEST_F(GridTitlesTest, EveryGridOfEveryPageTitlesEachColumnFromTheTextTable) {
    writeFleet();
    ini().set(keys::FleetManagement, true);
    start(QSize(1280, 768));
    login();

    std::set<QString> wrong;
    std::set<QString> checked; // grids seen with columns
    const auto checkAll = [&] {
        for (const QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
            if (qobject_cast<const QHeaderView*>(view) ||
                !qobject_cast<const DatasetModel*>(view->model()) ||
                view->model()->columnCount() == 0)
                continue;
            checked.insert(gridName(*view));
            for (const QString& w : untitled(*view))
                wrong.insert(w);
        }
    };
    checkAll();
    for (const SwitchMember& s : moduleTable().switches()) {
        QToolButton* b = window->toolButton(QString::fromLatin1(s.button));
        if (!b || !b->isEnabled())
            continue;
        SCOPED_TRACE(s.button);
        b->click();
        settle();
        checkAll();
    }
    // The grids the walk found titled by column names, each named.
    for (const char* grid : {"DBGrid9", "DBGrid36", "DBGrid75", "DBGrid49", "DBGrid50", "DBGrid33",
                             "DBGrid35", "DBGrid39", "DBGrid43", "DBGrid76", "DBGrid60"})
        EXPECT_TRUE(checked.count(QString::fromLatin1(grid))) << grid << " was never shown";
    EXPECT_EQ(QStringList(wrong.begin(), wrong.end()).join(QLatin1Char('\n')), QString());

    // The columns the text table does not title carry their grid's own
    // titles over their own fields.
    const struct {
        const char* grid;
        const char* field;
        const char* title;
    } own[] = {
        {"DBGrid2", "CO2AVERAGE", "CO2 Average (g/km)"},
        {"DBGrid2", "CO2WEIGTH", "CO2 Total Weigth (kg)"},
        {"DBGrid2", "DISTANCEPERUNIT", "Distance per Unit"},
        {"DBGrid55", "CREATEDBY", "Created By"},
        {"DBGrid55", "PARTKIT", "PartKit"},
        {"DBGrid55", "PARTKITITEM", "PartKitItem"},
        {"DBGrid46", "ACTIVE", "Active"},
        {"DBGrid46", "RUN", "Run"},
        {"DBGrid46", "GAUGE", "Gauge"},
        {"DBGrid52", "ID", "ID"},
        {"DBGrid52", "MODELID", "Model Name"},
        {"DBGrid52", "YEAR", "Vehicle year"},
        {"DBGrid52", "DEPRATE", "Depreciation rate"},
        {"DBGrid74", "TYPE", "Type"},
        {"DBGrid74", "CONSUMED", "Consumed"},
        {"DBGrid73", "TOID", "TravelOrderID"},
        {"DBGrid73", "CLOSED", "Closed"},
        {"DBGrid76", "BOOKEDBY", "BookedBy"},
        {"DBGrid76", "TRIPDONE", "TRIPDONE"},
        {"DBGrid70", "PARTNAME", "Name"},
        {"DBGrid70", "MEASURE", "Measure"},
    };
    for (const auto& o : own)
        EXPECT_EQ(titleOver(o.grid, o.field), QString::fromLatin1(o.title))
            << o.grid << " " << o.field;
}

} // namespace

// The Fuel list opens on its oldest fill-up and shows its newest after a
// save, the Odometer list on its oldest reading: their columns are as wide
// as the texts of either end, although the newest rows lie past the rows a
// fit measures from the start.
TEST_F(GridTitlesTest, TheLongListsShowTheirOldestAndNewestRowsWhole) {
    exec(vanfleet::kVan);
    exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('17', 'Shell', 1), ('20', 'V-Power', 1);"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
         "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, FUELTYPE, BRAND, PRODUCT, COST) "
         "SELECT 'VAN-1', date('2020-01-01', '+' || i || ' days'), 1000 * i, 30, 'Diesel', "
         "'Shell', 'V-Power', CASE WHEN i <= 100 THEN 5 ELSE 123456789.25 END FROM n;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
         "INSERT INTO ODOREADING (VEHICLEID, DATE, ODOMETER, SOURCE) "
         "SELECT 'VAN-1', date('2020-01-01', '+' || i || ' days'), "
         "CASE WHEN i <= 100 THEN i ELSE 1234567890 + i END, 'Trip' FROM n");
    start(QSize(1280, 768));
    login();
    clickRow("DBGrid8", 0);

    // The titles of the columns too narrow for a cell of the row.
    const auto cutShort = [&](const char* name, int row) {
        auto* grid = named<QTableView>(name);
        QStringList cut;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const QModelIndex cell = grid->model()->index(row, c);
            if (!grid->isColumnHidden(c) &&
                grid->columnWidth(c) < grid->sizeHintForIndex(cell).width())
                cut << header(name, c) + QStringLiteral(": ") + cell.data().toString();
        }
        return cut;
    };
    const struct {
        const char* ribbon;
        const char* page;
        const char* grid;
        const char* home;
    } lists[] = {{"mbtn43", "tab14", "DBGrid14", "btnHome11"}, {"mbtn31", "tab2", "DBGrid2", ""}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.grid);
        clickRibbon(list.ribbon);
        ASSERT_EQ(page(), QString::fromLatin1(list.page));
        ASSERT_EQ(rowsDrawn(list.grid), 150);
        EXPECT_EQ(named<QTableView>(list.grid)->currentIndex().row(), 0);
        EXPECT_EQ(cutShort(list.grid, 0), QStringList());
        EXPECT_EQ(cutShort(list.grid, 149), QStringList());
        if (*list.home)
            click(list.home);
    }

    // The saved fill-up is the Fuel list's current row, at its end.
    typeFillUp(QStringLiteral("151000"), QStringLiteral("30"), QStringLiteral("45"));
    click("btnSaveFuel");
    EXPECT_EQ(dialogs.pending(), 0u);
    ASSERT_EQ(named<QTableView>("DBGrid2")->currentIndex().row(), 150);
    EXPECT_EQ(cell("DBGrid2", 150, 2), QStringLiteral("151000"));
    EXPECT_EQ(cutShort("DBGrid2", 150), QStringList());
    EXPECT_EQ(cutShort("DBGrid2", 149), QStringList());
}

namespace {

// Two vans whose fill-ups and services read as a German fleet writes them;
// the second one's names are longer than any the first one's list showed.
class InViewWidthsTest : public ShippedLanguagesTest {
protected:
    void writeFleet() {
        exec(vanfleet::kVan);
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('17', 'Aral', 1), "
             "('20', 'Ultimate', 1);"
             "INSERT INTO PARTNER (NAME, ACTIVE) VALUES ('A', 1), ('B', 1), "
             "('Autohof Süd', 1), ('Tankhof Überlingen', 1), "
             "('Kfz Größler', 1);"
             "INSERT INTO VEHICLE (IDNAME, PLATE, ACTIVE, TYPE, DRIVER, FUELTYPE1) VALUES "
             "('VAN-2', 'AB-200', 1, 'Van', 'Ann Driver', 'Diesel');"
             "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, FUELTYPE, BRAND, PRODUCT, "
             "DEALER, COST) VALUES "
             "('VAN-1', '2026-01-05', 500, 20, 'Diesel', 'Aral', 'Ultimate', 'A', 30), "
             "('VAN-1', '2026-02-05', 900, 25, 'Diesel', 'Aral', 'Ultimate', 'B', 35), "
             "('VAN-2', '2026-11-28', 128500, 61.37, 'Diesel', 'Aral', 'Ultimate', "
             "'Autohof Süd', 104.55), "
             "('VAN-2', '2026-12-18', 129400, 58.12, 'Diesel', 'Aral', 'Ultimate', "
             "'Tankhof Überlingen', 99.87);"
             "INSERT INTO SERVICE (VEHICLEID, NAME, DATE, ODOMETER, GARAGE, TOTALCOST) VALUES "
             "('VAN-1', 'Öl', '2026-01-10', 600, 'A', 10), "
             "('VAN-2', 'Ölfilterwechsel', '2026-10-12', 127000, "
             "'Kfz Größler', 389.9), "
             "('VAN-2', 'Transmissionsöl', '2026-11-03', 128000, "
             "'Kfz Größler', 212.4);");
    }

    // The cells of the rows a list shows whose text is wider than their
    // column, and the titles wider than theirs, as "title: text". The
    // columns take less than the list's width: there is room to show them.
    QStringList cutInView(const char* name) {
        auto* grid = named<QTableView>(name);
        if (!grid || !grid->model()) {
            ADD_FAILURE() << name << " shows nothing";
            return {};
        }
        EXPECT_TRUE(grid->isVisible()) << name;
        const QAbstractItemModel& model = *grid->model();
        EXPECT_GT(model.rowCount(), 0) << name;
        const int first = std::max(grid->rowAt(0), 0);
        int last = grid->rowAt(grid->viewport()->height() - 1);
        if (last < 0)
            last = model.rowCount() - 1;
        const QHeaderView& header = *grid->horizontalHeader();
        QStringList cut;
        int used = 0;
        for (int c = 0; c < model.columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            used += grid->columnWidth(c);
            const QString title = model.headerData(c, Qt::Horizontal).toString();
            if (header.sectionSize(c) < header.fontMetrics().horizontalAdvance(title))
                cut << title;
            for (int r = first; r <= last; ++r) {
                const QModelIndex cell = model.index(r, c);
                const QString text = cell.data().toString();
                if (!text.isEmpty() && grid->columnWidth(c) < grid->sizeHintForIndex(cell).width())
                    cut << title + QStringLiteral(": ") + text;
            }
        }
        EXPECT_LT(used, grid->viewport()->width()) << name << " has no room to spare";
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << name;
        return cut;
    }

    void showVehicle(const char* vehicle) {
        clickRibbon("lefthome");
        clickRow("DBGrid8", rowOf("DBGrid8", QString::fromLatin1(vehicle)));
    }

    // The Fuel and the Service list of the Main page's vehicle.
    void expectListsWhole(const char* when) {
        SCOPED_TRACE(when);
        clickRibbon("mbtn31");
        ASSERT_EQ(page(), QStringLiteral("tab2"));
        EXPECT_EQ(cutInView("DBGrid2"), QStringList());
        clickRibbon("mbtn38");
        ASSERT_EQ(page(), QStringLiteral("tab9"));
        EXPECT_EQ(cutInView("DBGrid9"), QStringList());
    }

    void showSettings() {
        clickRibbon("mbtn2");
        ASSERT_EQ(page(), QStringLiteral("tab5"));
    }
};

} // namespace

// The lists fit their columns as they first show rows and keep those widths
// for the user; what they show afterwards (another vehicle's rows, a row
// read again, dates in another format, titles in another language, a larger
// font) widens a column that would cut it, while the list has the room.
TEST_F(InViewWidthsTest, TheRowsInViewShowWholeWhateverTheListShowsNext) {
    writeFleet();
    ini().set(keys::UseDefaultDateFormat, false);
    ini().set(keys::DefaultDateFormat, QStringLiteral("D/M/YY"));
    ini().set(keys::DefaultDateSeparatorFormat, QStringLiteral("."));
    start(QSize(2560, 1440));
    login();
    showVehicle("VAN-1");
    expectListsWhole("the first vehicle");

    showVehicle("VAN-2");
    expectListsWhole("another vehicle");

    exec("UPDATE SERVICE SET NAME = 'TÜV / Hauptuntersuchung' "
         "WHERE NAME LIKE 'Transmission%'");
    click("btnRefreshService");
    EXPECT_EQ(cutInView("DBGrid9"), QStringList()) << "after a refresh";

    showSettings();
    chooseLanguage("de");
    pick("cbdateformat", QStringLiteral("DD/MM/YYYY"));
    settle();
    EXPECT_TRUE(cell("DBGrid2", 0, 1).endsWith(QStringLiteral(".2026")))
        << cell("DBGrid2", 0, 1).toStdString();
    expectListsWhole("in German, with long dates");

    showSettings();
    dialogs.expectFont(Dialogs::Font{QStringLiteral("Liberation Sans"), 10, 0, 0, 0});
    click("fontbtn");
    expectListsWhole("in a larger font");
}
