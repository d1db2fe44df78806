#pragma once

#include <QString>

#include <array>
#include <optional>

class Connection;
struct FormatSettings;

// The money arithmetic of the cost pages: the tax and total of an expense,
// the tax, customer extra and total of an income, and whether the parties
// that paid for an accident cover its cost.
namespace costcalc {

// A typed amount: empty counts as missing, anything else must be a number
// in the format in force (EConvertError otherwise).
std::optional<double> readAmount(const QString& text, const FormatSettings& fs);

// Whether a computed tax differs from the one shown; sums of fractions
// carry rounding noise a typed tax does not.
bool taxDiffers(double computed, double shown);

// ---- expense ----------------------------------------------------------------

struct ExpenseInput {
    std::optional<double> net;
    std::optional<double> discount;
    bool netTaxable = false;
    bool discountTaxable = false;
    double tax = 0; // the tax shown now (0 when empty)
};

struct ExpensePercents {
    double expense = 0;  // of the net amount
    double discount = 0; // of the discount
};

struct ExpenseResult {
    double base = 0;        // net less discount
    double computedTax = 0; // the taxable shares at the company's percents
    bool askToReplaceTax = false;
    double total(double tax) const { return tax + base; }
};

// The discount's tax share is added, like the net's.
ExpenseResult calculateExpense(const ExpenseInput& input, const ExpensePercents& percents);

// ---- income -----------------------------------------------------------------

// The components in the order of the form.
enum Component { Part, Material, Labor, Other, Discount, Freight, ComponentCount };
template <typename T> using PerComponent = std::array<T, ComponentCount>;

// What a customer is charged per component: a tax percent (percent true) or
// a fixed extra amount; 0 charges nothing.
struct CustomerCharges {
    PerComponent<double> value{};
    PerComponent<bool> percent{};
};

// The customer's charges (PARTNER by NAME); all 0 when the name is empty or
// no partner has it.
CustomerCharges customerCharges(Connection& db, const QString& customer);

struct IncomeInput {
    PerComponent<std::optional<double>> amounts{};
    PerComponent<bool> taxable{};
    double tax = 0; // the tax shown now (0 when empty)
};

struct IncomeResult {
    double base = 0; // the components, the discount subtracted
    double computedTax = 0;
    double extra = 0; // the customer's fixed charges; 0 when the base is not positive
    bool askToReplaceTax = false;
    double total(double tax) const { return tax + base + extra; }
};

// Only a positive base is taxed and charged. A component the customer
// charges for takes the customer's percent or amount (its taxable box is not
// consulted); the others, when taxable, the company's percent.
IncomeResult calculateIncome(const IncomeInput& input, const CustomerCharges& customer,
                             const PerComponent<double>& companyPercents);

// ---- accident ---------------------------------------------------------------

// Whether what the owner, the insurance and others paid covers the cost, both
// rounded as the number pattern in force ("0.00") shows them. Empty texts
// count as 0.
bool costsCovered(const QString& cost, const std::array<QString, 3>& paid, const QString& pattern,
                  const FormatSettings& fs);

} // namespace costcalc
