#pragma once

#include "tasks/taskrecords.h"

#include <QString>

#include <optional>

class AppContext;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// What the task pages share: their creation buttons and panels, and the
// reading of what the user typed on a panel.
namespace taskpanels {

// A button of the page's button bar, placed after `after`, disabled.
QPushButton* addBarButton(QWidget& page, const QString& after, const char* name,
                          const char* caption);

// Puts a hidden panel over the page's list grid.
void placeOverGrid(QWidget& page, QWidget* grid, QWidget* panel);

// The odometer typed on a panel: none when empty. A text that is no number
// or no plausible odometer is refused naming the field (typed::odometer).
std::optional<double> odometerOf(const QLineEdit* edit, const AppContext& app);

// The names of a creation panel's fields.
struct PanelFields {
    const char* odometer; // edMakeServiceOdometer...
    const char* date;     // edMakeServiceDate...
    const char* closed;   // ecbMakeServiceClosed...
};

// Whether the panel may make a record: the user gave an odometer or a date
// (msg_37 otherwise) and a vehicle is picked on the Main page (msg_72).
bool panelFilled(QWidget& page, AppContext& app, const PanelFields& fields);

// A vehicle is picked on the Main page; msg_72 otherwise.
bool vehiclePicked(AppContext& app);

// What the panel says of the record to make; refused as odometerOf, and as
// DateEdit::date for the date.
taskrecords::Performance performanceOf(QWidget& page, const AppContext& app,
                                       const PanelFields& fields);

// The Main page's vehicle with its odometer, the OdometerReadAll switch and
// the odometer registration of a save (source "Service" or "Expense").
taskrecords::Vehicle vehicleOf(AppContext& app);

// The stamps of the signed-in user, now.
taskrecords::Stamp stampOf(const AppContext& app);

} // namespace taskpanels
