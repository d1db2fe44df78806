#pragma once

#include "ui/recordpage.h"

class DateEdit;
class LinkedCostList;
class LookupCombo;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
struct GridColourRule;
struct GridSortRule;

// The older per-vehicle record of tire work (TIRE, tab16): one row per tire
// action, its four "=" calculators and, under the list, the expenses joined
// to the record with the check of their sum against its cost, and the entry
// of a new additional expense of the chosen record.
class TirePage : public RecordPage {
    Q_OBJECT
public:
    TirePage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

    LinkedCostList* costList() const { return costs_; }

    static const GridSortRule& sortRule();
    static const GridColourRule& colourRule();
    // The rule of the additional expenses' list (DBGrid27).
    static const GridColourRule& costColourRule();

public slots:
    void DBGrid16CellClick();
    void LoadTireLists();
    void btncalctireClick();
    void btncalctire1Click();
    void btncalctire2Click();
    void btncalctire3Click();
    void btnAddCostClick();
    void btnCancelCostClick();

protected:
    void onRowSelected() override;
    void selectRow() override;

private:
    void buildWidgets();
    QWidget* buildCostEntry();
    void addCost();
    void clearCostEntry();
    void calculate(int which);
    void setField(const char* control, const char* field, const QString& text);
    QString controlText(const char* control) const;

    LinkedCostList* costs_ = nullptr;
    // The entry of an additional expense.
    DateEdit* costDate_ = nullptr;
    QLineEdit* costName_ = nullptr;
    LookupCombo* costPaidTo_ = nullptr;
    LookupCombo* costType_ = nullptr;
    QLineEdit* costReference_ = nullptr;
    QLineEdit* costNet_ = nullptr;
    QLineEdit* costTax_ = nullptr;
    QLineEdit* costDiscount_ = nullptr;
    QLineEdit* costTotal_ = nullptr;
    QPlainTextEdit* costComment_ = nullptr;
    QCheckBox* costClosed_ = nullptr;
    QPushButton* addCost_ = nullptr;
    QPushButton* cancelCost_ = nullptr;
};
