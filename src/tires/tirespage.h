#pragma once

// The page's two tabs come with it: whoever holds the page reaches them.
#include "tires/tireinventorypage.h"
#include "tires/wheeltab.h"
#include "ui/leavablepage.h"

#include <QWidget>

class AppContext;
class PageShell;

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
