#pragma once

#include "analysis/comparison.h"

#include <QWidget>

#include <vector>

class AppContext;
class PageShell;
class QPushButton;
class QTableWidget;

// The Comparison page (tab43): the cost figures of every active vehicle side
// by side, one column per vehicle, filled by "Refresh Data".
class ComparisonPage : public QWidget {
    Q_OBJECT
public:
    ComparisonPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    QPushButton* btnRefreshComparison = nullptr;
    QTableWidget* comparisontable = nullptr;

public slots:
    void btnRefreshComparisonClick();

private:
    void refresh();
    // The labels and one column per vehicle, replacing the columns shown.
    void showColumns(const std::vector<comparison::Column>& columns);

    AppContext& app_;
    PageShell& shell_;
};
