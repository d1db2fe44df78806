#pragma once

#include <QWidget>

#include <functional>

class AppContext;
class PageShell;
class QComboBox;
class QLineEdit;
class QListWidget;

// The Calculator page (tab19): converters and estimators on the sheets of
// calcpage. They read only their own edits and store nothing; results go
// into disabled edits.
class CalculatorPage : public QWidget {
    Q_OBJECT
public:
    CalculatorPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

public slots:
    void begodo1Change();
    void endodo1Change();
    void btnCalcFuelClick();
    void orikm1Change();
    void orimph1Change();
    void btnCalcVolumeClick();
    void btnCalcConsumptionClick();
    void btnCalcTripcostClick();
    void btnCalcOdometerClick();
    void btnCalcDateClick();
    void btnCalcFuel1Click();
    void mpg2Change();
    void litreperkm2Change();

private:
    QWidget* fuelSheet();
    QWidget* speedSheet();
    QWidget* volumeSheet();
    QWidget* consumptionSheet();
    QWidget* tripCostSheet();
    QWidget* estimateSheet();
    QWidget* distanceSheet();
    QLineEdit* edit(const char* name) const;
    QComboBox* combo(const char* name) const;
    void run(const char* handler, const std::function<void()>& body);

    AppContext& app_;
};
