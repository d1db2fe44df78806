#pragma once

#include <QString>

#include <array>
#include <optional>

struct FormatSettings;

// The money of a service: the tax and total worked out from its four cost
// amounts and its discount, and the comparison of a stored cost with the sum
// of the service's lines.
namespace servicecost {

// The five amounts in their order on the form: part, material, labor,
// other cost and the discount.
enum Amount { Part, Material, Labor, Other, Discount, AmountCount };

// What the calculator reads of the service being edited. An amount whose
// control is empty is left out of every sum.
struct CostInput {
    std::array<std::optional<double>, AmountCount> amounts{};
    std::array<bool, AmountCount> taxable{};
    double tax = 0; // the tax the service shows now (0 when empty)
    bool inWarranty = false;
};

// The company's tax percentages of the five amounts.
using TaxPercents = std::array<double, AmountCount>;

struct CostResult {
    // In warranty: the total is 0 and nothing else changes.
    bool inWarranty = false;
    // Parts, material, labor and other cost less the discount.
    double net = 0;
    // The tax of the taxable amounts; none when the net amount is 0 or less
    // (the shown tax then stays).
    std::optional<double> computedTax;
    // A taxable box is ticked and the computed tax differs from the shown
    // one: the user decides whether it replaces it.
    bool askToReplaceTax = false;

    // The total with the tax the service ends up with.
    double total(double tax) const { return inWarranty ? 0.0 : tax + net; }
};

// Reads the calculator's input from the texts of the controls. An empty
// amount or tax counts as missing (the tax as 0); any other text must be a
// number in the format in force, else it is refused (ERefused, input_3)
// naming the field by its caption on the form.
CostInput readInput(const std::array<QString, AmountCount>& amountTexts,
                    const std::array<bool, AmountCount>& taxable, const QString& taxText,
                    bool inWarranty, const FormatSettings& fs);

// The tax and total calculation. The discount's tax term is added like the
// others: with a positive discount percentage a taxable discount raises the
// tax.
CostResult calculate(const CostInput& input, const TaxPercents& percents);

// Whether two amounts differ once written with the number pattern in force
// ("0.00"): the comparison the user sees.
bool amountsDiffer(double a, double b, const QString& pattern, const FormatSettings& fs);

// Whether a stored cost disagrees with the sum of its lines: never while
// the cost is empty; a missing sum counts as 0.
bool storedCostDisagrees(const std::optional<double>& stored, const std::optional<double>& sum,
                         const QString& pattern, const FormatSettings& fs);

} // namespace servicecost
