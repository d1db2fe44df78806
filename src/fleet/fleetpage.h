#pragma once

#include "fleet/fleetbooking.h"
#include "fleet/fleetdatasets.h"
#include "ui/gridcolours.h"
#include "ui/recordpage.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

inline constexpr GridColourRule kFleetColours{
    "DBGrid76", &fleet::tblFleet, GridColourKind::PaletteA, OpenWhen::FlagClear, "CLOSED"};

// The Fleet page (tab44): the bookings of the Main page's vehicle with their
// hand-over, give-back and complaint. An approving user approves or rejects
// an undecided booking; "Create a Trip entry" makes a trip of a booking.
class FleetPage : public RecordPage {
    Q_OBJECT
public:
    FleetPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

public slots:
    void DBGrid76CellClick();
    void LoadFleetLists();
    void btnApproveClick();
    void btnRejectClick();
    void btnFleetCreateTripClick();

protected:
    void beforePost() override;
    void onRowSelected() override;
    void selectRow() override;

private:
    void buildWidgets();
    fleetbooking::BookingState bookingState() const;
    void showDecisionControls();
    void decide(fleetbooking::Decision decision);
    void createTrip();
    // Reads the bookings again and stands on the booking `id`.
    void rereadOn(const Value& id);

    QGroupBox* approval_ = nullptr;
    QPushButton* approve_ = nullptr;
    QPushButton* reject_ = nullptr;
    QPlainTextEdit* decisionNote_ = nullptr;
    QPushButton* createTrip_ = nullptr;
    // The booking decided since its row was chosen: it stays open to the
    // other decision until a row is chosen again.
    Value decidedHere_;
};
