#pragma once

// The main window as a record page sees it, for page tests: a record of the
// CalcOdo runs and Home clicks the page asks for. (The Main page's vehicle,
// site and odometer are the session's working vehicle, which the test sets.)

#include "ui/recordpage.h"

class FakeShell : public PageShell {
public:
    void CalcOdo() override { ++calcOdo; }
    void showMainPage() override { ++mainPageShown; }

    int calcOdo = 0;
    int mainPageShown = 0;
};
