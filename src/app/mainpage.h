#pragma once

#include <QWidget>

class AppContext;
class OdometerBox;
class QTabWidget;
class QTableView;
class ReminderArea;
class DatasetModel;
struct FuelSummary;

// The Main page's vehicle list and odometer box. DBGrid8 lists the active
// vehicles (tblActiveVehicle); picking one makes it the program's vehicle
// and summarises its fill-ups and odometer readings in the box.
class MainPage : public QObject {
    Q_OBJECT
public:
    // Builds the controls on the window's page tab0.
    MainPage(AppContext& app, QWidget& page);

    QTableView* DBGrid8 = nullptr;
    OdometerBox* odometerBox = nullptr;
    QTabWidget* rightPages = nullptr;
    ReminderArea* reminderArea = nullptr;

    // Shows the rows of tblActiveVehicle as they are now.
    void showVehicles();
    // IDNAME of the current row of tblActiveVehicle; empty without one.
    QString activeVehicle() const;

    // The box shows a vehicle's fill-up summary (FuelStat), or the
    // summary of its readings (CalcOdo; errors pass to the caller).
    void showFuelSummary(const FuelSummary& summary);
    void calcOdo(const QString& vehicle);
    // Rebuilds the reminder list and the gauges for the current vehicle.
    void ShowMainReminder();

signals:
    // The user picked the row of the vehicle list (DBGrid8CellClick).
    void vehicleClicked();
    // The list's current row changed, clicked or not: it is the program's
    // vehicle.
    void currentVehicleChanged();

private:
    AppContext& app_;
    DatasetModel* model_ = nullptr;
};
