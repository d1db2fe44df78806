#pragma once

#include "data/value.h"
#include "ui/leavablepage.h"

#include <QWidget>

class AppContext;
class Dataset;
class PageShell;
class QChartView;
class QComboBox;
class QLineEdit;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTableWidget;

// The Depreciation page (tab34): how a vehicle loses value year by year
// under a depreciation model, as a table, a chart and six statistics; and
// on its second tab the models with their 20 yearly rates, edited in place.
// A rate or a note is edited only under the save right, and edits not saved
// are dropped when the page is left (and so at logout).
class DepreciationPage : public QWidget, public LeavablePage {
    Q_OBJECT
public:
    DepreciationPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    QRadioButton* deprnew = nullptr;
    QRadioButton* deprused = nullptr;
    QLineEdit* deprnewprice = nullptr;
    QLineEdit* depractualprice = nullptr;
    QComboBox* deprcaryear = nullptr;
    QComboBox* deprcarownyear = nullptr;
    QComboBox* deprmodel = nullptr;
    QTableWidget* deprvalue = nullptr;
    QChartView* deprchart = nullptr;
    QLineSeries* series = nullptr; // ListChartSource2
    QLineEdit* dst[6] = {};
    QComboBox* deprmodelmanage = nullptr;
    QTableView* DBGrid52 = nullptr;
    QPlainTextEdit* dbdeprnote = nullptr;
    QPushButton* btnNewDepreciation = nullptr;
    QPushButton* btnSaveDepreciation = nullptr;
    QPushButton* btnCancelDepreciation = nullptr;

    // Fills both model lists (the page's entry).
    void LoadDepreciationModels();
    // An edit of a rate in the grid (row of the grid); false when refused.
    bool DBGrid52EditingDone(int row, const Value& rate);

    // LeavablePage: rates edited and not saved are dropped by Cancel.
    bool saveEnabled(const QString& saveButton) const override;
    void cancel(const QString& cancelButton) override;

public slots:
    void btnCalcDepreciationClick();
    void deprnewChange();
    void deprusedChange();
    void deprmodelmanageChange();
    void btnNewDepreciationClick();
    void btnSaveDepreciationClick();
    void btnCancelDepreciationClick();
    void DBGrid52CellClick();

private:
    QWidget* buildCalculator();
    QWidget* buildManager();
    void showNote();
    void noteEdited();
    void setManageButtons(bool newOn, bool saveOn, bool cancelOn);
    void calculate();

    AppContext& app_;
    Dataset& rates_; // the depreciation rates of the models
    bool showingNote_ = false;
};
