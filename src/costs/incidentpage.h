#pragma once

#include "base/costorigin.h"
#include "ui/linkedcostlist.h"
#include "ui/recordpage.h"

class QAction;
class QMenu;

// A record page of incidents that cost money (accidents, breakdowns): under
// its list, the expenses joined to the chosen incident with their sum and
// the mark beside the incident's cost; the list's context menu begins a
// joined expense on the Expense page.
class IncidentPage : public RecordPage {
    Q_OBJECT
public:
    struct Incident {
        linkedcost::Parent parent;
        costorigin::Module module;
        LinkedCostList::Names costs;
        const char* mark;           // costproblem2, beside the cost field
        const char* menu;           // accidentmenu
        const char* menuItem;       // accidentexpense
        const char* menuCaption;    // "Create joined EXPENSE entry to this ACCIDENT"
        const char* expenseHandler; // accidentexpenseClick
        const char* wordId;         // msg_65 "Accident": the expense's note
    };

    LinkedCostList* costList() const { return costs_; }
    QMenu* menu() const { return menu_; }

protected:
    IncidentPage(AppContext& app, Declaration declaration, PageShell& shell, Incident incident,
                 QWidget* parent);

    // Builds the page from its form, with the cost list under the grid and
    // the grid's context menu.
    void buildIncidentPage(const form::Form& form);

    // The menu item is on for a stored incident that is not closed.
    void menuPopup();
    // Saves the incident, opens the Expense page and begins there a new
    // expense joined to it. Nothing is begun while the incident holds edits
    // its Save refused.
    void joinedExpense();

    void onRowSelected() override;
    void selectRow() override;

private:
    Incident incident_;
    LinkedCostList* costs_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* menuItem_ = nullptr;
};
