#pragma once

#include <QString>

#include <vector>

// What fuel products a vehicle's tank holds, estimated from its fill-ups.
//
// The walk starts at the first full fill-up: the tank then holds that
// fill-up's product, and the rest of the capacity, if any, is of no known
// product ("??"). Every later fill-up first thins out what the tank holds in
// proportion to its share of the capacity, then adds its own quantity to its
// product. A fill-up larger than the tank replaces the whole content (the
// share never exceeds 1, so no amount turns negative). Amounts that reach
// exactly 0 drop out of the list.
namespace tankcontent {

// A product without a name is listed as this.
inline constexpr char kUnknownProduct[] = "??";

struct Fill {
    QString product; // empty: unknown
    double quantity = 0;
    bool full = false;
};

struct Share {
    QString product;
    double percent = 0; // of the sum of all amounts
};

// The products in the order they entered the tank, each with its share in
// percent; shares below 0.5 % are left out (the rest keep their values).
// Fill-ups before the first full one are ignored; no full fill-up, or a
// capacity that is not above 0, gives an empty list.
std::vector<Share> walk(double capacity, const std::vector<Fill>& fills);

} // namespace tankcontent
