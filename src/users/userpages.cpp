/*
 * Yields the single registration through which the page registry learns of the Administration
 * page. Its button name mbtn1 and key administration each appear twice and must stay equal in both
 * places.
 */
#include "users/userpages.h"

#include "users/usergrids.h"
#include "users/userspage.h"

using namespace moduledef;

std::vector<PageRegistration> userPages() {
    return {
        {.place = {4, "Administration"},
         .declaration = &UsersPage::pageDeclaration,
         .create = makePage<UsersPage>(),
         .ribbon = {{.button = "mbtn1",
                     .pane = "spkpanel2",
                     .slot = 1,
                     .caption = "Administration",
                     .textId = "mbtn1_1"}},
         .switches = {{.button = "mbtn1", .module = 1, .key = "administration", .steps = {page()}}},
         .pageKeys = {{.key = "administration"}}}};
}
