#pragma once

// The main window as a record page sees it, for page tests: a record of the
// Home clicks the page asks for and the module rights it lists. (The Main page's vehicle, site and
// odometer are the session's working vehicle, which the test sets.)

#include "ui/recordpage.h"

class FakeShell : public PageShell {
public:
    void showMainPage() override { ++mainPageShown; }
    std::span<const ModuleRight> moduleRights() const override { return rights; }

    int mainPageShown = 0;
    std::vector<ModuleRight> rights; // the window's pages' module rights
};
