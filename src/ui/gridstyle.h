#pragma once

#include <QString>

#include <functional>

class AppContext;
class DatasetModel;
struct GridColourRule;
class QTableView;

// Paints a record grid's rows by the grid's colour rule: the row colours
// when ColouredGrid asks for them, and the selected row (the dataset's
// current record) bold white on blue. The grid draws what the rule chose
// instead of its own selection colours. A grid without a rule keeps its own
// look. A rule that fails is reported once per showing of the rows, under
// the grid's handler name, after the paint that met it.
//
// `currentOdometer` gives the Main page's current odometer the due tests
// compare with; the settings are read at each paint, so a change shows at
// the next repaint. `rule` is the rule the grid's page declares; null: the
// grid keeps its own look.
void styleGrid(QTableView& grid, DatasetModel& model, AppContext& app,
               std::function<QString()> currentOdometer, const GridColourRule* rule = nullptr);
