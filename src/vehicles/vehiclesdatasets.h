#pragma once

#include "data/datasetdefinition.h"

// The datasets of the vehicles pages.
namespace vehicles {

inline constexpr DatasetDefinition qryPayVehicle{"qryPayVehicle", "SELECT * FROM EXPENSE",
                                                 "EXPENSE"};
inline constexpr DatasetDefinition tblOdo{"tblOdo", "SELECT * FROM ODOREADING", "ODOREADING"};
inline constexpr DatasetDefinition tblAccessory{"tblAccessory", "SELECT * FROM ACCESSORY",
                                                "ACCESSORY"};
inline constexpr DatasetDefinition tblReminder{"tblReminder", "SELECT * FROM REMINDER", "REMINDER"};
inline constexpr DatasetDefinition tblPicture{"tblPicture", "SELECT * FROM PICTURE", "PICTURE"};
inline constexpr DatasetDefinition tblLicense{"tblLicense", "SELECT * FROM LICENCE", "LICENCE"};
inline constexpr DatasetDefinition tblWarranty{"tblWarranty", "SELECT * FROM WARRANTY", "WARRANTY"};
inline constexpr DatasetDefinition tblInsurance{"tblInsurance", "SELECT * FROM INSURANCE",
                                                "INSURANCE"};
inline constexpr DatasetDefinition tblEmission{"tblEmission", "SELECT * FROM EMISSION", "EMISSION"};
inline constexpr DatasetDefinition tblSpecification{"tblSpecification",
                                                    "SELECT * FROM SPECIFICATION", "SPECIFICATION"};

} // namespace vehicles
