#pragma once

#include <QHash>
#include <QWidget>

class QCheckBox;
class SettingsControls;
struct ControlDef;

// The "Settings" sub-page of the Main page's right-hand page control: the
// cost switches under their group boxes, each a view of its settings control
// (a tick is written to the settings file at once by the control's handler;
// the rules between the switches are attached to the controls).
class CostSwitchesPanel : public QWidget {
    Q_OBJECT
public:
    CostSwitchesPanel(SettingsControls& controls, QWidget* parent = nullptr);

    QCheckBox* box(const QString& name) const { return boxes_.value(name); }
    // Shows a switch's state and enabled state as the controls hold them.
    void refreshControl(const ControlDef& control);

private:
    SettingsControls& controls_;
    QHash<QString, QCheckBox*> boxes_;
};
