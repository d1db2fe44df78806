#pragma once

#include "purchasing/purchaseorderlines.h"
#include "ui/recordpage.h"

// The Purchase Order page (tab26): the orders of parts from suppliers, each
// with its code (POPrefix and the next record number), purchaser, supplier,
// dates, cost build-up with the "=" calculator, status, site and closure.
// Beside the list, the panel of the selected order's lines (pnPO). An order
// that still has lines is not deleted.
class PurchaseOrderPage : public RecordPage {
    Q_OBJECT
public:
    PurchaseOrderPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

    PurchaseOrderLines* lines() const { return lines_; }
    bool hasPendingEdits() const override;

public slots:
    void DBGrid26CellClick();
    void LoadPurchaseOrderLists();
    // Empties the lines panel's list of parts that may be ordered.
    void ClosePurchaseOrderParts();
    void btncalcpocostClick();
    void dbposupplierChange();
    void btnDeleteClick() override;

protected:
    void fillNewRecord() override;
    void selectRow() override;
    void onRowSelected() override;
    void storeDeletion() override;
    void afterSave() override;
    void afterDelete() override;
    void afterCancel() override;
    void afterRefresh() override;

private:
    void buildWidgets();
    std::int64_t orderId() const;
    PurchaseOrderLines::SelectedOrder selectedOrder() const;
    // The lines panel follows the order the list shows now.
    void followOrder();
    void calculate();
    void supplierChanged();
    void setField(const char* control, const char* field, const Value& value, const QString& text);
    QString controlText(const char* control) const;
    bool ticked(const char* control) const;

    PurchaseOrderLines* lines_ = nullptr;
};
