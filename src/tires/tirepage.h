#pragma once

#include "ui/recordpage.h"

class LinkedCostList;
struct GridColourRule;
struct GridSortRule;

// The older per-vehicle record of tire work (TIRE, tab16): one row per tire
// action, its four "=" calculators and, under the list, the expenses joined
// to the record with the check of their sum against its cost.
class TirePage : public RecordPage {
    Q_OBJECT
public:
    TirePage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    LinkedCostList* costList() const { return costs_; }

    static const GridSortRule& sortRule();
    static const GridColourRule& colourRule();

public slots:
    void DBGrid16CellClick();
    void LoadTireLists();
    void btncalctireClick();
    void btncalctire1Click();
    void btncalctire2Click();
    void btncalctire3Click();

protected:
    void onRowSelected() override;
    void selectRow() override;

private:
    void calculate(int which);
    void setField(const char* control, const char* field, const QString& text);
    QString controlText(const char* control) const;

    LinkedCostList* costs_ = nullptr;
};
