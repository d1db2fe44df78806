#pragma once

#include <vector>

// The repayment plan of an annuity loan with monthly payments.
namespace loancalc {

struct Row {
    int number = 0;
    double payment = 0;
    double interest = 0;
    double principal = 0;
    double balance = 0;
};

struct Plan {
    std::vector<Row> rows;
    double totalPayment = 0;
    double totalInterest = 0;
    double totalPrincipal = 0;
};

// `yearlyRate` in percent. No months give an empty plan. A rate or amount
// of 0 leaves no annuity factor (EZeroDivide); a negative rate or amount, or
// more months than a plan can list, is out of range (ERangeError).
Plan annuityPlan(double amount, int months, double yearlyRate);

inline constexpr int kMostMonths = 1200;
// The yearly rate a loan can have: from a thousandth of a percent to a
// thousand percent. Within these, and an amount of plausible money, the
// plan's figures stay finite numbers.
inline constexpr double kLowestRate = 0.001;
inline constexpr double kHighestRate = 1000;

} // namespace loancalc
