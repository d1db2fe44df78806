#pragma once

#include "data/dataset.h"

#include <cstdint>

// One named dataset of the data module: its statement, the table its saves
// write and when it opens. A page folder defines its own (fuel/fueldatasets.h)
// and its registration hands them to the module; the page then reaches each
// through its definition, which no typo can miss.
struct DatasetDefinition {
    enum class Opening : std::uint8_t {
        AtLogin, // opened without reading at the login; read when first asked
        OnDemand // opened by the code that uses it (a user's messages, a log)
    };
    const char* name;
    const char* sql;   // empty: a working query whose text the page sets
    const char* table; // the table applyUpdates() writes; empty: read-only
    DatasetOptions options = {};
    Opening opening = Opening::AtLogin;
    // Run on the dataset as the module makes it (a fixed filter).
    void (*prepare)(Dataset& ds) = nullptr;
};
