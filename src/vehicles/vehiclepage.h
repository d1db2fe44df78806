#pragma once

#include "ui/recordpage.h"

class AccessoriesPage;
namespace form {
struct Form;
}
class PaymentsPage;
class PicturesPage;
class SubRecordPage;
class VehicleRemindersTab;
class QTabWidget;
class QTableView;

// The Vehicle page: every vehicle (tblVehicle) with its identity, technical
// data, registration, inspection, purchase, units, leasing, owners and
// picture. Clicking a stored vehicle opens the lists of records that belong
// to it (accessories, reminders, pictures, licences, warranties, insurance
// policies, emission certificates, data sheet lines); the tabs that show
// those lists are pages of their own, placed into the tabs of `vehiclepage`.
//
// The radios vehicleall / vehicleactive / vehicleinactive filter the list by
// ACTIVE; they are off while a new vehicle is being created.
//
// The purchase odometer of a saved vehicle becomes an odometer reading
// (source "Vehicle") when it lies above the highest reading of that vehicle
// (0 for a vehicle without readings), or always with OdometerReadAll.
class VehiclePage : public RecordPage {
    Q_OBJECT
public:
    VehiclePage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();
    ~VehiclePage() override;

    QTableView* DBGrid3 = nullptr;
    QTabWidget* vehiclepage = nullptr;
    // The tabs whose contents are pages of their own; each is an empty
    // widget until that page is placed into it.
    QWidget* tabDataSheet = nullptr;   // index 5
    QWidget* tabInsurance = nullptr;   // index 7
    QWidget* tabPayment = nullptr;     // index 8
    QWidget* tabAccessories = nullptr; // index 9
    QWidget* tabReminders = nullptr;   // index 11
    QWidget* tabPictures = nullptr;    // index 12
    QWidget* tabLicense = nullptr;     // index 13
    QWidget* tabWarranties = nullptr;  // index 14
    QWidget* tabEmission = nullptr;    // inner tab of Technical Data

public slots:
    void DBGrid3CellClick();
    void LoadVehicleLists();

signals:
    // The vehicle's own lists were opened for the selected vehicle (IDNAME):
    // the tabs that show them start afresh.
    void vehicleRecordsOpened(const QString& vehicle);

protected:
    bool validate() override;
    void beforePost() override;
    void afterCommit() override;
    void fillNewRecord() override;
    QString comparisonOdometer() const override;
    void afterSave() override;
    void storeDeletion() override;
    void onRowSelected() override;
    void loadLists() override;

private:
    form::Form vehicleForm();
    void buildRecordTabs();
    void openVehicleRecords(const QString& vehicle);

    // The name a renamed vehicle had before the save; empty otherwise.
    QString renamedFrom_;
    std::vector<SubRecordPage*> subRecords_;
    std::vector<RecordPage*> recordPages_; // the tabs that are record pages
    PaymentsPage* payments_ = nullptr;
    AccessoriesPage* accessories_ = nullptr;
    PicturesPage* pictures_ = nullptr;
    VehicleRemindersTab* reminders_ = nullptr;
};
