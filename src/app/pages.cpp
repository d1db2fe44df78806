#include "app/pages.h"

#include "analysis/analysispages.h"
#include "app/moduletable.h"
#include "calculators/calculatorspages.h"
#include "consumptions/consumptionspages.h"
#include "core/exceptions.h"
#include "costs/costpages.h"
#include "dbimport/dbimportpages.h"
#include "depreciation/depreciationpages.h"
#include "fleet/fleetpages.h"
#include "fuel/fuelpages.h"
#include "maker/makerpages.h"
#include "masterdata/documentpages.h"
#include "masterdata/masterdatapages.h"
#include "messages/messagespages.h"
#include "online/onlinepages.h"
#include "parts/partspages.h"
#include "purchasing/purchasingpages.h"
#include "reminders/reminderspages.h"
#include "reports/reportspages.h"
#include "services/servicepages.h"
#include "services/servicepartpages.h"
#include "sites/sitespages.h"
#include "statistics/statisticspages.h"
#include "stock/stockpages.h"
#include "tasks/taskspages.h"
#include "tires/tirespages.h"
#include "travelorders/travelorderspages.h"
#include "trips/tripspages.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"
#include "users/userpages.h"
#include "vehicles/vehiclepages.h"
#include "workorders/workorderspages.h"

#include <QSet>

#include <algorithm>

std::vector<PageRegistration> pageRegistrations() {
    std::vector<PageRegistration> pages;
    for (auto folder :
         {userPages,        masterdataPages,   documentPages,    vehiclePages,    fuelPages,
          servicePages,     servicePartPages,  costPages,        partPages,       stockPages,
          purchasingPages,  taskPages,         workOrderPages,   reminderPages,   messagePages,
          statisticsPages,  depreciationPages, tirePages,        tripPages,       fleetPages,
          travelOrderPages, sitePages,         consumptionPages, calculatorPages, makerPages,
          onlinePages,      reportPages,       analysisPages,    importPages}) {
        for (PageRegistration& r : folder())
            pages.push_back(std::move(r));
    }
    return pages;
}

namespace {

// The Home handler LeaveModules presses for the switch's key.
const HomeHandler* homeOf(const ModuleTable& table, const SwitchMember& m) {
    const PageKey* key = table.findKey(QLatin1String(m.key));
    return key ? table.findHome(QLatin1String(key->homeButton)) : nullptr;
}

} // namespace

QStringList pageRegistryProblems(const std::vector<PageRegistration>& pages,
                                 const QStringList& windowRoutines) {
    const ModuleTable table(pages);
    QStringList problems = table.problems();
    QSet<QString> pageNames;
    QSet<QString> routines(windowRoutines.begin(), windowRoutines.end());
    for (const PageRegistration& r : pages) {
        if (pageNames.contains(r.page))
            problems << QStringLiteral("page %1 is registered twice").arg(r.page);
        pageNames.insert(r.page);
        if (!r.create)
            problems << QStringLiteral("page %1 has nothing that creates it").arg(r.page);
        for (const PageRoutine& routine : r.routines) {
            if (routines.contains(routine.name))
                problems << QStringLiteral("routine %1 is registered twice").arg(routine.name);
            routines.insert(routine.name);
        }
    }

    for (const PageRegistration& r : pages) {
        std::vector<const SwitchMember*> members;
        for (const SwitchMember& m : table.switches()) {
            if (QLatin1String(m.page) == r.page)
                members.push_back(&m);
        }
        if (members.empty()) {
            problems << QStringLiteral("page %1 is no module page").arg(r.page);
            continue;
        }
        if (r.homeButtons.isEmpty())
            problems << QStringLiteral("page %1 has no Home button").arg(r.page);
        for (const QString& home : r.homeButtons) {
            const HomeHandler* handler = table.findHome(home);
            const bool ours =
                handler && std::all_of(members.begin(), members.end(), [&](const SwitchMember* m) {
                    return homeOf(table, *m) == handler;
                });
            if (!ours)
                problems << QStringLiteral("%1 is not a Home button of page %2").arg(home, r.page);
            if (!handler)
                continue;
            for (const auto* steps :
                 {&handler->final, &handler->afterLeave, &handler->closing, &handler->onError}) {
                for (const LeaveStep& step : *steps) {
                    if (step.kind == LeaveStep::Kind::Run &&
                        !routines.contains(QLatin1String(step.name)))
                        problems << QStringLiteral("%1 runs %2, which page %3 does not register")
                                        .arg(QLatin1String(handler->handler),
                                             QLatin1String(step.name), r.page);
                }
            }
        }
        for (const SwitchMember* m : members) {
            const bool entry = m->special == SwitchSpecial::OnEnter;
            if (entry && !r.onEnter)
                problems << QStringLiteral("%1 runs the entry of page %2, which has none")
                                .arg(QLatin1String(m->handler), r.page);
            if (!entry && r.onEnter)
                problems << QStringLiteral("%1 does not run the entry of page %2")
                                .arg(QLatin1String(m->handler), r.page);
            for (const SwitchStep& step : m->steps) {
                const bool routine =
                    step.kind == SwitchStepKind::Run || step.kind == SwitchStepKind::Grid;
                if (routine && !routines.contains(QLatin1String(step.name)))
                    problems << QStringLiteral("%1 runs %2, which page %3 does not register")
                                    .arg(QLatin1String(m->handler), QLatin1String(step.name),
                                         r.page);
            }
        }
    }
    return problems;
}

void checkPageRegistry(const std::vector<PageRegistration>& pages,
                       const QStringList& windowRoutines) {
    const QStringList problems = pageRegistryProblems(pages, windowRoutines);
    if (!problems.isEmpty())
        throw EInvalidOperation(QStringLiteral("The pages do not agree with the module table: ") +
                                problems.join(QStringLiteral("; ")));
}
