#include "users/userpages.h"

#include "users/usergrids.h"
#include "users/userspage.h"

using namespace moduledef;

std::vector<PageRegistration> userPages() {
    return {{.page = QStringLiteral("tab4"),
             .homeButtons = {QStringLiteral("btnHome3")},
             .create = makePage<UsersPage>(),
             .routines = {},
             .onEnter = {},
             .onShow = {},
             .switches = {{.button = "mbtn1",
                           .page = "tab4",
                           .pageIndex = 4,
                           .key = "administration",
                           .steps = {page()}}},
             .pageKeys = {{"administration", "btnHome3", "Administration"}},
             .homeHandlers = {recordHome("btnHome3Click", "btnHome3", "btnSaveUser", "tblUsers",
                                         {"btnCancelUser"})},
             .gridColours = {&kUserColours}}};
}
