/*
 * Replays the fill-ups in order over a small list of product amounts and turns the final amounts
 * into percentages. A linear search finds or appends each product, so one that dropped out at 0
 * goes to the end of the list when it returns.
 */
#include "core/tankcontent.h"

#include <algorithm>
#include <utility>

namespace tankcontent {

namespace {

using Amounts = std::vector<std::pair<QString, double>>;

void dropEmpty(Amounts& amounts) {
    std::erase_if(amounts, [](const auto& entry) { return entry.second == 0; });
}

// The returned reference points into the vector and holds only until the next append or erase.
double& amountOf(Amounts& amounts, const QString& product) {
    const auto it = std::find_if(amounts.begin(), amounts.end(),
                                 [&](const auto& entry) { return entry.first == product; });
    if (it != amounts.end())
        return it->second;
    amounts.emplace_back(product, 0.0);
    return amounts.back().second;
}

} // namespace

std::vector<Share> walk(double capacity, const std::vector<Fill>& fills) {
    // Written as a negation so that NaN is turned away too.
    if (!(capacity > 0))
        return {};
    const QString unknown = QString::fromLatin1(kUnknownProduct);
    Amounts amounts;
    bool started = false;
    for (const Fill& fill : fills) {
        const QString product = fill.product.isEmpty() ? unknown : fill.product;
        const double q = fill.quantity;
        if (!started) {
            if (!fill.full)
                continue;
            started = true;
            amountOf(amounts, product) += q;
            if (q < capacity)
                amountOf(amounts, unknown) += capacity - q;
            continue;
        }
        dropEmpty(amounts);
        const double share = std::min(q / capacity, 1.0);
        for (auto& entry : amounts)
            entry.second -= entry.second * share;
        amountOf(amounts, product) += q;
        dropEmpty(amounts);
    }

    double total = 0;
    for (const auto& entry : amounts)
        total += entry.second;
    std::vector<Share> shares;
    if (total == 0)
        return shares;
    for (const auto& [product, amount] : amounts) {
        const double percent = amount / total * 100;
        if (percent >= 0.5)
            shares.push_back({product, percent});
    }
    return shares;
}

} // namespace tankcontent
