// Rights at the buttons: a user without any right (rights text ",") opens
// every page from the ribbon and presses every button of it; whatever the
// dialogs ask is answered Yes, and the database must stay exactly as it was.
// An administrator pressing some of the same buttons still writes.
#include "app/moduletable.h"
#include "app/workarea.h"
#include "core/passwordhash.h"
#include "support/answeringdialogs.h"
#include "support/windowtest.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr const char* kReaderPassword = "reader pw";

// Buttons the walk leaves alone, each for the reason given.
const std::set<QString> kNotPressed = {
    // Ends the run: the restarter lets the database go.
    QStringLiteral("btnRestart"),
    // The user's own password: anybody may change it, rights or not.
    QStringLiteral("btnChangeUserPassword"),
};

// What a page writes merely by being looked at, without any right: the Tires
// page makes the picked vehicle's wheel configuration on its first opening,
// and a received message is marked read when it is shown.
// (sqlite_sequence follows the configuration's new row.)
const std::set<QString> kWrittenByLooking = {
    QStringLiteral("TIRECONFIG"),
    QStringLiteral("MESSAGE"),
    QStringLiteral("sqlite_sequence"),
};

// A fleet of one vehicle with a row wherever a page lists something to act
// on, one statement a line.
const char* const kFleet[] = {
    "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('1', 'Van', 1), ('4', 'Diesel', 1), ('28', "
    "'Engine', 1), ('27', 'Shelf A', 1), ('23', 'Freight', 1), ('9', 'Repair', 1), ('48', 'Oil', "
    "1)",
    "INSERT INTO SITE (NAME, ACTIVE) VALUES ('North', 1), ('South', 1)",
    "INSERT INTO PEOPLE (FULLNAME, ACTIVE, DRIVER, TECHNICIAN, PURCHASER, EMPLOYEE) VALUES ('Ann "
    "Lee', 1, 1, 1, 1, 1)",
    "INSERT INTO PARTNER (NAME, ACTIVE, GARAGE, DEALER, PETROLSTATION) VALUES ('Quick Garage', 1, "
    "1, 1, 1)",
    "INSERT INTO VEHICLE (IDNAME, PLATE, ACTIVE, TYPE, DRIVER, FUELTYPE1, SITE) VALUES ('VAN-1', "
    "'AB-100', 1, 'Van', 'Ann Lee', 'Diesel', 'North')",
    "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES ('VAN-1', 1000, "
    "'2026-01-01', 'Fuel')",
    "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, UNITPRICE, COST, FUELTYPE, FULL) "
    "VALUES ('VAN-1', '2026-01-05', 500, 20, 1.5, 30, 'Diesel', 1), ('VAN-1', '2026-02-05', 900, "
    "25, 1.5, 37.5, 'Diesel', 1)",
    "INSERT INTO EXPENSE (VEHICLEID, DATE, NAME, TOTAL) VALUES ('VAN-1', '2026-02-01', 'Parking', "
    "10)",
    "INSERT INTO INCOME (VEHICLEID, DESCRIPTION, STARTDATE, COST) VALUES ('VAN-1', 'Haul', "
    "'2026-02-02', 100)",
    "INSERT INTO ACCIDENT (VEHICLEID, DATE, NOTE, COST) VALUES ('VAN-1', '2026-02-03', 'Dent', 50)",
    "INSERT INTO BREAKDOWN (NAME, VEHICLEID, STARTDATE, COST) VALUES ('Flat tyre', 'VAN-1', "
    "'2026-02-04', 20)",
    "INSERT INTO SERVICEITEM (ID, CODE, NAME, CATEGORY, STDHOUR, STDLABRPRICE, TOTALLABPRICE, "
    "TASKTYPE, ACTIVE) VALUES (7, 'SI_000007', 'Oil change', 'Engine', 2, 40, 80, 1, 1)",
    "INSERT INTO MAINTENANCE (ID, SICODE, SINAME, VEHICLEID, NAME, FREQDAY, FREQODO, NEXTDATE, "
    "NEXTODO, LABORCOST, TASKTYPE, ACTIVE) VALUES (3, 'SI_000007', 'Oil change', 'VAN-1', 'Oil "
    "change/Engine (VAN-1)', 180, 15000, '2026-03-01', 1500, 80, 1, 1)",
    "INSERT INTO SERVICE (ID, VEHICLEID, DATE, NAME, ODOMETER, SICODE, SINAME, GARAGE, LABORCOST, "
    "TOTALCOST, CLOSED) VALUES (5, 'VAN-1', '2026-02-10', 'Oil change', 950, 'SI_000007', 'Oil "
    "change', 'Quick Garage', 80, 80, 0)",
    "INSERT INTO LABORUSED (VEHICLEID, CODE, NAME, PIID, TOTALLABPRICE, DONEBYNAME) VALUES "
    "('VAN-1', 'SI_000007', 'Oil change', 5, 80, 'Ann Lee')",
    "INSERT INTO PART (ID, PARTNUMBER, NAME, ACTIVE, UNITPRICE, MINORDERQTY, USEUP, PART, "
    "INVENTORYTRACKED, USEFORALL, SITE) VALUES (1, 'A-1', 'Filter', 1, 12.5, 5, '*', 1, 1, 1, "
    "'North'),(2, 'OIL', 'Engine oil', 1, 4, NULL, '*', 0, 1, 1, NULL)",
    "UPDATE PART SET MATERIAL=1, FLUID=1 WHERE ID=2",
    "INSERT INTO PART (ID, PARTNUMBER, NAME, ACTIVE, USEUP, PARTKIT) VALUES (3, 'K-1', 'Service "
    "kit', 1, '*', 1)",
    "INSERT INTO PARTKITITEM (PARTKIT, PARTNUMBER, PARTNAME, QUANTITY) VALUES ('K-1', 'OIL', "
    "'Engine oil', 2)",
    "INSERT INTO PARTINVENTORY (ID, PARTNUMBER, NAME, INSTOCK, UNITPRICE, TOTALPRICE, SITE, "
    "LOCATION, BOOKINGDATE) VALUES (1, 'A-1', 'Filter', 3, 12.5, 37.5, 'North', 'Shelf A', "
    "'2026-01-10'), (2, 'OIL', 'Engine oil', 20, 4, 80, 'North', NULL, '2026-01-10')",
    "INSERT INTO PARTUSED (PIID, PARTNUMBER, NAME, VEHICLEID, QUANTITY, UNITPRICE, TOTALPRICE) "
    "VALUES (5, 'A-1', 'Filter', 'VAN-1', 1, 12.5, 12.5)",
    "INSERT INTO PURCHASEORDER (ID, POID, PURCHASEDATE, PURCHASER, SUPPLIER, CLOSED) VALUES (1, "
    "'PO_000001', '2026-03-01', 'Ann Lee', 'Quick Garage', 0)",
    "INSERT INTO POITEMS (POID, PARTNUMBER, NAME, QUANTITY, OPENORDER, UNITPRICE, TOTALPRICE) "
    "VALUES ('PO_000001', 'A-1', 'Filter', 10, 6, 12.5, 125)",
    "INSERT INTO WORKORDER (ID, WOID, NAME, VEHICLEID, DATE, ODOMETER, TECHNICIAN, GARAGE, "
    "DUEDATE) VALUES (4, 'WO_000004', 'Spring check', 'VAN-1', '2026-03-04', 1000, 'Ann Lee', "
    "'Quick Garage', '2026-03-20')",
    "INSERT INTO WOITEMS (WOID, WONAME, VEHICLEID, SICODE, SINAME, LABORCOST) VALUES ('WO_000004', "
    "'Spring check', 'VAN-1', 'SI_000007', 'Oil change', 80)",
    "INSERT INTO TIRES (ID, TIREID, PURDATE, PURPRICE) VALUES (1, 'T1', '2026-01-01', 80), (2, "
    "'T2', '2026-01-01', 90)",
    "INSERT INTO TIRETRACK (TIREID, VEHICLE, ODOMETER, INSPECTION, OPERATION) VALUES ('T1', "
    "'VAN-1', 900, 1, 'Inspection')",
    "INSERT INTO TIRE (ID, TIREID, VEHICLEID, COST, DATEFROM) VALUES (7, 'TIR_000007', 'VAN-1', "
    "100, '2026-01-01')",
    "INSERT INTO TRIP (ID, TRIPID, VEHICLEID, NAME, DRIVER, DATEFROM, COST, INCOME) VALUES (5, "
    "'TRP_000005', 'VAN-1', 'Tour', 'Ann Lee', '2026-02-20', 100, 80)",
    "INSERT INTO TRIPSTOP (VEHICLEID, LOCATION, MID, SID) VALUES ('VAN-1', 'Depot', 9, 5)",
    "INSERT INTO TRAVELORDER (TOID, VEHICLEID, DRIVERNAME, DATE, DISTANCE) VALUES ('TO_000001', "
    "'VAN-1', 'Ann Lee', '2026-02-21', 120)",
    "INSERT INTO FLEET (VEHICLEID, NAME, BOOKEDBY, BOOKEDON, BOOKFROM, BOOKUNTIL) VALUES ('VAN-1', "
    "'Fair', 'Ann Lee', '2026-03-01', '2026-03-10', '2026-03-12')",
    "INSERT INTO MOVEMENT (NAME, ITEM, DATE, SITEFROM, SITETO, QUANTITY) VALUES ('Filter', "
    "'A-1', '2026-01-10', 'North', 'South', 1)",
    "INSERT INTO NOTE (VEHICLEID, DATE, NAME, NOTE) VALUES ('VAN-1', '2026-02-11', 'Lights', "
    "'Check the lights')",
    "INSERT INTO DOCUMENT (VEHICLEID, NAME, ACTIVE) VALUES ('VAN-1', 'Registration', 1)",
    "INSERT INTO REMINDER (VEHICLEID, NAME, STARTDATE, ENDDATE, ACTIVE) VALUES ('VAN-1', "
    "'Inspection', '2026-01-01', '2026-04-01', 1)",
    "INSERT INTO MESSAGE (SENDER, RECEIVER, DATE, SUBJECT, TEXT, STATUS) VALUES ('admin', "
    "'reader', '2026-03-01', 'Hello', 'Welcome', 0), ('reader', 'admin', '2026-03-02', 'Thanks', "
    "'Thank you', 0)",
    "INSERT INTO REPORT (USER, CREATOR, NAME, SQL, PUBLIC) VALUES ('admin', 'admin', 'Vehicles', "
    "'SELECT * FROM VEHICLE', 1)",
    "INSERT INTO CONSUMPTIONS (TYPE, DATE, VALUE, CONSUMED, UNITPRICE, COST) VALUES ('Oil', "
    "'2026-02-01', 100, 2, 3, 6)",
    "INSERT INTO DEPRECIATION (MODELID, YEAR, DEPRATE) VALUES ('Van', 1, 10)",
    "INSERT INTO EXCHANGE (CURRENCYFROM, CURRENCYTO, RATIO) VALUES ('USD', 'EUR', 0.9)",
    "INSERT INTO ACCESSORY (VEHICLEID, ACCESSORY, ACTIVE) VALUES ('VAN-1', 'Roof box', 1)",
    "INSERT INTO EMISSION (VEHICLEID, CERTNO, DATE, ACTIVE) VALUES ('VAN-1', 'E-1', '2026-01-15', "
    "1)",
    "INSERT INTO INSURANCE (VEHICLEID, COMPANY, REFERENCE, ACTIVE) VALUES ('VAN-1', 'Safe Ltd', "
    "'POL-1', 1)",
    "INSERT INTO LICENCE (NAME, VEHICLEID, DATE, ACTIVE) VALUES ('Road tax', 'VAN-1', "
    "'2026-01-01', 1)",
    "INSERT INTO SPECIFICATION (VEHICLEID, DESCRIPTION, VALUE) VALUES ('VAN-1', 'Seats', '3')",
    "INSERT INTO WARRANTY (NAME, VEHICLEID, EXPDATE) VALUES ('Body', 'VAN-1', '2027-01-01')",
    "INSERT INTO TRAINING (PERSON, NAME, DATE) VALUES ('Ann Lee', 'Safety', '2026-01-20')",
    "INSERT INTO PENALTY (NAME, PERSON, VEHICLEID, DATE, FINE) VALUES ('Speeding', 'Ann Lee', "
    "'VAN-1', '2026-01-25', 40)",
};

