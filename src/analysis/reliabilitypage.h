#pragma once

#include <QString>
#include <QWidget>

class AppContext;
class PageShell;
class QCategoryAxis;
class QChartView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QValueAxis;

// The Reliability Index page (tab35): the current vehicle rated from its
// fill-ups, repairs and breakdowns, as a table, its factor totals and a
// chart of the running index; two more charts show its unplanned service and
// expense costs per month. The total goes to the Main page's header.
class ReliabilityPage : public QWidget {
    Q_OBJECT
public:
    ReliabilityPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    QLineEdit* fuelreference = nullptr;
    QCheckBox* calculatefuelaverage = nullptr;
    QPushButton* btnCalcReliabilityIndex = nullptr;
    QListWidget* errorlist = nullptr;
    QLabel* ffact = nullptr;
    QLabel* sfact = nullptr;
    QLabel* bfact = nullptr;
    QLabel* afact = nullptr;
    QTableWidget* reliabilitytable = nullptr;
    QChartView* Chart3 = nullptr;
    QChartView* Chart7 = nullptr;
    QChartView* Chart8 = nullptr;
    QLineSeries* line3 = nullptr;
    QLineSeries* line4 = nullptr;
    QLineSeries* line5 = nullptr;

    // The ribbon's "Certificate": the odometer certificate of the current
    // vehicle in the report preview.
    void mbtn76Click();

    // The order of two cells of one column of the table: -1, 0 or 1.
    int reliabilitytableCompareCells(const QTableWidgetItem& first, const QTableWidgetItem& second);

public slots:
    void btnCalcReliabilityIndexClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Chart {
        QChartView* view;
        QLineSeries* line;
        QCategoryAxis* bottom;
        QValueAxis* left;
    };
    QChartView* makeChart(const char* name, const char* series, QLineSeries*& line);
    Chart chartOf(QChartView* view) const;
    void clearChart(QChartView* view);
    void addPoint(QChartView* view, double x, double y, const QString& label);
    void showTitle(QChartView* view, const QString& title);
    void calculate();
    void addError(const char* textId);
    // The reference typed or computed belongs to the vehicle it was made for.
    void followVehicle();

    AppContext& app_;
    PageShell& shell_;
    QString vehicle_;
};
