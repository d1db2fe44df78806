#pragma once

#include "data/value.h"
#include "ui/datasetmodel.h"

#include <QStringView>

#include <optional>

class AppContext;
class Dataset;

// The value an edit typed into a grid cell gives its field: a flag's check
// state as true or false, an empty text as NULL, a number or a date read in
// the program's formats, any other text as typed. A text that does not read
// as its field's kind, or a number outside what the column of a described
// table measures, is a slip of the keyboard, not a fault: the user is told
// plainly (caption msg_93; input_3 with the column's title, the text and the
// format the field takes; input_4 with the title, the text and the range)
// and nullopt comes back, so the cell keeps what it showed.
std::optional<Value> editedValue(AppContext& app, const DatasetModel::CellEdit& edit);

// Writes an accepted edit into the record of grid row `row` (counted from 0)
// and posts it, so the edit waits among the dataset's changes for Save.
void postCellEdit(Dataset& dataset, int row, QStringView field, const Value& value);
