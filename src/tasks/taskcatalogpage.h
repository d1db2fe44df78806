#pragma once

#include "ui/recordpage.h"

class QPushButton;
class QRadioButton;
class QWidget;

// The Tasks page (tab29): the task catalogue (SERVICEITEM), global to all
// vehicles. New codes a task SI_ and the next record number; "=" works out
// the total labor cost (hours times the hourly price). From an active task
// of type service/maintenance or expense, "Perform Task" writes a service or
// an expense of the Main page's vehicle, and "Create Recurring Task"
// schedules the task for that vehicle; each asks its values on a panel over
// the list.
class TaskCatalogPage : public RecordPage {
    Q_OBJECT
public:
    TaskCatalogPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

public slots:
    void DBGrid34CellClick();
    void LoadServiceItemLists();
    void btncalcserviceitemcostClick();
    void btnCreateServiceClick();
    void btnCreateMaintenanceClick();
    void btnCreateServiceOK1Click();
    void btnCreateServiceCancel1Click();
    void btnCreateServiceOK2Click();
    void btnCreateServiceCancel2Click();
    void btnNewClick() override;

protected:
    void selectRow() override;

private:
    void buildPanels();
    void calculateCost();
    void showPanel(QWidget* panel);
    void closePanels();
    void performTask();
    void createRecurringTask();
    std::int64_t taskId() const;

    QPushButton* btnCreateService_ = nullptr;
    QPushButton* btnCreateMaintenance_ = nullptr;
    QWidget* pnMakeService1_ = nullptr;
    QWidget* pnMakeService2_ = nullptr;
    QRadioButton* tt3_ = nullptr;
    QRadioButton* tt4_ = nullptr;
};
