#pragma once

#include "base/taskrecords.h"

#include <QString>

#include <optional>

class AppContext;
class PageShell;
class QBoxLayout;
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

// The odometer typed on a panel: none when empty. EConvertError when it is
// no number or no plausible odometer.
std::optional<double> odometerOf(const QString& text, const AppContext& app);

// The Main page's vehicle with its odometer, the OdometerReadAll switch and
// the window's odometer registration (source "Service" or "Expense").
taskrecords::Vehicle vehicleOf(AppContext& app, PageShell& shell);

// The stamps of the signed-in user, now.
taskrecords::Stamp stampOf(const AppContext& app);

// The records made from tasks were written behind the Service and Expense
// pages' backs: they read their rows again when nothing of theirs is
// pending.
void rereadTargets(AppContext& app);

} // namespace taskpanels
