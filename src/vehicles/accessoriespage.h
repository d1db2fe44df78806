#pragma once

#include "ui/recordpage.h"

class LookupCombo;
class QLineEdit;
class QTableView;

// The Accessories tab of the Vehicle page: the accessories of the vehicle
// (tblAccessory), added from the Accessory list and deleted again; rows are
// never edited. Add writes the new row at once; Delete, Cancel and Refresh
// follow the record convention. The vehicle is the current row of tblVehicle.
class AccessoriesPage : public RecordPage {
    Q_OBJECT
public:
    AccessoriesPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    // Shows the accessories of the vehicle (IDNAME) and nothing else.
    void openFor(const QString& vehicleIdName);

public slots:
    void btnAddAccessoryClick();
    // LoadVehicleLists for the accessory combo.
    void loadVehicleLists();

protected:
    void loadLists() override;
    void selectRow() override;

private:
    void addAccessory();

    LookupCombo* dbaccessorylist_ = nullptr;
    QLineEdit* dbaccessorynote_ = nullptr;
};
