#pragma once

#include "ui/datasetmodel.h"

#include "base/linkedcost.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class AppContext;
class DatasetModel;
struct DatasetDefinition;
struct GridColourRule;
class PageShell;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RecordPage;

// The expenses joined to the record chosen on a record page (the parent),
// under the page's list: the rows, their sum beside them, the red mark
// beside the parent's cost while that cost differs from the sum, and the
// buttons Refresh, Delete (the chosen expense) and "Update with SUM" (the
// sum becomes the parent's cost). Every parent page uses this one list with
// its own control names.
class LinkedCostList : public QWidget {
    Q_OBJECT
public:
    struct Names {
        const char* tabs;                 // the page control holding the list (costpage2)
        const DatasetDefinition* dataset; // costs::qryCostAccident
        const char* grid;                 // DBGrid29
        ColumnTitles titles;              // its columns' titles, by field
        const char* total;                // totalcost2
        const char* refresh;              // btnCostRefresh2
        const char* remove;               // btnCostDelete2
        const char* update;               // btnCostUpdate2
        // How the grid colours its rows; null: the table of undeclared grids.
        const GridColourRule* colours = nullptr;
        // The list's own name: the panel a setting shows or hides (pnlCost2).
        const char* panel = nullptr;
    };

    // `mark` stands beside the parent's cost field on the page's form.
    LinkedCostList(AppContext& app, PageShell& shell, RecordPage& page, linkedcost::Parent parent,
                   const Names& names, QLabel* mark, QWidget* parentWidget = nullptr);

    // The linked-cost refresh: lists and sums the expenses of the parent the
    // page shows now (a stored row), compares its COST with the sum and
    // disables Refresh and Delete until an expense is chosen. Without a
    // stored parent the list is empty.
    void showParent();

    QTableView* costGrid() const { return grid_; }

public slots:
    void costGridCellClick();
    void btnCostRefreshClick();
    void btnCostDeleteClick();
    void btnCostUpdateClick();

private:
    std::int64_t parentId() const;
    void showNoParent();
    void refreshList();
    void deleteExpense();
    void updateWithSum();
    void refreshButtonsForRow();
    void run(const char* verb, void (LinkedCostList::*body)());

    AppContext& app_;
    PageShell& shell_;
    RecordPage& page_;
    linkedcost::Parent parent_;
    Names names_;
    QLabel* mark_;
    QLineEdit* total_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* update_ = nullptr;
    QTableView* grid_ = nullptr;
    DatasetModel* model_ = nullptr;
};
