#pragma once

#include "base/consumption.h"
#include "fuel/fillup.h"
#include "ui/recordpage.h"

#include <cstdint>
#include <optional>

class QFrame;
class QTableView;

// The online vehicle database window (onlinedbbtn): opens modally and
// returns when it is closed. The default opens nothing.
class OnlineVehicleDatabase {
public:
    virtual ~OnlineVehicleDatabase() = default;
    virtual void onlinedbbtnClick() {}
};

// The Fuel page (tab2): the fill-ups of the Main page's vehicle in tblFuel.
// Saving a fill-up stores it (taking the fuel from the part stock when the
// switch "filled-up from own stock" is ticked and the fill-up is not yet
// booked), offers the upload to the online vehicle database, registers the
// odometer, re-sorts the fill-ups by odometer, recomputes mileage,
// consumption and CO2 of all of them with the per fuel type summary, and
// shows the consumption alarm notes of the saved fill-up.
class FuelPage : public RecordPage {
    Q_OBJECT
public:
    // `online` must outlive the page; null: the shell's (PageShell).
    FuelPage(AppContext& app, PageShell& shell, OnlineVehicleDatabase* online = nullptr,
             QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();
    ~FuelPage() override;

    QTableView* DBGrid2 = nullptr;
    QFrame* popupnote1 = nullptr;
    QFrame* popupnote2 = nullptr;

    // The summary of the last FuelStat.
    const FuelSummary& fuelSummary() const { return summary_; }

public slots:
    void DBGrid2CellClick();
    void LoadFuelLists();
    // The vehicle's fill-up summary: fuel types and consumption unit.
    void FuelStat();
    void dbfuelfromstockChange();
    void btncalcfuelmileageClick();
    void btncalcfuelcostClick();
    void btncalcfuelquantityClick();
    void btncalcfuelunitpriceClick();

protected:
    void fillNewRecord() override;
    bool validate() override;
    void beforePost() override;
    void afterCommit() override;
    void rereadAfterStore() override;
    void afterSave() override;
    void afterDelete() override;
    void afterCancel() override;
    void afterRollback() override;
    void onRowSelected() override;
    void loadLists() override;
    void afterRefresh() override;
    QString comparisonOdometer() const override;
    // The page is shown again, maybe after the number pattern changed.
    void showEvent(QShowEvent* event) override;

private:
    // The form: each control's name, caption, kind and field.
    static form::Form fuelForm();
    void buildWidgets(const form::Form& body);
    void buildPopupNotes();
    void connectControls();
    void controlEdited(const QString& control);
    void odometerChanged();
    void applyStockPrice();
    void calculate(FuelCalculation calculation, const char* control, const char* field);
    // The mileage button's proposal from the odometer typed.
    void takeMileage(bool clicked);
    // FuelStat, the recomputation (from the odometer `from` on; none: all
    // fill-ups) and FuelAverageNew. What the recomputation did, when it ran.
    std::optional<Recomputation> recompute(std::optional<double> from, bool reread);
    void showAlarms(const ConsumptionAlarms& alarms);
    // The per fuel type totals, written with the DefaultDecimal pattern in
    // force now.
    void showSummaryTotals();
    bool needsBooking() const;
    // Puts a value into the edited row and its control's text.
    void setField(const char* control, const char* field, const Value& value, const QString& text);
    void setEnabled(std::initializer_list<const char*> controls, bool on);
    void showStockState(bool fromStock, bool booked);
    QString controlText(const char* control) const;
    QString vehicle() const;
    // The working vehicle's fill-up summary into summary_ and the page's
    // fuel type fields.
    void readSummary();
    bool warn(const char* captionId, const char* textId);

    OnlineVehicleDatabase* online_; // null: the window the shell opens
    FuelSummary summary_;
    QString summaryVehicle_; // whose summary summary_ is
    // What the summary edits show of fuel type 1 and 2; none: empty.
    std::array<FuelTypeTotals, 2> totals_;
    std::optional<std::int64_t> savedId_; // set once the save is committed
    // The odometer the saved fill-up had before its edit; none for a new one.
    std::optional<double> storedOdometer_;
    // afterCommit brought the list up to date with the save.
    bool listCurrent_ = false;
    // The Main page's odometer before the save's summary replaced it: the
    // saved fill-up's odometer is compared with it.
    std::optional<QString> odometerBeforeSave_;
};
