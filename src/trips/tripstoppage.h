#pragma once

#include "ui/recordpage.h"

#include <cstdint>

// The stops of the trip selected on the Trip page: a small record page on
// the "Stops" sheet under the trip list, with its own buttons. A saved stop
// belongs to the trip selected when it is saved.
class TripStopPage : public RecordPage {
    Q_OBJECT
public:
    TripStopPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    // Shows the stops of the trip (none for an ID below 1). Unsaved stop
    // edits stay: they go to the trip selected when they are saved.
    void showTrip(std::int64_t tripId);

public slots:
    void btnNewClick() override;
    void btnSaveClick() override;
    void btnDeleteClick() override;
    void DBGrid60CellClick();

protected:
    void fillNewRecord() override;
    void beforePost() override;
    void selectRow() override;

private:
    std::int64_t selectedTrip() const;
    // While ClosedFrozen: the selected trip is closed; the user is told and
    // the stop's edits are cancelled.
    bool refusedAsClosed(const char* handler);
};
