#pragma once

#include <QWidget>

class AppContext;
class Dataset;
class CostStatPages;
class OdometerBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class ReminderArea;
class DatasetModel;
class SettingsControls;

// The Main page. Its left half holds the site list (dbsiteslist, with the
// reset button and the message below it), the buttons that update the
// reminders and the reliability index, the list of active vehicles DBGrid8
// (tblActiveVehicle) and the odometer box; its right half the page control
// PageControl2 with the reminder area, the quick report and the cost
// sub-pages. Picking a vehicle makes it the program's vehicle; the window
// then refreshes every summary of it.
class MainPage : public QObject {
    Q_OBJECT
public:
    // Builds the controls on the window's page tab0. The cost switches are
    // views of their settings controls, whose rules are attached here.
    MainPage(AppContext& app, SettingsControls& controls, QWidget& page);

    QComboBox* dbsiteslist = nullptr;
    QPushButton* btnResetSiteFilter = nullptr;
    QLabel* lbsitemessage = nullptr;
    QPushButton* btnUpdateReminder = nullptr;
    QPushButton* btnUpdateReliability = nullptr;
    QPushButton* onlinedbbtn = nullptr;   // the online vehicle database window
    QPushButton* btnAddVehicle = nullptr; // opens the Vehicle module
    QLabel* lblri = nullptr;              // "Reliability Index:"
    QLabel* sumfact = nullptr;            // the vehicle's reliability index
    QTableView* DBGrid8 = nullptr;
    OdometerBox* odometerBox = nullptr;
    QTabWidget* rightPages = nullptr;
    ReminderArea* reminderArea = nullptr;
    CostStatPages* costPages = nullptr;

    // Shows the rows of tblActiveVehicle as they are now.
    void showVehicles();
    // IDNAME of the current row of tblActiveVehicle; empty without one.
    QString activeVehicle() const;
    // The current row's value of a column; NULL-like empty text without one.
    QString activeVehicleValue(QStringView column) const;

    // Rebuilds the reminder list and the gauges for the current vehicle.
    void ShowMainReminder();
    // The cost figures of the current vehicle over the box's covered distance.
    void MakeFullStat();
    // Shows or hides the reliability index; the figure is green, amber or
    // red by the limits of the settings, black when it is no number.
    void showReliability(bool shown, const QString& total);

    // The chosen site: the text of dbsiteslist, empty when none is chosen.
    QString currentSite() const;
    // The names of the active sites (qryMainSite) in name order; the chosen
    // site stays chosen when it is still among them.
    void reloadSites();
    // Chooses a site of the list by its name (false when it is not listed)
    // or by its index (-1 chooses none).
    bool chooseSite(const QString& name);
    void chooseSiteIndex(int index);
    // The vehicle list keeps the site's vehicles and those without a site;
    // the message tells that the pages filter by the site.
    void filterVehiclesBySite(const QString& site);
    // The vehicle list shows every site's vehicles again and no site is
    // chosen (the pages lift their own narrowing to the site).
    void resetSiteFilters();

signals:
    // The user picked the row of the vehicle list (DBGrid8CellClick).
    void vehicleClicked();
    // The list's current row changed, clicked or not: it is the program's
    // vehicle.
    void currentVehicleChanged();
    // The user chose a site in dbsiteslist (dbsiteslistSelect).
    void siteSelected();

private:
    // The session's working site follows the site list's choice.
    void keepSite();

    AppContext& app_;
    Dataset& vehicles_; // the active vehicles the list offers
    DatasetModel* model_ = nullptr;
};
