#pragma once

#include <QObject>
#include <QString>

#include <optional>

class AppContext;
class Dataset;
class DatasetModel;
class GaugeRing;
class GridView;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QTableView;
class QTabWidget;
class QToolButton;
class QWidget;

// The reminder area of the Main page: the reminder tab ts1 of the page's
// right-hand page control (the vehicle's reminders and due items) and the
// five gauges at the bottom of the page.
class ReminderArea : public QObject {
    Q_OBJECT
public:
    // Builds the controls on `reminderTab` (ts1) and `gaugeRow`.
    ReminderArea(AppContext& app, QWidget& reminderTab, QWidget& gaugeRow);

    // Rebuilds the list and the gauges for `vehicle` (IDNAME; empty when no
    // vehicle is picked) and copies the vehicle's due items of the last
    // scan into remindertable1.
    void ShowMainReminder(const QString& vehicle);
    // Shows the alarm and the Main page's vehicle's due items as the last
    // scan left them (Session::due).
    void showDueItems();

    QLabel* Label82 = nullptr;
    QLabel* Label83 = nullptr;
    QCheckBox* showallreminder = nullptr;
    QLabel* noreminder = nullptr;
    QLabel* noreminder1 = nullptr;
    QToolButton* alarm1 = nullptr;
    GridView* DBGrid45 = nullptr;
    QMenu* addlamp = nullptr;
    QAction* menuItems[5] = {}; // MenuItem5 to MenuItem9
    GridView* remindertable1 = nullptr;
    GaugeRing* lamps[5] = {};  // lamp1 to lamp5
    QLabel* lamptexts[5] = {}; // lamptext1 to lamptext5
    QLabel* Image3 = nullptr;

public slots:
    void showallreminderChange();
    void addlampPopup();
    // Gauge 1 to 5 (MenuItem5Click to MenuItem9Click).
    void menuItemClick(int gauge);

private:
    void buildTab(QWidget& tab);
    void buildGauges(QWidget& row);
    void show(const QString& vehicle);
    void copyDueItems(const QString& vehicle);
    void showGauge(int index, const QString& name, int status);
    void hideGauges();
    void setTabImage(bool on);

    AppContext& app_;
    Dataset& list_; // the reminders the list shows
    QWidget& tab_;
    DatasetModel* model_ = nullptr;
    QString vehicle_; // the vehicle last shown
    // Whether the sheet's tab shows the reminder icon; unknown until set.
    std::optional<bool> tabImage_;
};
