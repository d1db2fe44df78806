#pragma once

#include <QHash>
#include <QObject>

class AppContext;
class CostSwitchesPanel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class SettingsControls;
struct ControlDef;
struct FullStat;

// The cost sub-pages of the Main page's right-hand page control: "Cost Data
// I.", "Cost Data II." and "Cost Analysis Result" (read-only figures of the
// current vehicle, each with a "Refresh Data" button) and "Settings" (the
// cost switches).
class CostStatPages : public QObject {
    Q_OBJECT
public:
    // Adds the four sub-pages to `pages`.
    CostStatPages(AppContext& app, SettingsControls& controls, QTabWidget& pages);

    QPushButton* btnRefreshStat = nullptr;
    QPushButton* btnRefreshStat1 = nullptr;
    QPushButton* btnRefreshStat2 = nullptr;
    CostSwitchesPanel* switches = nullptr;

    // Computes the vehicle's figures and shows them all at once; a failure
    // is reported under "MakeFullStat" and leaves every field as it was.
    void MakeFullStat(const QString& vehicle, const QString& coveredDistance);
    void show(const FullStat& figures);
    // The text a display field shows (d1 ... vp12); empty for another name.
    QString shown(const QString& field) const;

    void refreshControl(const ControlDef& control);

signals:
    // One of the "Refresh Data" buttons was pressed (btnRefreshStatClick).
    void refreshRequested();

private:
    AppContext& app_;
    SettingsControls& controls_;
    QHash<QString, QLineEdit*> edits_;
    QHash<QString, QLabel*> labels_;
};
