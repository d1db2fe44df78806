#pragma once

#include "ui/recordpage.h"

class PartKitLists;
class QLabel;
class QPushButton;

// The Part page (tab13): the part catalogue in tblPart, one row per part
// number, with its price build-up ("=" works out the tax and the unit
// price), kind, where it may be used, stock limits and picture. Beside the
// buttons, the stock and open order quantity of the selected part and "Put
// in stock", which books a quantity of it in as a new stock batch. Under the
// list, the kits and their items.
class PartPage : public RecordPage {
    Q_OBJECT
public:
    PartPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

    PartKitLists* kits() const { return kits_; }
    // The parts and the kits list every site's rows again.
    void liftSiteNarrowing() override;

public slots:
    void DBGrid13CellClick();
    void DBGrid58CellClick();
    void LoadPartLists();
    void btncalcpartcost1Click();
    void btncalcpartcost2Click();
    void btnPutPartClick();

protected:
    bool validate() override;
    void fillNewRecord() override;
    void beforePost() override;
    void onRowSelected() override;
    void selectRow() override;
    void afterSave() override;
    void afterDelete() override;
    void afterCancel() override;
    void afterRefresh() override;

private:
    void buildWidgets();
    void controlEdited(const QString& control);
    // The vehicle box is for a part that is not global; Fuel for a fluid.
    void scopeRule();
    void fluidRule();
    bool ticked(const char* control) const;
    QString text(const char* control) const;
    std::optional<double> amount(const char* control) const;
    void calculateTax();
    void calculateUnitPrice();
    void setField(const char* control, const char* field, double value);
    void showStockSums();
    void putInStock();

    PartKitLists* kits_ = nullptr;
    QPushButton* btnPutPart_ = nullptr;
    QLabel* lbpartinstock_ = nullptr;
    QLabel* lnpartopenorder_ = nullptr;
};