// Every table of the file, each row as its values through quote(), in
// rowid order.
using Dump = std::map<QString, QStringList>;

class RightsWalkTest : public WindowTest {
protected:
    RightsWalkTest() { ini().set(keys::FleetManagement, true); }
    ~RightsWalkTest() override {
        // The window and its context use the answering dialogs of this class.
        window.reset();
        context.reset();
    }

    void writeFleet() {
        for (const char* sql : kFleet) {
            try {
                exec(sql);
            } catch (const std::exception& e) {
                ADD_FAILURE() << sql << ": " << e.what();
            }
        }
    }

    // A user with every module and no right at all.
    void addReader() {
        QStringList modules;
        for (const ModuleRight& m : moduleRights())
            modules << QString::number(m.number);
        Connection db;
        db.open(databaseFile());
        Statement st = db.prepare(
            QStringLiteral("INSERT INTO USERS (USERNAME, ADMINISTRATOR, ACCESSMODULE, "
                           "ACCESSLEVEL, FLEETAPPROVAL, PASSWORD) VALUES ('reader', 0, ?, ',', "
                           "1, ?)"));
        st.bind(1, Value(QLatin1Char(',') + modules.join(QLatin1Char(',')) + QLatin1Char(',')));
        st.bind(2, Value(hashPassword(QString::fromLatin1(kReaderPassword), 1000)));
        st.step();
    }

