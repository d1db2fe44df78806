#pragma once

#include <QString>

// Whether module `number` is enabled for a user with the module list
// `userModules` (numbers between commas): administrators get all; an empty
// list gives Settings, Message, About and Calculator; otherwise a number must
// stand between commas.
bool moduleEnabled(int number, const QString& userModules, bool isAdmin);

// The modules an empty list gives, in ascending order.
inline constexpr int kModulesOpenToEveryone[] = {2, 4, 5, 14};
