/*
 * Builds the two-tab tires page and hands the questions asked on leaving it to the inventory tab,
 * which answers for the pending edits.
 */
#include "tires/tirespage.h"

#include "ui/widgets/named.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TiresPage::TiresPage(AppContext& app, PageShell& shell, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tab40"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* tabs = named<QTabWidget>(this, "PageControl14");
    // The inventory comes first because the wheel tab takes a reference to it.
    inventory_ = new TireInventoryPage(app, shell, tabs);
    wheels_ = new WheelTab(app, shell, *inventory_, tabs);
    tabs->addTab(inventory_, QStringLiteral("Tire Inventory"));
    tabs->addTab(wheels_, QStringLiteral("Vehicle Wheel Configuration and Tire Management"));
    column->addWidget(tabs);
    // The wheel tab's boxes are the inventory's: its loader fills them.
    inventory_->addFormArea(*wheels_);
    // The window's leave protocol runs for the Home button (below).
    inventory_->setHomeHandler([] {});
    // A change to the wheel tab selects the available tire afresh, so the Mount button and the
    // offered positions follow what was done on the inventory tab.
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
        if (tabs->widget(index) == wheels_)
            wheels_->DBGrid63CellClick();
    });
}

bool TiresPage::saveEnabled(const QString& /*saveButton*/) const {
    return inventory_->hasPendingEdits();
}

void TiresPage::cancel(const QString& cancelButton) {
    // A button name the inventory does not know is ignored.
    if (QPushButton* b = inventory_->button(cancelButton))
        b->click();
}

bool TiresPage::untouchedChanges(const QString& dataset) const {
    return dataset == inventory_->declaration().datasetName() && inventory_->untouchedNewRecord();
}
