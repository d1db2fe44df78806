/*
 * Checks the search for a text in a list: case and trailing blanks count, the first of two equal
 * entries wins, so "abc" gives 1 and not 3, and a null string in the list matches an empty text.
 */
#include "core/stringlist.h"

#include <gtest/gtest.h>

TEST(FindItemIndex, FirstExactMatchOrMinusOne) {
    const QStringList items{QStringLiteral("Diesel"), QStringLiteral("abc"), QStringLiteral("LPG"),
                            QStringLiteral("abc")};
    const struct {
        QStringList list;
        const char* text;
        int expected;
    } cases[] = {
        {{}, "abc", -1},     {items, "Diesel", 0}, {items, "abc", 1},    {items, "ABC", -1},
        {items, "LPG ", -1}, {items, "", -1},      {{QString()}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FindItemIndex(c.list, QString::fromUtf8(c.text)), c.expected);
    }
}
