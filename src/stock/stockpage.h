#pragma once

#include "ui/recordpage.h"

class QCheckBox;

// The Part Inventory page (tab27): the stock batches and their place in the
// store (location, aisle, row, bin). Batches come only from putting parts
// into stock and booking order lines in; this page neither makes nor
// deletes them and leaves their quantities alone.
class StockPage : public RecordPage {
    Q_OBJECT
public:
    StockPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

    // The list's statement: every batch, or with `excludeZero` those whose
    // stock is not 0; with a site chosen only the site's batches and those
    // without a site.
    static QString listSql(bool excludeZero, const QString& site);

public slots:
    void DBGrid33CellClick();
    void LoadPartInventoryLists();
    void partinvzerostockChange();

protected:
    // A batch the zero-stock choice hides after a Save, Cancel or Refresh:
    // the choice is dropped so that every batch shows again.
    bool liftListFilter() override;

public:
    // The stock lists every site's rows again, read when it is next looked
    // at.
    void liftSiteNarrowing() override;

private:
    QCheckBox* zeroStock_ = nullptr;
};
