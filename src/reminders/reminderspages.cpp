/*
 * Describes the reminders page as one registration: its place, its dataset, how it is created and
 * the buttons that lead to it. The ribbon button, the left menu entry and the switch are tied
 * together by the name mbtn20, so a rename has to reach all three.
 */
#include "reminders/reminderspages.h"

#include "reminders/reminderpage.h"
#include "reminders/remindersdatasets.h"

#include <QStyle>

using namespace moduledef;

// Each call builds a new list, but the dataset pointer in it outlives the call, because
// qryReminder is a namespace-scope constant with static storage.
std::vector<PageRegistration> reminderPages() {
    return {
        // Opening the page runs the due-item scan: the whole list, read as
        // the page is shown.
        {.page = QStringLiteral("tab18"),
         .place = {18, "Reminder"},
         .homeButtons = {QStringLiteral("btnHome29")},
         .datasets = {&reminders::qryReminder},
         .create = makePage<ReminderPage>(),
         .ribbon = {{.button = "mbtn20",
                     .pane = "spkpanel17",
                     .slot = 1,
                     .caption = "Reminder",
                     .textId = "mbtn20_1"}},
         .leftMenu = {{.button = "leftreminder",
                       .slot = 5,
                       .hint = "Reminder",
                       .icon = QStyle::SP_MessageBoxInformation,
                       .runs = "mbtn20"}},
         .switches = {{.button = "mbtn20",
                       .module = 20,
                       .key = "reminder",
                       .steps = {run<&ReminderPage::scanOnOpen>(), page()}}},
         .pageKeys = {{.key = "reminder"}},
         .homeHandlers = {leaveOnlyHome()}},
    };
}
