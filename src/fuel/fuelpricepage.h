#pragma once

#include <QWidget>

class AppContext;
class Dataset;
class DatasetModel;
class PageShell;
class QCheckBox;
class QDateEdit;
class QTableView;

// The Fuel Price page (tab37): for every dealer and fuel type the unit price
// of the latest fill-up after a chosen date, of all vehicles or only of the
// Main page's vehicle.
class FuelPricePage : public QWidget {
    Q_OBJECT
public:
    FuelPricePage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    QDateEdit* dpFuelPrice = nullptr;
    QCheckBox* cbFuelPrice = nullptr;
    QTableView* DBGrid53 = nullptr;

    // The page's entry: the date picker shows today in the program's date
    // order (when the system's is not used) and the list is empty.
    void PrepareFuelPrice();

public slots:
    void btnCalculateFuelPriceClick();

private:
    AppContext& app_;
    PageShell& shell_;
    Dataset& query_; // the prices found
    DatasetModel* model_ = nullptr;
};

// The display format of a date picker that shows `current` (Qt's format
// letters) when the program's date format `dateFormat` ("DD/MM/YYYY") with
// `separator` is to be followed: an upper-case first letter D, M or Y names
// the order of day, month and year; any other keeps the order. The
// separator is always taken.
QString datePickerFormat(const QString& current, const QString& dateFormat,
                         const QString& separator);
