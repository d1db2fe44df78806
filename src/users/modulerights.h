#pragma once

#include <QString>

#include <span>

// The modules a user may be given, by number, with the ribbon button and the
// left-menu button (if any) that the number enables at login.
struct ModuleRight {
    int number;
    const char* ribbonButton;
    const char* leftButton; // nullptr when the module has none
};

std::span<const ModuleRight> moduleRights();

// Whether module `number` is enabled for a user with the module list
// `userModules` (numbers between commas): administrators get all; an empty
// list gives Settings, Message, About and Calculator; otherwise a number must
// stand between commas.
bool moduleEnabled(int number, const QString& userModules, bool isAdmin);
