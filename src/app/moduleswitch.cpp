/*
 * Runs the switch from one module page to another, driven by a table of members and their timed
 * steps. click() looks up the member and run() passes it to switchTo(), which checks the rights,
 * leaves the old page, fixes the vehicle and then either hands over to the page's own entry or
 * runs the table's steps. `vehicle_` is set once per switch and used by the queries and the entry,
 * so nothing that needs it may run before that point. The window itself is reached only through
 * ModuleHost.
 */
#include "app/moduleswitch.h"

#include "app/moduletable.h"
#include "app/pageleave.h"
#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/modulerights.h"
#include "base/settingskeys.h"
#include "ui/pageregistry.h"

#include <algorithm>

namespace {

// workarea stays hidden and the hourglass shows until the switch ends,
// whichever way it ends.
class Switching {
public:
    explicit Switching(ModuleHost& host) : host_(host), wait_(host) {
        host_.setWorkareaVisible(false);
    }
    // Runs on every way out of switchTo(), early returns and exceptions included. The work area is
    // shown before the hourglass is released.
    ~Switching() {
        host_.setWorkareaVisible(true);
        wait_.release();
    }
    Switching(const Switching&) = delete;
    Switching& operator=(const Switching&) = delete;

private:
    ModuleHost& host_;
    HostWait wait_;
};

// Whether the user's module list holds the module the member opens (its
// caption button names it). A page that belongs to no numbered module is
// open to every user.
bool moduleAllowed(const Session& session, const SwitchMember& m) {
    const ModuleRight* right = findModuleRight(QLatin1String(m.captionButton));
    // `right` is null for a page without a numbered module, so it must be tested before its number
    // is read.
    return !right || moduleEnabled(right->number, session.UserModules, session.UserIsAdmin);
}

} // namespace

// What a page's own entry works with: this switch's member and vehicle.
class ModuleSwitch::Entry final : public PageEntry {
public:
    Entry(ModuleSwitch& owner, const SwitchMember& member) : owner_(owner), m_(member) {}

    QString vehicle() const override { return owner_.vehicle_; }
    Dataset& dataset(const DatasetDefinition& definition) override {
        return owner_.app_.db.dataset(definition);
    }
    Dataset& reload(const DatasetDefinition& query) override { return owner_.reload(query); }
    void runRoutine(const PageRoutine& routine) override { owner_.runRoutine(m_, routine); }
    // The step is silently skipped while the member's page is not built, the same rule as
    // runRoutine() keeps.
    void runStep(void (*step)(AppContext& app)) override {
        if (owner_.host_.pageBuilt(QString::fromLatin1(m_.page)))
            step(owner_.app_);
    }
    void setChecked(const QString& control, bool checked) override {
        owner_.host_.setChecked(control, checked);
    }
    void click(const QString& button) override { owner_.host_.clickButton(button); }
    void selectPage() override { owner_.host_.selectPage(m_.pageIndex); }
    void showCaption() override {
        owner_.host_.showModuleCaption(QString::fromLatin1(m_.captionButton));
    }
    void newOnEmpty() override { owner_.newOnEmpty(m_); }
    void setActiveModule() override { owner_.setActiveModule(m_); }

private:
    ModuleSwitch& owner_;
    const SwitchMember& m_;
};

ModuleSwitch::ModuleSwitch(AppContext& app, PageLeave& leave, ModuleHost& host)
    : app_(app), leave_(leave), host_(host) {}

// The result says whether the button belongs to a module, not whether the module opened: a refused
// switch still returns true, and false lets the caller treat the button as something else.
bool ModuleSwitch::click(const QString& button) {
    const SwitchMember* member = switchFor(button);
    if (!member)
        return false;
    run(*member);
    return true;
}

void ModuleSwitch::run(const SwitchMember& member) {
    guarded(app_.report, member.handler, [&] { switchTo(member); });
}

// Home has no table member: it only asks the open modules to leave and selects page 0.
// ActiveModule keeps its last value.
void ModuleSwitch::lefthomeClick() {
    if (leave_.LeaveModules())
        host_.selectPage(0);
}

