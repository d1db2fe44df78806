#pragma once

#include "consumptions/consumptionsdatasets.h"
#include "core/consumptionstat.h"
#include "ui/gridsort.h"
#include "ui/recordpage.h"

class LookupCombo;
class QCategoryAxis;
class QChartView;
class QLabel;
class QLineSeries;
class QValueAxis;

inline constexpr GridSortRule kConsumptionSort{"DBGrid74", "Consumptions",
                                               &consumptions::tblConsumptions, false};

// The Consumptions page (TabSheet81): readings of consumptions that are no
// fill-ups (a meter, a remaining quantity), shown one consumption type at a
// time. Saving or deleting a reading recomputes the consumed quantity and
// the average per day of its type; the chart draws the averages. The last
// unit price typed for a type is offered again at its next New.
class ConsumptionsPage : public RecordPage {
    Q_OBJECT
public:
    ConsumptionsPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

    LookupCombo* consumptionfilter = nullptr;
    QLabel* lbtotalavg = nullptr;
    QChartView* Chart6 = nullptr;
    QLineSeries* lineseries1 = nullptr;

public slots:
    void LoadConsumptionLists();
    // The page's opening: the first type (alphabetically) is chosen.
    void SelectFirstConsumptionType();
    void consumptionfilterChange();
    void btnResetConsumptionFilterClick();
    void btncalcconsumptioncostClick();
    void DBGrid74CellClick();
    void ComparisonStat();
    void ComparisonChart();

protected:
    void fillNewRecord() override;
    bool validate() override;
    void beforePost() override;
    void afterSave() override;
    void afterDelete() override;
    bool liftListFilter() override;

private:
    QWidget* buildSheets();
    void applyFilter(const QString& type);
    void calculateCost();
    void draw(const std::vector<consumptionstat::Point>& points);
    void showTotal(std::optional<double> total);
    QString filterText() const;
    std::vector<consumptionstat::Reading> readingsShown() const;

    QCategoryAxis* bottom_ = nullptr;
    QValueAxis* left_ = nullptr;
};
