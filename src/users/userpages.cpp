#include "users/userpages.h"

#include "users/usergrids.h"
#include "users/userspage.h"

using namespace moduledef;

std::vector<PageRegistration> userPages() {
    return {
        {.place = {4, "Administration"},
         .declaration = &UsersPage::pageDeclaration,
         .create = makePage<UsersPage>(),
         .switches = {{.button = "mbtn1", .module = 1, .key = "administration", .steps = {page()}}},
         .pageKeys = {{.key = "administration"}}}};
}
