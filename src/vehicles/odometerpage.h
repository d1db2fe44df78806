#pragma once

#include "ui/leavablepage.h"

#include <QWidget>

class AppContext;
class Dataset;
class DatasetModel;
class PageShell;
class QPushButton;
class QTableView;

// The Odometer page `tab14`: the readings of the selected vehicle (tblOdo)
// with their date, value and source. Readings are added by hand and deleted
// here; the records that carry an odometer add the others. The page has no
// New, Save or Cancel: a reading is written as soon as it is typed.
//
// Refresh, Delete and Delete All are enabled by clicking a stored reading
// and disabled again after each of them. The page's vehicle is the one the
// Main page has selected.
class OdometerPage : public QWidget, public LeavablePage {
    Q_OBJECT
public:
    OdometerPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    // Shows the readings of `vehicle`, in the order they were stored.
    void openForVehicle(const QString& vehicle);
    // Shows the readings of the working vehicle.
    void openForWorkingVehicle();
    // Shows tblOdo's rows as they now stand.
    void showData();

    Dataset& dataset() const { return dataset_; }
    QPushButton* button(const QString& name) const;

    // Nothing is ever pending on this page: readings are written at once.
    bool saveEnabled(const QString& saveButton) const override;
    void cancel(const QString& cancelButton) override;

    QTableView* DBGrid14 = nullptr;

public slots:
    void DBGrid14CellClick();
    // A click on a column title orders the vehicle's readings by that column.
    void DBGrid14TitleClick(int column);
    void btnRefreshOdoClick();
    void btnDeleteOdoClick();
    void btnDeleteAllOdoClick();
    void btnAddOdometerClick();
    void btnExport7Click();
    void btnFirst6Click();
    void btnLast6Click();

private:
    void buildWidgets();
    void connectControls();
    void setRowButtons(bool on);
    void refresh();
    void syncGrid();
    void fitColumns();

    AppContext& app_;
    Dataset& dataset_;
    DatasetModel* model_ = nullptr;
    QPushButton* btnRefreshOdo_ = nullptr;
    QPushButton* btnDeleteOdo_ = nullptr;
    QPushButton* btnDeleteAllOdo_ = nullptr;
};
