#pragma once

#include "core/wheelpositions.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class AppContext;
class Dataset;
class FieldBinder;
class LookupCombo;
class PageShell;
class QTabWidget;
class QTableView;
class TireInventoryPage;
class WheelPlan;
namespace tireops {
struct Panel;
enum class Kind;
} // namespace tireops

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
    std::optional<std::int64_t> pickedTrip();
    void tripPicked();
    void afterOperation();
    void setOperationButtons(bool on);
    QString text(const char* control) const;
    void run(const char* handler, const std::function<void()>& body);

    AppContext& app_;
    PageShell& shell_;
    TireInventoryPage& inventory_;
    // The vehicle's wheel configuration, the tires it may mount, those it
    // has mounted, and the trips a tire operation may name.
    Dataset& config_;
    Dataset& availableTires_;
    Dataset& mountedTires_;
    Dataset& tripIds_;
    WheelPlan* plan_ = nullptr;
    FieldBinder* binder_ = nullptr;
    QTabWidget* operations_ = nullptr;
    QTableView* available_ = nullptr;
    QTableView* mounted_ = nullptr;
    LookupCombo* positions_ = nullptr;
};
