/*
 * Checks that Session::HasRight finds a letter in UserRights only with a comma on both sides and
 * in its exact case, and grants all three tested letters to an admin or where the rights text is
 * empty.
 */
#include "base/session.h"

#include <gtest/gtest.h>

TEST(HasRight, LettersBetweenCommasExactCaseOrEverythingForAdminsAndEmptyRights) {
    const struct {
        const char* rights;
        bool admin;
        bool n, s, d;
    } cases[] = {
        {"", false, true, true, true},        {",S,", false, false, true, false},
        {",N,S,D,", false, true, true, true}, {"S", false, false, false, false},
        {",s,", false, false, false, false},  {",S,", true, true, true, true},
        {"S,D", false, false, false, false},  {",N,,D,", false, true, false, true},
    };
    // So "S,D" grants neither letter, while ",N,,D," grants both of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rights) + (c.admin ? " admin" : ""));
        Session s;
        s.UserRights = QString::fromLatin1(c.rights);
        s.UserIsAdmin = c.admin;
        EXPECT_EQ(s.HasRight('N'), c.n);
        EXPECT_EQ(s.HasRight('S'), c.s);
        EXPECT_EQ(s.HasRight('D'), c.d);
    }
}
