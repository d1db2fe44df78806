#include "online/onlinepages.h"

#include "online/onlinedatapage.h"

using namespace moduledef;

std::vector<PageRegistration> onlinePages() {
    return {{.page = QStringLiteral("tab41"),
             .homeButtons = {QStringLiteral("btnHome42")},
             .create = makePage<OnlineDataPage>(),
             .routines = {},
             .onEnter = {},
             .onShow = {},
             .switches = {{.button = "mbtn74",
                           .page = "tab41",
                           .pageIndex = 41,
                           .key = "online",
                           .vehicleBound = false,
                           .steps = {page()}}},
             .pageKeys = {{"online", "btnHome42", "Online Data"}},
             .homeHandlers = {leaveOnlyHome("btnHome42Click", {"btnHome42"})}}};
}
