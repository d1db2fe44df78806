#pragma once

#include "ui/recordpage.h"

class QPushButton;
class QListWidget;
class QTableView;

// The Variables page: the values of the 49 lookup lists. The chooser
// `listtypes` picks a list; the grid `DBGrid21` shows and edits its values
// (VALUE and ACTIVE) in place; New, Save, Cancel and Delete work on the
// shared list query tblList, which writes every posted row at once.
//
// Values are written only under the save right: without it the grid refuses
// an edit. A value is never empty, and a new value starts active.
//
// Beside them, the group "Currency ratio" edits the exchange ratios
// (tblExchange) in its grid `DBGrid23`: New adds a row, Save writes every
// change, Cancel drops them, Delete removes the current ratio; each under
// its right, without stamps.
class VariablesPage : public RecordPage {
    Q_OBJECT
public:
    VariablesPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

    QListWidget* listtypes = nullptr;
    QTableView* DBGrid21 = nullptr;
    QTableView* DBGrid23 = nullptr;

    // The list shown (1 to 49); 0 before the list types are loaded.
    int shownList() const;

    // An edit of a grid cell (row of the grid, column 0 VALUE, 1 ACTIVE);
    // false when it is refused.
    bool DBGrid21EditingDone(int row, int column, const Value& value);
    // An edit of a ratio cell (row of the grid; the field CURRENCYFROM,
    // CURRENCYTO, RATIO or NOTE); false when it is refused.
    bool DBGrid23EditingDone(int row, const QString& field, const Value& value);

public slots:
    void btnLoadListItemClick();
    void listtypesClick();
    void btnNewExchangeClick();
    void btnSaveExchangeClick();
    void btnCancelExchangeClick();
    void btnDeleteExchangeClick();
    void DBGrid23CellClick();

protected:
    bool validate() override;
    void fillNewRecord() override;
    void selectRow() override;

private:
    Dataset& exchange_; // the exchange ratios
    void buildWidgets();
    void showList(int type);
    void dropUnsavedEdit();
    QWidget* buildExchangeRatios();
    void setExchangeButtons(bool newOn, bool saveOn, bool cancelOn, bool deleteOn);
    Dataset& ratios();

    QPushButton* btnLoadListItem = nullptr;
    QPushButton* btnNewExchange = nullptr;
    QPushButton* btnSaveExchange = nullptr;
    QPushButton* btnCancelExchange = nullptr;
    QPushButton* btnDeleteExchange = nullptr;
    bool loadingTypes_ = false;
};
