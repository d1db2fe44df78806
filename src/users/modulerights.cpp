/*
 * Decides whether a user may open a module, and lists the modules with the names that go with
 * them. moduleEnabled lets an administrator through first, then applies a fixed set if the user
 * has no module list, and otherwise searches that list. It does not consult the table, so a number
 * absent from kModules is judged by the same steps.
 */
#include "users/modulerights.h"

#include <array>

namespace {

// The numbers have gaps, so a position is not a module number: index 5 holds number 10. The last
// field is null where an entry has no second name, so test it before use.
constexpr std::array kModules{
    ModuleRight{1, "mbtn1", nullptr},
    ModuleRight{2, "mbtn2", "leftsettings"},
    ModuleRight{3, "mbtn3", nullptr},
    ModuleRight{4, "mbtn4", nullptr},
    ModuleRight{5, "mbtn5", nullptr},
    ModuleRight{10, "mbtn10", nullptr},
    ModuleRight{11, "mbtn11", nullptr},
    ModuleRight{12, "mbtn12", nullptr},
    ModuleRight{13, "mbtn13", nullptr},
    ModuleRight{14, "mbtn14", nullptr},
    ModuleRight{15, "mbtn15", nullptr},
    ModuleRight{16, "mbtn16", nullptr},
    ModuleRight{17, "mbtn17", nullptr},
    ModuleRight{18, "mbtn18", nullptr},
    ModuleRight{19, "mbtn19", nullptr},
    ModuleRight{20, "mbtn20", "leftreminder"},
    ModuleRight{21, "mbtn21", nullptr},
    ModuleRight{22, "mbtn22", nullptr},
    ModuleRight{23, "mbtn23", nullptr},
    ModuleRight{24, "mbtn24", nullptr},
    ModuleRight{25, "btnSearch", nullptr},
    ModuleRight{26, "btnComparison", nullptr},
    ModuleRight{30, "mbtn30", nullptr},
    ModuleRight{31, "mbtn31", "leftfuel"},
    ModuleRight{32, "mbtn32", "leftexpense"},
    ModuleRight{33, "mbtn33", nullptr},
    ModuleRight{34, "mbtn34", nullptr},
    ModuleRight{35, "mbtn35", nullptr},
    ModuleRight{36, "mbtn36", nullptr},
    ModuleRight{37, "mbtn37", nullptr},
    ModuleRight{38, "mbtn38", "leftservice"},
    ModuleRight{39, "mbtn39", nullptr},
    ModuleRight{40, "mbtn40", nullptr},
    ModuleRight{41, "mbtn41", nullptr},
    ModuleRight{42, "mbtn42", nullptr},
    ModuleRight{43, "mbtn43", nullptr},
    ModuleRight{44, "mbtn44", nullptr},
    ModuleRight{45, "mbtn45", nullptr},
    ModuleRight{46, "mbtn46", nullptr},
    ModuleRight{47, "mbtn47", nullptr},
    ModuleRight{48, "mbtn48", nullptr},
    ModuleRight{49, "btnFleet", nullptr},
    ModuleRight{50, "btnTravelOrder", nullptr},
    ModuleRight{51, "btnReports", nullptr},
    ModuleRight{52, "btnConsumptions", nullptr},
    ModuleRight{74, "mbtn74", nullptr},
    ModuleRight{76, "mbtn76", nullptr},
};

// What a user without any module list may open.
bool openToEveryone(int number) {
    // Counts only while the list is empty; a user with the list ",7," is refused module 2.
    return number == 2 || number == 4 || number == 5 || number == 14;
}

} // namespace

std::span<const ModuleRight> moduleRights() {
    // The span points into a constant with static lifetime, so callers may keep it.
    return kModules;
}

bool moduleEnabled(int number, const QString& userModules, bool isAdmin) {
    if (isAdmin)
        return true;
    if (userModules.isEmpty())
        return openToEveryone(number);
    // The commas on both sides stop partial matches: ",1,12," holds 1 and 12 but not 2. The list
    // therefore needs a comma at its start and end too, or its outer numbers are not found.
    return userModules.contains(QLatin1Char(',') + QString::number(number) + QLatin1Char(','));
}
