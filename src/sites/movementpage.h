#pragma once

#include "ui/recordpage.h"

class QLineEdit;

// The Movement page (tab39): the log of goods moved from one place or site
// to another. The stock operations write rows into it (MID, SID); here rows
// are recorded, changed and deleted by hand, which changes no stock. The
// list can be narrowed to the rows of one item.
class MovementPage : public RecordPage {
    Q_OBJECT
public:
    MovementPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

    QLineEdit* movementfilter = nullptr;

public slots:
    void DBGrid55CellClick();
    void LoadTransactionLists();
    void btnMovementFilterClick();
    void btnMovementFilterResetClick();

protected:
    bool liftListFilter() override;

private:
    void buildWidgets();
};