    // The window over the answering dialogs, as WindowFixture::start() makes it.
    void startAnswering() {
        context = std::make_unique<AppContext>(
            Platform{answering, opener, restarter, clock, folder.path(), shippedFolder});
        window = std::make_unique<Tmainfrm>(*context, services);
        window->setScreenSize([] { return QSize(1280, 768); });
        window->resize(QSize(1280, 768));
        window->show();
        settle();
        // A real modal window would stop the run: it is closed and named.
        modalWatch.setInterval(100);
        QObject::connect(&modalWatch, &QTimer::timeout, [this] {
            for (QWidget* w :
                 {QApplication::activeModalWidget(), QApplication::activePopupWidget()}) {
                if (w) {
                    realModals << w->metaObject()->className() + QStringLiteral(" ") +
                                      w->objectName();
                    w->close();
                }
            }
        });
        modalWatch.start();
    }

    Dump dump() {
        if (!reader.isOpen())
            reader.open(databaseFile());
        Dump d;
        QStringList tables;
        {
            Statement st = reader.prepare(
                QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
            while (st.step())
                tables << st.value(0).toString();
        }
        for (const QString& table : tables) {
            QStringList columns;
            {
                Statement info =
                    reader.prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
                while (info.step())
                    columns << QStringLiteral("quote(\"%1\")").arg(info.value(1).toString());
            }
            Statement rows =
                reader.prepare(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid")
                                   .arg(columns.join(QStringLiteral("||'|'||")), table));
            QStringList& out = d[table];
            while (rows.step())
                out << rows.value(0).toString();
        }
        return d;
    }

    // The tables that differ, each with its first differing row before and after.
    static QString difference(const Dump& before, const Dump& after) {
        QStringList lines;
        std::set<QString> tables;
        for (const auto& [t, rows] : before)
            tables.insert(t);
        for (const auto& [t, rows] : after)
            tables.insert(t);
        const auto clip = [](const QString& s) { return s.size() > 160 ? s.left(160) + "..." : s; };
        for (const QString& t : tables) {
            const QStringList a = before.count(t) ? before.at(t) : QStringList();
            const QStringList b = after.count(t) ? after.at(t) : QStringList();
            if (a == b)
                continue;
            qsizetype i = 0;
            while (i < a.size() && i < b.size() && a[i] == b[i])
                ++i;
            lines << QStringLiteral("%1 (%2 -> %3 rows): %4 -> %5")
                         .arg(t)
                         .arg(a.size())
                         .arg(b.size())
                         .arg(i < a.size() ? clip(a[i]) : QStringLiteral("-"),
                              i < b.size() ? clip(b[i]) : QStringLiteral("-"));
        }
        return lines.join(QStringLiteral("\n  "));
    }

    // How each page is opened: the Main page by a Home button, the others by
    // their switches (a switch that sits on a page after that page is open).
    struct Opening {
        QString label; // the switch button
        QString page;
        std::function<void()> open;
    };
    std::vector<Opening> openings() {
        std::vector<Opening> list;
        list.push_back({QStringLiteral("Home"), QStringLiteral("tab0"), [this] { goHome(); }});
        std::map<QString, QString> ribbonOf; // page -> the ribbon button opening it
        for (const SwitchMember& s : moduleTable().switches()) {
            if (window->toolButton(QString::fromLatin1(s.button)))
                ribbonOf.emplace(QString::fromLatin1(s.page), QString::fromLatin1(s.button));
        }
        for (const SwitchMember& s : moduleTable().switches()) {
            const QString button = QString::fromLatin1(s.button);
            if (QToolButton* b = window->toolButton(button)) {
                list.push_back({button, QString::fromLatin1(s.page), [b] {
                                    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
                                    b->click();
                                    settle();
                                }});
                continue;
            }
            list.push_back({button, QString::fromLatin1(s.page), [this, button, ribbonOf] {
                                auto* b = window->findChild<QAbstractButton*>(button);
                                ASSERT_NE(b, nullptr) << button.toStdString() << " is nowhere";
                                QWidget* host = b;
                                while (host && host->parentWidget() != window->workarea)
                                    host = host->parentWidget();
                                ASSERT_NE(host, nullptr);
                                ASSERT_TRUE(ribbonOf.count(host->objectName()));
                                window->toolButton(ribbonOf.at(host->objectName()))->click();
                                settle();
                                reveal(b);
                                b->click();
                                settle();
                            }});
        }
        return list;
    }

    void goHome() {
        if (currentPage() && currentPage()->objectName() == QLatin1String("tab0"))
            return;
        for (auto* b : currentPage()->findChildren<QAbstractButton*>()) {
            if (b->objectName().startsWith(QLatin1String("btnHome")) && b->isVisible() &&
                b->isEnabled()) {
                b->click();
                settle();
                return;
            }
        }
        ADD_FAILURE() << currentPage()->objectName().toStdString() << " shows no Home button";
    }

    // Selects the tabs and stacked panels of the page that hold `w`.
    void reveal(QWidget* w) {
        for (QWidget* child = w;
             child && child->parentWidget() && child->parentWidget() != window->workarea;
             child = child->parentWidget()) {
            auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget());
            if (!stack || stack->currentWidget() == child)
                continue;
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(child);
            else
                stack->setCurrentWidget(child);
        }
        settle();
    }

