/*
 * Keeps the rows of the loaded file for the grid and gives the same rows, edits included, to test
 * and import. setRows makes all rows equally wide, and setData relies on that width.
 */
#include "dbimport/importgrid.h"

void ImportGridModel::setRows(std::vector<ImportRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    qsizetype columns = 0;
    for (const ImportRow& row : rows_)
        columns = std::max(columns, row.cells.size());
    columns_ = static_cast<int>(columns);
    // Every row as wide as the grid, so an edit may fill a missing field.
    for (ImportRow& row : rows_) {
        // With a widest row of 5 fields, a row of 3 gets two empty ones.
        while (row.cells.size() < columns)
            row.cells << QString();
    }
    endResetModel();
}

int ImportGridModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ImportGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant ImportGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return rows_[static_cast<std::size_t>(index.row())].cell(index.column());
}

bool ImportGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Writing by column needs the padding from setRows; without it a short row would be indexed
    // past its end.
    rows_[static_cast<std::size_t>(index.row())].cells[index.column()] = value.toString();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ImportGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                           : Qt::NoItemFlags;
}

QVariant ImportGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical && section < rowCount())
        return rows_[static_cast<std::size_t>(section)].line;
    // Columns, and rows past the end, are titled with their index.
    return section;
}
