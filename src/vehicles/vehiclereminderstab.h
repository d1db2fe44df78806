#pragma once

#include "ui/recordpage.h"

class QLineEdit;

// The Reminders tab of the Vehicle page (vtab9): the reminders of the
// vehicle (tblReminder), each a date range or an odometer range, with what
// is left of it computed at Save; the Gauge field puts a reminder on one of
// the Main page's five gauges. The group "Limits" holds the status limits of
// the reminder colours (limit1 to limit4), stored in the settings file as
// they are typed. The vehicle is the current row of tblVehicle.
class VehicleRemindersTab : public RecordPage {
    Q_OBJECT
public:
    VehicleRemindersTab(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    // Shows the reminders of the vehicle (IDNAME) and nothing else.
    void openFor(const QString& vehicleIdName);

public slots:
    void btnSaveClick() override;
    void limit1Change();
    void limit2Change();
    void limit3Change();
    void limit4Change();

protected:
    bool validate() override;
    void beforePost() override;
    void afterSave() override;
    void afterDelete() override;

private:
    void limitChange(int index);
    QString editorText(const char* control) const;
    QString vehicleOfRow() const;

    QLineEdit* limits_[4] = {};
    bool dropAfterSave_ = false;
};
