#pragma once

#include "core/wheelpositions.h"
#include "ui/leavablepage.h"
#include "ui/recordpage.h"

#include <QWidget>

#include <optional>

class FieldBinder;
class LookupCombo;
class QCheckBox;
class QTabWidget;
class QTableView;
class WheelPlan;
struct GridColourRule;
namespace tireops {
struct Panel;
enum class Kind;
} // namespace tireops

// The tire inventory (TIRES, tab "Tire Inventory"): the tires with their
// operation history, the covered distance and the active-only filter.
class TireInventoryPage : public RecordPage {
    Q_OBJECT
public:
    TireInventoryPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

    static const GridColourRule& colourRule();
    // The rule of the chosen tire's history (DBGrid65).
    static const GridColourRule& historyColourRule();
    // Runs after the page's own lists are filled (the other tab's lists).
    void setMoreLists(std::function<void()> lists) { moreLists_ = std::move(lists); }
    // The rows of the lists that show tires are read again.
    void rereadTireLists();

public slots:
    void DBGrid57CellClick();
    void LoadTiresLists();
    void btnTireMileageUpdateClick();
    void onlyactivetiresChange();
    void dbtiresoriginalChange();
    void btnExport27Click();

protected:
    void beforePost() override;
    void afterSave() override;
    void onRowSelected() override;
    void selectRow() override;
    void loadLists() override;

private:
    void buildWidgets();
    void showHistoryOf(const std::optional<QString>& tireCode);
    void updateMileage();

    QPushButton* btnMileage_ = nullptr;
    QCheckBox* onlyActive_ = nullptr;
    QTableView* history_ = nullptr;
    std::function<void()> moreLists_;
};

// The wheel configuration of the chosen vehicle and the operations on its
// tires (tab "Vehicle Wheel Configuration and Tire Management").
class WheelTab : public QWidget {
    Q_OBJECT
public:
    WheelTab(AppContext& app, PageShell& shell, TireInventoryPage& inventory,
             QWidget* parent = nullptr);

    WheelPlan* plan() const { return plan_; }
    // Today's date into both date pickers; the vehicle's trips.
    void prepare();
    // Offers the technicians and garages of the tires' lists.
    void fillLists();

public slots:
    void btnRefreshTireConfigClick();
    void btnSaveTireConfigClick();
    void btnCheckTirePosClick();
    void DBGrid63CellClick();
    void DBGrid64CellClick();
    void btnTireMountClick();
    void btnTireDismountClick();
    void btnTireInspectionClick();
    void btnTireRepairClick();
    void btnTireOtherClick();
    void cbtiretriponlyactiveChange();

protected:
    // A key press in the mounted tires' list selects the tire as a click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildConfiguration();
    QWidget* buildAvailable();
    QWidget* buildMounted();
    void boxChanged(const QString& control);
    wheels::Configuration boxes() const;
    bool checkPositions();
    void selectMounted();
    void mountTire();
    void dismountTire();
    void work(tireops::Kind kind);
    tireops::Panel panel(const char* prefix) const;
    void openTrips();
    void tripPicked();
    void afterOperation();
    void setOperationButtons(bool on);
    QString text(const char* control) const;
    void run(const char* handler, const std::function<void()>& body);

    AppContext& app_;
    PageShell& shell_;
    TireInventoryPage& inventory_;
    WheelPlan* plan_ = nullptr;
    FieldBinder* binder_ = nullptr;
    QTabWidget* operations_ = nullptr;
    QTableView* available_ = nullptr;
    QTableView* mounted_ = nullptr;
    LookupCombo* positions_ = nullptr;
};

// The Tires page (tab40): the inventory and the wheel configuration with the
// tire operations on two tabs. Leaving it asks the inventory.
class TiresPage : public QWidget, public LeavablePage {
    Q_OBJECT
public:
    TiresPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    TireInventoryPage* inventory() const { return inventory_; }
    WheelTab* wheels() const { return wheels_; }

    bool saveEnabled(const QString& saveButton) const override;
    void cancel(const QString& cancelButton) override;
    bool untouchedChanges(const QString& dataset) const override;

private:
    TireInventoryPage* inventory_ = nullptr;
    WheelTab* wheels_ = nullptr;
};
