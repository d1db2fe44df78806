#pragma once

#include "app/pageleave.h"
#include "app/pages.h"
#include "base/appcontext.h"
#include "costs/expensepage.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "data/statement.h"
#include "fleet/fleetentry.h"
#include "fuel/fuelentry.h"
#include "fuel/fuelpage.h"
#include "services/partsusedpage.h"
#include "sites/sitepage.h"
#include "support/qtprinters.h"
#include "support/scriptedprogram.h"
#include "tires/tiresentry.h"
#include "ui/pageregistry.h"
#include "ui/recordpage.h"
#include "vehicles/vehicleentry.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

// The routines the tests look for in the log, by their members' names;
// another shows as "run ?".
inline QString routineName(const PageRoutine& r) {
    static const std::pair<PageRoutine, const char*> names[] = {
        {routine<&ExpensePage::DBGrid10CellClick>(), "DBGrid10CellClick"},
        {routine<&ExpensePage::LoadExpenseLists>(), "LoadExpenseLists"},
        {routine<&SitePage::LoadSiteLists>(), "LoadSiteLists"},
        {routine<&FuelPage::FuelStat>(), "FuelStat"},
        {routine<&FuelPage::LoadFuelLists>(), "LoadFuelLists"},
        {routine<&PageShell::DBGrid8CellClick>(), "DBGrid8CellClick"},
        {routine<&PartsUsedPage::CloseRecurringParts>(), "CloseRecurringParts"},
    };
    for (const auto& [known, name] : names) {
        if (known == r)
            return QLatin1String(name);
    }
    return QStringLiteral("?");
}

// The window as the module switches and the Home buttons see it: every call
// is written to `log` in a short form ("page 2", "caption mbtn31",
// "run LoadFuelLists", "click btnNewFuel" ...). The Fuel, Vehicle, Tires and
// Fleet pages enter as their registrations do.
class FakeModuleHost final : public ModuleHost {
public:
    QString vehicle;
    QStringList log;
    int waits = 0;
    bool workareaVisible = true;
    std::function<void(const QString&)> onClick; // what a clicked button does

    bool logged(const QString& entry) const { return log.contains(entry); }

    QString currentVehicle() const override { return vehicle; }
    void beginWait() override {
        ++waits;
        log << QStringLiteral("wait");
    }
    void endWait() override {
        --waits;
        log << QStringLiteral("end wait");
    }
    void setWorkareaVisible(bool visible) override {
        workareaVisible = visible;
        log << (visible ? QStringLiteral("show workarea") : QStringLiteral("hide workarea"));
    }
    void selectPage(int index) override { log << QStringLiteral("page %1").arg(index); }
    void showModuleCaption(const QString& button) override {
        log << QStringLiteral("caption ") + button;
    }
    bool enterPage(const QString& page, PageEntry& entry) override {
        if (page == QLatin1String("tab2"))
            fuelEntry(entry);
        else if (page == QLatin1String("tab1"))
            vehicleEntry(entry);
        else if (page == QLatin1String("tab40"))
            tiresEntry(entry);
        else if (page == QLatin1String("tab44"))
            fleetEntry(entry);
        else
            return false;
        return true;
    }
    void runRoutine(const PageRoutine& routine) override {
        log << QStringLiteral("run ") + routineName(routine);
    }
    void clickButton(const QString& button) override {
        log << QStringLiteral("click ") + button;
        if (onClick)
            onClick(button);
    }
    void setChecked(const QString& control, bool checked) override {
        log << (checked ? QStringLiteral("check ") : QStringLiteral("uncheck ")) + control;
    }
    void setControlVisible(const QString& control, bool visible) override {
        log << (visible ? QStringLiteral("show ") : QStringLiteral("hide ")) + control;
    }
    void setControlEnabled(const QString& control, bool enabled) override {
        log << (enabled ? QStringLiteral("enable ") : QStringLiteral("disable ")) + control;
    }
    void selectFirstTab(const QString& pageControl) override {
        log << QStringLiteral("first tab ") + pageControl;
    }
};

// A module page as the leave protocol sees it: which Save buttons are
// enabled, and the Cancel buttons pressed. A Cancel disables every Save
// button of the page unless `cancelKeepsEdits`.
class FakePage final : public LeavablePage {
public:
    QStringList enabledSaves;
    QStringList cancelled;
    std::function<void(const QString&)> onCancel;

    bool saveEnabled(const QString& saveButton) const override {
        return enabledSaves.contains(saveButton);
    }
    void cancel(const QString& cancelButton) override {
        cancelled << cancelButton;
        enabledSaves.clear();
        if (onCancel)
            onCancel(cancelButton);
    }
};

// A program folder with a new database, the data module connected to it with
// every dataset open, and the fake window. `O'Brien` is logged in.
class ModuleShellTest : public ::testing::Test, protected ScriptedProgram {
protected:
    ModuleShellTest() {
        createDatabase(folder.file(QStringLiteral("Rodavo.db3")), QStringLiteral("pw"), 1000);
        addPageDatasets(app->db);
        app->db.connect(folder.file(QStringLiteral("Rodavo.db3")));
        app->session.CurrentUser = app->session.StatusUser = QStringLiteral("O'Brien");
    }

    void sql(const char* statement, std::initializer_list<Value> values = {}) {
        Statement st = app->db.connection().prepare(QString::fromUtf8(statement));
        int i = 0;
        for (const Value& v : values)
            st.bind(++i, v);
        st.step();
    }
    Dataset& dataset(const char* name) { return app->db.dataset(QString::fromLatin1(name)); }
    void expectQuestion(Dialogs::Button answer) {
        dialogs.expectMessage(QStringLiteral("Save"),
                              QStringLiteral("Unsaved data! Do you want to continue without "
                                             "saving and cancel the changes?"),
                              answer);
    }

    FakeModuleHost host;
};
