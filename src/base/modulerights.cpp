/*
 * Answers by three rules in order: administrator, then empty list, then number search.
 */
#include "base/modulerights.h"

#include <algorithm>

bool moduleEnabled(int number, const QString& userModules, bool isAdmin) {
    if (isAdmin)
        return true;
    if (userModules.isEmpty())
        return std::find(std::begin(kModulesOpenToEveryone), std::end(kModulesOpenToEveryone),
                         number) != std::end(kModulesOpenToEveryone);
    // Searching for ",1," keeps 1 from matching 12.
    return userModules.contains(QLatin1Char(',') + QString::number(number) + QLatin1Char(','));
}
