/*
 * Compares moduleEnabled with a table of module lists, asking for numbers 1 to 80 in each row, so
 * a module switched on by mistake fails just like one that is missing.
 */
#include "base/modulerights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(ModuleRights, ListNumbersBetweenCommasEmptyListGivesTheFourOpenModules) {
    const struct {
        const char* modules;
        bool admin;
        std::vector<int> enabled;
    } cases[] = {
        {",1,4,30,", false, {1, 4, 30}},
        {",4,", true, {}}, // administrators: all, checked below
        {",4,", false, {4}},
        {"4", false, {}},
        {"", false, {2, 4, 5, 14}},
        {",20,31,99,", false, {20, 31}},
        {",3,13,", false, {3, 13}}, // 3 is not taken from 13 or 31
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.modules) + (c.admin ? " admin" : ""));
        for (int number = 1; number <= 80; ++number) {
            // The admin flag decides first, which is why the administrator row can leave its
            // enabled list empty.
            const bool expected =
                c.admin || std::find(c.enabled.begin(), c.enabled.end(), number) != c.enabled.end();
            EXPECT_EQ(moduleEnabled(number, QString::fromLatin1(c.modules), c.admin), expected)
                << number;
        }
    }
}
