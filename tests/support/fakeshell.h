#pragma once

// The main window as a record page sees it, for page tests: a record of the
// Home clicks the page asks for. (The Main page's vehicle, site and odometer
// are the session's working vehicle, which the test sets.)

#include "ui/recordpage.h"

class FakeShell : public PageShell {
public:
    void showMainPage() override { ++mainPageShown; }

    int mainPageShown = 0;
};