    // A button of the page itself: no part of an editor, a list or a tab bar.
    static bool pageButton(QAbstractButton* b, QWidget* page) {
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            return false;
        if (b->objectName().startsWith(QLatin1String("btnHome")) ||
            b->objectName().startsWith(QLatin1String("qt_")))
            return false;
        for (QWidget* p = b->parentWidget(); p && p != page; p = p->parentWidget()) {
            if (qobject_cast<QTabBar*>(p) || qobject_cast<QAbstractItemView*>(p) ||
                qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) ||
                qobject_cast<QLineEdit*>(p) || qobject_cast<QCalendarWidget*>(p) ||
                qobject_cast<QScrollBar*>(p))
                return false;
        }
        return true;
    }

    static QString nameOf(QAbstractButton* b) {
        return b->objectName().isEmpty() ? QStringLiteral("(unnamed %1 \"%2\")")
                                               .arg(b->metaObject()->className(), b->text())
                                         : b->objectName();
    }

    // Gives each list of the page shown a current row, as a user's first
    // click does, so the buttons that act on a row have one.
    void pickFirstRows(QWidget* page) {
        for (auto* view : page->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || !view->model() || view->model()->rowCount() == 0 ||
                view->currentIndex().isValid())
                continue;
            const QModelIndex first = view->model()->index(0, 0);
            view->setCurrentIndex(first);
            emit view->clicked(first);
            settle();
        }
    }

    // A button that waits for an edit (Save, Cancel) is enabled as the user
    // enables it: a character typed into the editors of its sheet, one after
    // another, until the button takes it.
    void typeBeside(QAbstractButton* b, QWidget* page) {
        QWidget* sheet = b;
        while (sheet != page && !qobject_cast<QStackedWidget*>(sheet->parentWidget()))
            sheet = sheet->parentWidget();
        for (auto* edit : sheet->findChildren<QLineEdit*>()) {
            if (!edit->isVisible() || !edit->isEnabled() || edit->isReadOnly() ||
                qobject_cast<QComboBox*>(edit->parentWidget()) ||
                qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
                continue;
            const QString text = edit->text() + QLatin1Char('7');
            edit->setText(text);
            emit edit->textEdited(text);
            settle();
            if (b->isEnabled())
                return;
        }
    }

    // What opening a page or picking its rows wrote: only the tables some
    // page writes by itself when it is looked at.
    void expectOnlyLookingWrites(const QString& what, const Dump& before, const Dump& after) {
        for (const auto& [table, rows] : after) {
            const auto was = before.find(table);
            if (was != before.end() && was->second == rows)
                continue;
            EXPECT_TRUE(kWrittenByLooking.count(table))
                << what.toStdString() << " wrote " << table.toStdString() << ":\n  "
                << difference(before, after).toStdString();
        }
    }

    // Opens the page, then presses each of its buttons; every press that
    // changes the database fails the test naming the page and the button.
    // The buttons still disabled are tried again on the page opened anew,
    // each after typing beside it.
    void walk(const Opening& opening) {
        SCOPED_TRACE(opening.label.toStdString() + " -> " + opening.page.toStdString());
        const QString where = opening.label + QStringLiteral(" -> ") + opening.page;
        Dump before = dump();
        opening.open();
        ASSERT_NE(currentPage(), nullptr);
        ASSERT_EQ(currentPage()->objectName(), opening.page);
        QWidget* page = currentPage();
        pickFirstRows(page);
        expectOnlyLookingWrites(where, before, dump());

        std::vector<QPointer<QAbstractButton>> buttons;
        for (auto* b : page->findChildren<QAbstractButton*>()) {
            if (pageButton(b, page) && !kNotPressed.count(b->objectName()))
                buttons.emplace_back(b);
        }
        std::vector<QPointer<QAbstractButton>> waiting;
        for (const QPointer<QAbstractButton>& b : buttons) {
            if (!press(opening, page, b, false))
                waiting.push_back(b);
        }
        chooseMenuItems(opening, page);
        if (waiting.empty())
            return;
        before = dump();
        goHome();
        opening.open();
        pickFirstRows(page);
        expectOnlyLookingWrites(where, before, dump());
        for (const QPointer<QAbstractButton>& b : waiting)
            press(opening, page, b, true);
    }

    // Opens and closes the popup menu of each list of the page, as a right
    // click does: the menu's items take the states of the row picked.
    void popUpMenus(QWidget* page) {
        for (auto* view : page->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || view->contextMenuPolicy() != Qt::CustomContextMenu)
                continue;
            emit view->customContextMenuRequested(view->viewport()->rect().center());
            settle();
            while (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
                settle();
            }
        }
    }

    // The items of the page's menus (the lists' popup menus), each chosen
    // with the first rows picked, as the buttons are pressed.
    void chooseMenuItems(const Opening& opening, QWidget* page) {
        std::vector<QPointer<QAction>> items;
        for (QMenu* menu : page->findChildren<QMenu*>()) {
            for (QAction* item : menu->actions()) {
                if (!item->isSeparator() && !item->menu())
                    items.emplace_back(item);
            }
        }
        for (const QPointer<QAction>& item : items) {
            if (!item)
                continue;
            const QString name = item->objectName().isEmpty() ? item->text() : item->objectName();
            Dump before = dump();
            if (currentPage() != page)
                opening.open();
            if (currentPage() != page)
                continue;
            pickFirstRows(page);
            popUpMenus(page);
            Dump after = dump();
            expectOnlyLookingWrites(opening.page + QStringLiteral(" (before ") + name +
                                        QLatin1Char(')'),
                                    before, after);
            if (!item || !item->isEnabled())
                continue;
            before = after;
            answering.clearShown();
            item->trigger();
            settle();
            ++pressed;
            after = dump();
            EXPECT_TRUE(before == after)
                << opening.page.toStdString() << " menu item " << name.toStdString()
                << " wrote without a right:\n  " << difference(before, after).toStdString()
                << "\n  dialogs: " << answering.shown().join(QStringLiteral(" / ")).toStdString();
        }
    }

    // Presses `b` on its page (opened again when a press left it) and checks
    // that nothing was written; false when the button was not there to press.
    bool press(const Opening& opening, QWidget* page, const QPointer<QAbstractButton>& b,
               bool typing) {
        if (!b)
            return true;
        const QString name = nameOf(b);
        const QString where = opening.label + QStringLiteral(" -> ") + opening.page +
                              QStringLiteral(" (before ") + name + QLatin1Char(')');
        Dump before = dump();
        if (currentPage() != page)
            opening.open();
        if (currentPage() != page)
            return false;
        reveal(b);
        pickFirstRows(page);
        if (typing && b && b->isVisible() && !b->isEnabled())
            typeBeside(b, page);
        Dump after = dump();
        expectOnlyLookingWrites(where, before, after);
        if (!b || !b->isVisible() || !b->isEnabled())
            return false;
        before = after;
        answering.clearShown();
        realModals.clear();
        b->click();
        settle();
        ++pressed;
        EXPECT_TRUE(realModals.isEmpty())
            << opening.page.toStdString() << " " << name.toStdString()
            << " opened a window outside the dialogs: " << realModals.join(", ").toStdString();
        after = dump();
        EXPECT_TRUE(before == after)
            << opening.page.toStdString() << " " << name.toStdString()
            << " wrote without a right:\n  " << difference(before, after).toStdString()
            << "\n  dialogs: " << answering.shown().join(QStringLiteral(" / ")).toStdString();
        return true;
    }

    AnsweringDialogs answering;
    QTimer modalWatch;
    QStringList realModals;
    int pressed = 0;
    Connection reader;
};

