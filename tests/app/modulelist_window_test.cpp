// A user's module list holds on every way into a page: the ribbon hides
// the buttons, and the switch itself refuses whatever else runs it (the
// Main page's buttons and signs, the left menu, a page's take-over).
#include "app/moduleswitch.h"
#include "core/passwordhash.h"
#include "support/windowtest.h"

#include <QPushButton>
#include <QToolButton>

namespace {

constexpr const char* kDriverPassword = "driver pw";

class ModuleListTest : public WindowTest {
protected:
    // Settings, Fuel and Online Data, with the rights New, Save and Delete.
    void addDriver() { addUser("driver", ",2,31,74,", ",N,S,D,", kDriverPassword); }
    std::int64_t count(const char* table) {
        Connection db;
        db.open(databaseFile());
        Statement st = db.prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        st.step();
        return st.value(0).toInt64(-1);
    }
};

TEST_F(ModuleListTest, AModuleOutsideTheListOpensFromNoPath) {
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE, MAKER) VALUES ('VAN-1', 1, 'Ford')");
    addDriver();
    start(QSize(1280, 768));
    login(QStringLiteral("driver"), QString::fromLatin1(kDriverPassword));
    const QString home = page();

    const struct {
        const char* path;
        std::function<void()> run;
    } refused[] = {
        {"Add vehicle on the Main page", [this] { named<QPushButton>("btnAddVehicle")->click(); }},
        {"the Due item sign", [this] { named<QToolButton>("alarm")->click(); }},
        {"the Message arrived sign", [this] { named<QToolButton>("mesimg")->click(); }},
        {"the left menu's Reminder",
         [this] { window->modules().click(QStringLiteral("leftreminder")); }},
        {"a take-over into Maintenance",
         [this] { window->modules().click(QStringLiteral("mbtn38")); }},
        {"a take-over into Expense", [this] { window->modules().click(QStringLiteral("mbtn32")); }},
        {"the Vehicle switch", [this] { window->modules().click(QStringLiteral("mbtn30")); }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        dialogs.expectMessage(QStringLiteral("Permission checking"),
                              QStringLiteral("You have no right to open this module! An "
                                             "administrator can give it to you in your user's "
                                             "module list."));
        c.run();
        settle();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(page(), home);
    }
    // Nothing was written on the way.
    EXPECT_EQ(count("SERVICE"), 0);
    EXPECT_EQ(count("EXPENSE"), 0);

    // What the list holds still opens.
    clickRibbon("mbtn31");
    EXPECT_NE(page(), home);
}

// An administrator's switch is not tested against any list.
TEST_F(ModuleListTest, AnAdministratorOpensEveryModule) {
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE, MAKER) VALUES ('VAN-1', 1, 'Ford')");
    start(QSize(1280, 768));
    login();
    const QString home = page();
    named<QPushButton>("btnAddVehicle")->click();
    settle();
    EXPECT_EQ(page(), QStringLiteral("tab1"));
    EXPECT_NE(page(), home);
}

} // namespace
