/*
 * Builds read-only, row-selecting tables over a dataset and gives the ID of the dataset's current
 * record.
 */
#include "tires/tiregrid.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "ui/datasetmodel.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"

#include <QHeaderView>
#include <QStringList>

namespace tiregrid {

QTableView* create(QWidget* parent, const char* name, AppContext& app, Dataset& dataset,
                   const ColumnTitles& columns) {
    auto* grid = named<GridView>(parent, name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    // The grid is the model's parent, so the model is deleted with it.
    auto* model = new DatasetModel(dataset, app.formats, grid);
    model->setColumns(app.texts, columns);
    // Shows up to four decimals without trailing zeros: 7.50 appears as 7.5 and 32 as 32.
    for (const char* number : {"ODOMETER", "MILEAGE", "COST", "TREAD", "PRESSURE", "WARODO"})
        model->setNumberFormat(QString::fromLatin1(number), QStringLiteral("0.####"));
    grid->setModel(model);
    return grid;
}

// A result of 0 stands for no current record, which includes a closed or empty dataset, so callers
// have to test for it.
std::int64_t currentId(const Dataset& ds) {
    if (!ds.isOpen() || ds.isEmpty())
        return 0;
    return ds.value(u"ID").toInt64(0);
}

} // namespace tiregrid
