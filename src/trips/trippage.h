#pragma once

#include "ui/recordpage.h"

#include <cstdint>
#include <utility>
#include <vector>

struct DatasetDefinition;
class DatasetModel;
class LinkedCostList;
class LookupCombo;
class QAction;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class TripStopPage;

// The Trip page (tab15): the trips of the Main page's vehicle with their
// driver, places, odometers (registered as "Trip" readings), cost and
// deliveries. Under the list stand the records joined to the selected trip:
// fill-ups, expenses (summed and compared with the trip's cost), stops
// (edited here) and tire operations. The list's menu begins a joined
// fill-up or expense; "Income transfer" writes the trip's income row.
class TripPage : public RecordPage {
    Q_OBJECT
public:
    TripPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

    LinkedCostList* costList() const { return costs_; }
    TripStopPage* stopPage() const { return stops_; }
    QMenu* menu() const { return menu_; }

public slots:
    void DBGrid15CellClick();
    void LoadTripLists();
    void btncalctripClick();
    void tripmenuPopup();
    void tripfuelentryClick();
    void tripexpenseentryClick();
    void btnTransferTripIncomeClick();
    void DBGrid59CellClick();
    void DBGrid66CellClick();
    void btnCostDelete4Click();
    void btnCostRefresh4Click();
    void btnCostRefresh5Click();

protected:
    void onRowSelected() override;
    void selectRow() override;

private:
    void buildWidgets();
    QWidget* buildLinkedLists();
    std::int64_t selectedTrip() const;
    void showLinked(std::int64_t tripId);
    void menuPopup();
    void calculateDistance();
    void transferIncome();
    void deleteFillUp();
    void recomputeConsumption(const QString& vehicle, double from);
    void refreshLinked(QPushButton* refresh, QPushButton* remove, QTableView* grid);
    void linkedRowClick(const DatasetDefinition& dataset, QTableView* grid, QPushButton* refresh,
                        QPushButton* remove);
    // Saves the trip, opens a record page's module and begins there a new
    // record joined to the trip.
    void beginJoined(const char* button, const char* page,
                     std::vector<std::pair<QString, Value>> values, const char* calledBy);

    LinkedCostList* costs_ = nullptr;
    TripStopPage* stops_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* fuelEntry_ = nullptr;
    QAction* expenseEntry_ = nullptr;
    QPushButton* transfer_ = nullptr;
    LookupCombo* incomeType_ = nullptr;
    QTableView* fuelGrid_ = nullptr;
    QTableView* tireGrid_ = nullptr;
    QPushButton* fuelRefresh_ = nullptr;
    QPushButton* fuelDelete_ = nullptr;
    QPushButton* tireRefresh_ = nullptr;
};
