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
