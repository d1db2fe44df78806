/*
 * Presents odometer readings in a fixed set of columns on top of DatasetModel. One name table
 * gives both the base class and field their column order, and data formats only numeric odometers
 * itself.
 */
#include "vehicles/odometergridmodel.h"

#include "core/numberformat.h"
#include "data/dataset.h"

#include <iterator>

namespace {

const char* const kColumns[] = {"ID", "DATE", "ODOMETER", "SOURCE"};
// Index of ODOMETER in kColumns, counted from 0; reordering the table means changing this too.
constexpr int kOdometerColumn = 2;

} // namespace

OdometerGridModel::OdometerGridModel(Dataset& dataset, const FormatSettings& formats,
                                     QObject* parent)
    : DatasetModel(dataset, formats, parent), formats_(formats) {
    QStringList fields;
    for (const char* name : kColumns)
        fields << QString::fromLatin1(name);
    setFields(fields);
}

QString OdometerGridModel::field(int column) {
    if (column < 0 || column >= static_cast<int>(std::size(kColumns)))
        return {};
    return QString::fromLatin1(kColumns[column]);
}

QVariant OdometerGridModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::DisplayRole && index.isValid() && index.column() == kOdometerColumn &&
        index.row() < rowCount()) {
        const Value v = dataset().row(index.row()).value(QStringView(u"ODOMETER"));
        // With four optional decimals 120 shows as 120 and 12.34567 is cut to four decimals.
        // Values of other types fall through to the base class.
        if (v.type() == Value::Type::Real || v.type() == Value::Type::Integer)
            return FormatFloat(QStringLiteral("0.####"), v.toDouble(0), formats_);
    }
    return DatasetModel::data(index, role);
}
