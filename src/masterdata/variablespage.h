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
class VariablesPage : public RecordPage {
    Q_OBJECT
public:
    VariablesPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    QListWidget* listtypes = nullptr;
    QTableView* DBGrid21 = nullptr;

    // The list shown (1 to 49); 0 before the list types are loaded.
    int shownList() const;

    // An edit of a grid cell (row of the grid, column 0 VALUE, 1 ACTIVE);
    // false when it is refused.
    bool DBGrid21EditingDone(int row, int column, const Value& value);

public slots:
    void btnLoadListItemClick();
    void listtypesClick();

protected:
    bool validate() override;
    void fillNewRecord() override;
    void selectRow() override;

private:
    void buildWidgets();
    void showList(int type);
    void dropUnsavedEdit();

    QPushButton* btnLoadListItem = nullptr;
    bool loadingTypes_ = false;
};
