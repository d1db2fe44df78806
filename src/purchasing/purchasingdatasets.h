#pragma once

#include "data/datasetdefinition.h"

// The datasets of the purchasing pages.
namespace purchasing {

inline constexpr DatasetDefinition tblPurchaseOrder{"tblPurchaseOrder",
                                                    "SELECT * FROM PURCHASEORDER", "PURCHASEORDER"};
inline constexpr DatasetDefinition qryPOItems{"qryPOItems", "SELECT * FROM POITEMS", "POITEMS"};

} // namespace purchasing
