#pragma once

#include "costs/incidentpage.h"

// The Breakdown page (tab22): the breakdowns of the Main page's vehicle, the
// time out of service, who drove, why, what it cost, and the expenses
// joined to them.
class BreakdownPage : public IncidentPage {
    Q_OBJECT
public:
    BreakdownPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

public slots:
    void DBGrid20CellClick();
    void LoadBreakdownLists();
    void breakdownmenuPopup();
    void breakdownexpenseClick();
};
