#pragma once

#include "ui/recordpage.h"

// The Income page (tab17): what the Main page's vehicle earns, with its
// period, the odometer at its start and end (both registered, source
// "Income") and the amount charged, split into cost components. "=" works
// out the tax, the customer's extra costs and the total from the components,
// the customer's charges and the company's tax percentages.
class IncomePage : public RecordPage {
    Q_OBJECT
public:
    IncomePage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

public slots:
    void DBGrid17CellClick();
    void LoadIncomeLists();
    void btncalcincomecostClick();

private:
    void calculate();
    void setField(const char* control, const char* field, double value);
};
