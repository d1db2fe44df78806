#include "users/userpages.h"

#include "users/userspage.h"

std::vector<PageRegistration> userPages() {
    return {{.page = QStringLiteral("tab4"),
             .homeButtons = {QStringLiteral("btnHome3")},
             .create = makePage<UsersPage>(),
             .routines = {},
             .onEnter = {},
             .onShow = {}}};
}
