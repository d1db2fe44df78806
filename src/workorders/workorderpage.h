#pragma once

#include "ui/recordpage.h"
#include "workorders/workorders.h"

#include <cstdint>
#include <memory>

class DatasetModel;
class QPushButton;
class QTabWidget;
class QTableView;

// The Work Order page (tab24): the work orders of the Main page's vehicle
// in tblWorkOrder. Under the list, the catalogue's tasks that may be added
// to the selected order (the page's own query, emptied when the page is
// opened), and the order's items (qryWorkorder) with Delete,
// Send to service ("Add all items into service and block this work order")
// and Update. Saving registers the order's odometer (source "Work Order");
// an order with an open item is not closed, one with items not deleted.
class WorkOrderPage : public RecordPage {
    Q_OBJECT
public:
    WorkOrderPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();
    ~WorkOrderPage() override;

    QTableView* DBGrid40 = nullptr; // the tasks that may be added
    QTableView* DBGrid41 = nullptr; // the selected order's items

public slots:
    void DBGrid42CellClick();
    void LoadWorkOrderLists();
    void btnLoadServiceItemClick();
    void DBGrid40CellClick();
    void btnAddtoWOClick();
    void DBGrid41CellClick();
    void btnDeleteWOSIClick();
    void btnWOtoworkClick();
    void btnWOUpdateClick();
    void btnDeleteClick() override;
    // Empties the tasks' list.
    void CloseWorkOrderTasks();

protected:
    bool validate() override;
    void beforePost() override;
    void onRowSelected() override;
    void selectRow() override;
    void afterSave() override;
    void afterDelete() override;
    void afterCancel() override;
    void afterRefresh() override;

private:
    void buildWidgets();
    QWidget* buildLinesPanel();
    void connectControls();

    // The stored order of the current row; 0 for none (or a new one).
    std::int64_t orderId() const;
    // Narrows the items to those of the stored order `orderId` (none: to no
    // item at all) and sets the buttons that work on them.
    void showItemsOf(std::int64_t orderId);
    void showCurrentItems();
    // Shows the items carrying the code `woid` (the dataset needs not be open).
    void filterItems(const QString& woid);
    void loadTasks();
    void addTask();
    void deleteItem();
    void sendToService();
    void updateItems();
    // After the order itself changed in the database: its rows are read
    // again with the order current.
    void rereadOrder(std::int64_t orderId);

    std::shared_ptr<Dataset> tasks_;
    Dataset& items_; // the work order's items
    QTabWidget* lines_ = nullptr;
    QPushButton* btnLoadServiceItem_ = nullptr;
    QPushButton* btnAddtoWO_ = nullptr;
    QPushButton* btnDeleteWOSI_ = nullptr;
    QPushButton* btnWOtowork_ = nullptr;
    QPushButton* btnWOUpdate_ = nullptr;
    DatasetModel* tasksModel_ = nullptr;
    DatasetModel* itemsModel_ = nullptr;
};