void ModuleSwitch::switchTo(const SwitchMember& m) {
    // Whatever runs the switch (ribbon, left menu, the Main page's buttons
    // and signs, a take-over, a link from another page), a module outside
    // the user's list does not open.
    if (!moduleAllowed(app_.session, m)) {
        app_.dialogs().showMessage(app_.texts, "msg_12", "user_2", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return;
    }
    if (m.fleetManagement && !app_.ini.get(keys::FleetManagement)) {
        app_.dialogs().showMessage(app_.texts, "msg_31", "msg_247", Dialogs::Kind::Information,
                                   Dialogs::Ok);
        return;
    }
    // Created after the two refusals above, so a module that is not allowed leaves the work area
    // as it was. From here on every return shows it again.
    Switching switching(host_);
    // Start steps run before the old page is asked to leave, so they take effect even when it
    // refuses and the switch ends.
    runSteps(m, {SwitchStepTime::Start});
    if (!leave_.LeaveModules())
        return;
    // Read after leaving, so a vehicle changed while the old page closes is the one used. An empty
    // vehicle stops only the members bound to one; others go on with it.
    vehicle_ = host_.currentVehicle();
    if (m.vehicleBound && vehicle_.isEmpty()) {
        app_.dialogs().showMessage(app_.texts, "msg_59", "msg_72", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        runSteps(m, {SwitchStepTime::EvenWithoutVehicle});
        return;
    }
    switch (m.special) {
    // Such a page does its own preparation through `entry`. The table's later steps, the
    // new-record click and the active module are skipped here, and happen only if the page asks
    // for them.
    case SwitchSpecial::OnEnter: {
        Entry entry(*this, m);
        host_.enterPage(QString::fromLatin1(m.page), entry);
        return;
    }
    case SwitchSpecial::None:
        break;
    }
    // Both times go in one call so that their steps keep the table order: Prepare A,
    // EvenWithoutVehicle B, Prepare C runs as A, B, C. Two calls would give A, C, B. Without a
    // vehicle, only B runs.
    runSteps(m, {SwitchStepTime::Prepare, SwitchStepTime::EvenWithoutVehicle});
    // The new-record click happens while ActiveModule still names the previous module; the
    // AfterKey steps are those that need the new key.
    newOnEmpty(m);
    setActiveModule(m);
    runSteps(m, {SwitchStepTime::AfterKey});
}

// The member's steps of the given times, in table order.
void ModuleSwitch::runSteps(const SwitchMember& m, std::initializer_list<SwitchStepTime> times) {
    for (const SwitchStep& step : m.steps) {
        // Steps of other times are passed over, so one table can serve several calls during a
        // switch.
        if (std::find(times.begin(), times.end(), step.time) == times.end())
            continue;
        const QString name = QString::fromLatin1(step.name);
        switch (step.kind) {
        case SwitchStepKind::Run:
            runRoutine(m, step.routine);
            break;
        case SwitchStepKind::Check:
        case SwitchStepKind::Uncheck:
            host_.setChecked(name, step.kind == SwitchStepKind::Check);
            break;
        case SwitchStepKind::Reload:
            // Reload and Close steps must carry a dataset in the table, since the pointer is used
            // unchecked.
            reload(*step.dataset);
            break;
        case SwitchStepKind::Close:
            app_.db.dataset(*step.dataset).close();
            break;
        case SwitchStepKind::Click:
            host_.clickButton(name);
            break;
        case SwitchStepKind::Show:
        case SwitchStepKind::Hide:
            host_.setControlVisible(name, step.kind == SwitchStepKind::Show);
            break;
        case SwitchStepKind::Disable:
            host_.setControlEnabled(name, false);
            break;
        case SwitchStepKind::FirstTab:
            host_.selectFirstTab(name);
            break;
        case SwitchStepKind::Page:
            showPage(m);
            break;
        }
    }
}

void ModuleSwitch::showPage(const SwitchMember& m) {
    host_.selectPage(m.pageIndex);
    host_.showModuleCaption(QString::fromLatin1(m.captionButton));
}

// A closed query counts as empty.
void ModuleSwitch::newOnEmpty(const SwitchMember& m) {
    if (!m.newButton || !app_.ini.get(keys::AutoFirstRecord))
        return;
    // A member with a new button must also name its dataset. The preceding reload steps decide
    // what is seen here, so this must follow them.
    if (!app_.db.dataset(*m.newDataset).isEmpty())
        return;
    // The work area is still hidden by the running switch and is shown early, so that the button
    // is clicked on a visible page. The end of the switch merely shows it again.
    host_.setWorkareaVisible(true);
    host_.clickButton(QString::fromLatin1(m.newButton));
}

void ModuleSwitch::setActiveModule(const SwitchMember& m) {
    app_.session.ActiveModule = QString::fromLatin1(m.key);
}

void ModuleSwitch::runRoutine(const SwitchMember& m, const PageRoutine& routine) {
    if (host_.pageBuilt(QString::fromLatin1(m.page)))
        host_.runRoutine(routine);
}

// Closes the dataset, replaces its statement and opens it for the vehicle of this switch. For a
// table T the text is "SELECT * FROM T WHERE VEHICLEID=:vehicle", with the vehicle bound as a
// parameter, so quotes in its name do no harm. The reference returned is to the shared dataset,
// which the next reload of the same query changes.
Dataset& ModuleSwitch::reload(const DatasetDefinition& query) {
    Dataset& ds = app_.db.dataset(query);
    ds.close();
    ds.setSql(QStringLiteral("SELECT * FROM ") + QLatin1String(query.table) +
                  QStringLiteral(" WHERE VEHICLEID=:vehicle"),
              {{QStringLiteral(":vehicle"), Value(vehicle_)}});
    ds.open(app_.db.connection());
    return ds;
}
