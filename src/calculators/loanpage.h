#pragma once

#include <QWidget>

class AppContext;
class PageShell;
class QLineEdit;
class QTableWidget;

// The Loan page (tab36): the repayment plan of an annuity loan, month by
// month, with its totals and the inputs it was made from.
class LoanPage : public QWidget {
    Q_OBJECT
public:
    LoanPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

public slots:
    void btnCalculateLoanClick();

private:
    void calculate();
    void addRow(const QStringList& cells);

    AppContext& app_;
    QLineEdit* amountedt = nullptr;
    QLineEdit* monthsedt = nullptr;
    QLineEdit* interestedt = nullptr;
    QTableWidget* loanview = nullptr;
};
