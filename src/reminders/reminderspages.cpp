#include "reminders/reminderspages.h"

#include "reminders/reminderpage.h"

using namespace moduledef;

std::vector<PageRegistration> reminderPages() {
    return {
        // Opening the page runs the due-item scan.
        {.page = QStringLiteral("tab18"),
         .homeButtons = {QStringLiteral("btnHome29")},
         .create = makePage<ReminderPage>(),
         .switches = {{.button = "mbtn20",
                       .key = "reminder",
                       .steps = {{SwitchStepKind::Click, "btnReminderRefresh"}, page()}}},
         .pageKeys = {{.key = "reminder"}},
         .homeHandlers = {leaveOnlyHome()}},
    };
}
