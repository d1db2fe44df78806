#pragma once

#include "base/costorigin.h"
#include "ui/recordpage.h"

// The Expense page (tab10): every cost row of the Main page's vehicle, its
// own expenses and the rows other records made (payments, tires,
// accidents, breakdowns, trips ...). Saving fills the row's origin columns
// (SOURCE from its module, SID of an own expense) and registers its
// odometer (source "Expense"); "=" works out the tax and the total.
class ExpensePage : public RecordPage {
    Q_OBJECT
public:
    ExpensePage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

    // Begins a new expense joined to the record that makes it (New, then its
    // MID, SID, date, name and note); the user completes and saves it. False
    // when New began no record: nothing is pending then.
    bool beginJoined(const costorigin::JoinedExpense& joined, const char* calledBy);

public slots:
    void DBGrid10CellClick();
    void LoadExpenseLists();
    void btncalcexpensecostClick();

protected:
    void beforePost() override;
    void afterCommit() override;

private:
    void calculate();
    void setField(const char* control, const char* field, double value);
};
