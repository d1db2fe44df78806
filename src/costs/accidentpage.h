#pragma once

#include "costs/incidentpage.h"

// The Accident page (tab20): the accidents and damages of the Main page's
// vehicle with their picture, who paid what ("Check Cost" tells whether
// the parties cover the total cost) and the expenses joined to them.
class AccidentPage : public IncidentPage {
    Q_OBJECT
public:
    AccidentPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

public slots:
    void DBGrid18CellClick();
    void LoadAccidentLists();
    void accidentmenuPopup();
    void accidentexpenseClick();
    void SpeedButton1Click();
};