TEST_F(RightsWalkTest, AUserWithoutRightsWritesNothingFromAnyButtonOfAnyPage) {
    writeFleet();
    addReader();
    startAnswering();
    login(QStringLiteral("reader"), QString::fromLatin1(kReaderPassword));
    ASSERT_TRUE(window->workarea->isVisible());
    ASSERT_EQ(window->pnlToolbar->vehicle->text(), QStringLiteral("VAN-1"));

    for (const Opening& opening : openings())
        walk(opening);
    EXPECT_GT(pressed, 300);
}

// The SQL page's own ways to write: an edited cell saved, a row deleted.
TEST_F(RightsWalkTest, AUserWithoutRightsWritesNothingThroughTheSqlResult) {
    writeFleet();
    addReader();
    startAnswering();
    login(QStringLiteral("reader"), QString::fromLatin1(kReaderPassword));
    clickRibbon("mbtn3");
    ASSERT_EQ(currentPage()->objectName(), QStringLiteral("tab6"));
    named<QPlainTextEdit>("sqlcommand")->setPlainText(QStringLiteral("SELECT * FROM VEHICLE"));
    click("btnRunSQL");
    const Dump before = dump();
    auto* grid = named<QTableView>("DBGrid5");
    ASSERT_NE(grid->model(), nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    int plate = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("PLATE"))
            plate = c;
    }
    ASSERT_GE(plate, 0);
    const QModelIndex cell = grid->model()->index(0, plate);
    grid->setCurrentIndex(cell);
    grid->model()->setData(cell, QStringLiteral("ZZ-999"), Qt::EditRole);
    ASSERT_EQ(cell.data().toString(), QStringLiteral("ZZ-999"));
    for (const char* button : {"btnSaveSQL", "btnDeleteSQL"}) {
        answering.clearShown();
        named<QAbstractButton>(button)->click();
        settle();
        const Dump after = dump();
        EXPECT_TRUE(before == after)
            << button << " wrote without a right:\n  " << difference(before, after).toStdString()
            << "\n  dialogs: " << answering.shown().join(QStringLiteral(" / ")).toStdString();
    }
}

