#pragma once

#include "ui/recordpage.h"
#include "vehicles/subrecords.h"

#include <QDate>

class QCheckBox;
class QTableView;

// One tab of records that belong to the vehicle of the Vehicle page (the
// current row of tblVehicle): its insurance policies, licences, warranties,
// data sheet lines or emission certificates. Each is a record page of its
// own with its own buttons and edit state; the Vehicle page opens the list
// for the vehicle clicked in its grid. What differs between the kinds is
// data (subrecords::kindDef).
class SubRecordPage : public RecordPage {
    Q_OBJECT
public:
    using Kind = subrecords::Kind;

    SubRecordPage(AppContext& app, Kind kind, PageShell& shell, QWidget* parent = nullptr);

    Kind kind() const { return def_.kind; }
    const subrecords::KindDef& kindDef() const { return def_; }

    // Shows the records of the vehicle (IDNAME) and nothing else, ending any
    // creation or edit of the tab.
    void openFor(const QString& vehicleIdName);

public slots:
    // The tab's New and Save buttons (btnNewInsuranceClick ...).
    void newClick();
    // New first shows every licence, so the new one cannot be hidden.
    void btnNewClick() override { newClick(); }
    // Insurance: stores at once a policy made from the company's insurance
    // settings for the vehicle of the page.
    void btnNewInsurance1Click();
    // Licences: "Only active licenses".
    void onlyactivelicenseChange(bool checked);

signals:
    // An insurance policy was selected: its insurance date (null when not
    // set), reference and payment amount as text, for the payment of it.
    void insuranceSelected(const QDate& insuranceDate, const QString& reference,
                           const QString& payment);

protected:
    void fillNewRecord() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void loadLists() override;
    void refresh() override;

private:
    void buildWidgets();
    void preparePolicyPayment();
    QWidget* buildControls();
    // The IDNAME of the current row of tblVehicle; empty when there is none.
    QString vehicleOfPage() const;

    const subrecords::KindDef& def_;
    QCheckBox* onlyActive_ = nullptr;
};
