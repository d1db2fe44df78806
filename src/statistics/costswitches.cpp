/*
 * Builds a panel of check boxes from the cost switch table, sorted into group boxes over three
 * columns, and keeps each box in step with its settings control. A tick goes out through toggled
 * to SettingsControls::setChecked, and a change in the controls comes back through refreshControl.
 * The hash of boxes by control name serves the way back. The controls hold the state; the boxes
 * only show it.
 */
#include "statistics/costswitches.h"

#include "base/fullstat.h"
#include "base/settingscontrols.h"
#include "ui/widgets/wraplabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Where each group box stands: column, then top to bottom.
struct GroupPlace {
    const char* group;
    int column;
};
// The constructor walks this list, so a switch whose group is not named here gets no box. Columns
// must stay within 0 to 2, the size of its layout array.
constexpr GroupPlace kPlaces[] = {
    {"Fuel", 0}, {"Vehicle", 0}, {"Other", 0},    {"Service", 1},
    {"Tire", 2}, {"Trip", 2},    {"Accident", 2}, {"Breakdown", 2},
};

} // namespace

CostSwitchesPanel::CostSwitchesPanel(SettingsControls& controls, QWidget* parent)
    : QWidget(parent), controls_(controls) {
    setObjectName(QStringLiteral("pnlCostSwitches"));
    auto* column = new QVBoxLayout(this);
    auto* caption = new WrapLabel(
        QStringLiteral("Please select items you would like to include into the total cost."), this);
    column->addWidget(caption);
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    column->addStretch(1);
    QVBoxLayout* columns[3] = {new QVBoxLayout, new QVBoxLayout, new QVBoxLayout};
    for (int c = 0; c < 3; ++c) {
        grid->addLayout(columns[c], 0, c, Qt::AlignTop);
        columns[c]->setSpacing(4);
    }
    for (const GroupPlace& place : kPlaces) {
        auto* group = new QGroupBox(QString::fromLatin1(place.group), this);
        auto* boxes = new QVBoxLayout(group);
        boxes->setContentsMargins(6, 2, 6, 2);
        boxes->setSpacing(0);
        for (const CostSwitchDef& d : costSwitchTable()) {
            if (qstrcmp(d.group, place.group) != 0)
                continue;
            const QString name = d.name();
            auto* box = new QCheckBox(QString::fromLatin1(d.caption), group);
            box->setObjectName(name);
            // Set before toggled is connected, so filling the panel writes nothing back to the
            // controls.
            box->setChecked(controls_.checked(name));
            box->setEnabled(controls_.enabled(name));
            // The model runs the switch's handler (Vs5Change ...), guarded
            // under its name, and tells refreshControl what changed.
            connect(box, &QCheckBox::toggled, this,
                    [this, name](bool on) { controls_.setChecked(name, on); });
            boxes->addWidget(box);
            boxes_.insert(name, box);
        }
        columns[place.column]->addWidget(group);
    }
    for (QVBoxLayout* c : columns)
        c->addStretch(1);
}

void CostSwitchesPanel::refreshControl(const ControlDef& control) {
    // The hash gives null for a control that has no box on this panel.
    QCheckBox* b = boxes_.value(QString(control.name));
    if (!b)
        return;
    const QString name(control.name);
    if (b->isChecked() != controls_.checked(name)) {
        // Without the blocker, setChecked would emit toggled and send the value back to the
        // controls as if the user had ticked the box.
        const QSignalBlocker quiet(b);
        b->setChecked(controls_.checked(name));
    }
    b->setEnabled(controls_.enabled(name));
}