// The same buttons pressed by an administrator write.
TEST_F(RightsWalkTest, AnAdministratorStillWritesThroughTheSameButtons) {
    writeFleet();
    startAnswering();
    login();
    const auto value = [this](const char* sql) { return query(QString::fromLatin1(sql)); };

    // Put in stock: one more filter.
    clickRibbon("mbtn16");
    clickRow("DBGrid13", rowOf("DBGrid13", QStringLiteral("A-1")));
    click("btnPutPart");
    EXPECT_EQ(value("SELECT SUM(INSTOCK) FROM PARTINVENTORY WHERE PARTNUMBER='A-1'"),
              QStringLiteral("4"));

    // A typed plate, saved.
    clickRibbon("mbtn30");
    type("dbvehicleplate", QStringLiteral("AB-999"));
    click("btnSaveVehicle");
    EXPECT_EQ(value("SELECT PLATE FROM VEHICLE WHERE IDNAME='VAN-1'"), QStringLiteral("AB-999"));

    // The order line booked in: one more batch from the order.
    clickRibbon("mbtn17");
    clickRow("DBGrid26", 0);
    clickRow("DBGrid32", 0);
    click("btnBookinPOPart");
    EXPECT_EQ(value("SELECT COUNT(*) FROM PARTINVENTORY WHERE POID='PO_000001'"),
              QStringLiteral("1"));

    // The work order's item sent to the service list.
    clickRibbon("mbtn41");
    clickRow("DBGrid42", 0);
    clickRow("DBGrid41", 0);
    click("btnWOtowork");
    EXPECT_EQ(value("SELECT COUNT(*) FROM SERVICE WHERE WOID='WO_000004'"), QStringLiteral("1"));
    // The service closed, the item takes its state.
    exec("UPDATE SERVICE SET CLOSED=1 WHERE WOID='WO_000004'");
    clickRow("DBGrid41", 0);
    click("btnWOUpdate");
    EXPECT_EQ(value("SELECT CLOSED FROM WOITEMS WHERE WOID='WO_000004'"), QStringLiteral("1"));
}

} // namespace
