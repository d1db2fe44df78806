#pragma once

#include "vehicles/vehiclepayments.h"

#include <QWidget>

class AppContext;
class Dataset;
class DatasetModel;
class DateEdit;
class LookupCombo;
class PageShell;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// The Payment tab of the Vehicle page: records a payment of the vehicle's
// purchase price, leasing or insurance as a closed cost row of EXPENSE and
// lists the payments of the chosen kind made so far (qryPayVehicle, narrowed
// in memory to the kind). The vehicle is the current row of tblVehicle.
class PaymentsPage : public QWidget {
    Q_OBJECT
public:
    PaymentsPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    // Reads the payments of the vehicle (IDNAME) and chooses the purchase kind.
    void openFor(const QString& vehicleIdName);

    QTableView* grid() const { return grid_; }

public slots:
    // Each fills the panel and the list filter for its kind when its button
    // is the selected one and the vehicle is stored.
    void paymentpurchaseChange();
    void paymentleasingChange();
    void paymentinsuranceChange();
    // Writes one payment row.
    void btnVehiclePaymentClick();
    // Reads the payment list again.
    void btnVehiclePaymentCancelClick();
    void DBGrid22CellClick();
    // LoadVehicleLists for the paid-to and type combos.
    void loadLists();

private:
    void buildWidgets();
    void chooseKind(vehiclepayments::PaymentKind kind, QRadioButton* radio);
    void pay();
    vehiclepayments::PaymentKind selectedKind() const;

    AppContext& app_;
    PageShell& shell_;
    Dataset& list_; // the vehicle's payments
    QRadioButton* paymentpurchase_ = nullptr;
    QRadioButton* paymentleasing_ = nullptr;
    QRadioButton* paymentinsurance_ = nullptr;
    DateEdit* vehicletransactiondate_ = nullptr;
    QLineEdit* vehicletransactionname_ = nullptr;
    QLineEdit* vehiclepaymentamount_ = nullptr;
    LookupCombo* vehiclepaymentpaidto_ = nullptr;
    LookupCombo* vehiclepaymenttype_ = nullptr;
    QLineEdit* vehiclereference_ = nullptr;
    QLineEdit* vehiclecomment_ = nullptr;
    QPushButton* btnVehiclePayment_ = nullptr;
    QPushButton* btnVehiclePaymentCancel_ = nullptr;
    QTableView* grid_ = nullptr;
    DatasetModel* model_ = nullptr;
};
