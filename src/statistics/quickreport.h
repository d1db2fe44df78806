#pragma once

#include "statistics/quickreportdata.h"

#include <QObject>

#include <array>
#include <memory>

class AppContext;
class Dataset;
class DateEdit;
class QCategoryAxis;
class QChartView;
class QCheckBox;
class QLineSeries;
class QPieSeries;
class QPushButton;
class QRadioButton;
class QTableView;
class QValueAxis;
class QWidget;
class RadioGroup;

// The "Quick Report" sub-page of the Main page: one chart about the current
// vehicle within a date range, and the rows of its last statement.
class QuickReport : public QObject {
    Q_OBJECT
public:
    // Builds the controls on `tab`.
    // `vehicles`: the Main page's list of active vehicles, which the report
    // follows.
    QuickReport(AppContext& app, QWidget& tab, Dataset& vehicles);
    ~QuickReport() override;

    RadioGroup* rgMainReportType = nullptr;
    DateEdit* MainReportFrom = nullptr;
    DateEdit* MainReportTo = nullptr;
    std::array<QCheckBox*, quickreport::kCategories> categoryBoxes{};
    std::array<QRadioButton*, quickreport::kCategories> categoryRadios{};
    RadioGroup* rbmainReportDateMode = nullptr;
    QCheckBox* cbMainReportCumulated = nullptr;
    QCheckBox* cbMainReportMarks = nullptr;
    QPushButton* btnMainReportRun = nullptr;
    QChartView* Chart4 = nullptr;
    QLineSeries* ChartFuelConsumption = nullptr;
    QPieSeries* ChartExpenseDistribution = nullptr;
    QLineSeries* ChartExpenseOverTime = nullptr;
    QTableView* DBGrid69 = nullptr;

    // The points the active series shows (ListChartSource4).
    const std::vector<quickreport::Point>& points() const { return points_; }

public slots:
    void btnMainReportRunClick();
    void rgMainReportTypeClick();
    void cbMainReportMarksChange();
    // Another vehicle was picked: the chart is emptied.
    void clearChart();

private:
    enum class Active { None, Consumption, Distribution, OverTime };

    void buildWidgets(QWidget& tab);
    void run();
    // Runs the statement on the report's own query, whose rows the Table tab
    // shows.
    Dataset& runStatement(const quickreport::Query& statement);
    void showPoints(Active active);
    QString vehicle() const;
    quickreport::Range range() const;
    void watchVehicle();

    AppContext& app_;
    // Refresh leaves it alone.
    std::shared_ptr<Dataset> rows_;
    // The vehicles the report lists, followed as they change.
    Dataset& vehicles_;
    std::vector<quickreport::Point> points_;
    Active active_ = Active::None;
    QValueAxis* left_ = nullptr;
    QCategoryAxis* bottom_ = nullptr;
    QString shownVehicle_;
    int listener_ = 0;
};
