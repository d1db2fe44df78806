#pragma once

#include "ui/datasetmodel.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

class AppContext;
class Dataset;
class QTableView;
class QWidget;

// The lists of the Tires page: a read-only grid over one of the program's
// datasets, and the tire (or trip) its dataset stands on.
namespace tiregrid {

// A grid named `name` showing the fields of `columns` of `dataset` under
// their titles, the distances, costs and measures without trailing zeros.
QTableView* create(QWidget* parent, const char* name, AppContext& app, Dataset& dataset,
                   const ColumnTitles& columns);

// The ID of the dataset's current row; 0 when it is closed or empty.
std::int64_t currentId(const Dataset& ds);

} // namespace tiregrid
