/*
 * Registers the online data page as one entry: its tab, home button, ribbon button and switch. The
 * ribbon button and the switch are both listed under mbtn74, and the switch and the page key share
 * "online", so keep those strings in step.
 */
#include "online/onlinepages.h"

#include "online/onlinedatapage.h"

using namespace moduledef;

std::vector<PageRegistration> onlinePages() {
    return {{.page = QStringLiteral("tab41"),
             .place = {41, "Online Data"},
             .homeButtons = {QStringLiteral("btnHome42")},
             .create = makePage<OnlineDataPage>(),
             .ribbon = {{.button = "mbtn74",
                         .pane = "spkpanel10",
                         .slot = 9,
                         .caption = "Online Data",
                         .enabled = true}},
             .switches = {{.button = "mbtn74",
                           .module = 74,
                           .key = "online",
                           .vehicleBound = false,
                           .steps = {page()}}},
             .pageKeys = {{.key = "online"}},
             .homeHandlers = {leaveOnlyHome()}}};
}
