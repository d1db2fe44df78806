#pragma once

#include <QString>

#include <array>

// A row of a due-item list: ten cells, the first empty, then Record ID,
// Module, Vehicle, Person, Name, Due date, Due odometer, Cost and Quantity.
using DueRow = std::array<QString, 10>;
