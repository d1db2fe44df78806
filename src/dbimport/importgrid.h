#pragma once

#include "core/importformats.h"

#include <QAbstractTableModel>

#include <vector>

// The loaded file as the grid shows it: one row per line, one column per
// field, as wide as the widest line. Cells are edited in place; the row
// titles are the lines' numbers in the file.
class ImportGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<ImportRow> rows);
    const std::vector<ImportRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<ImportRow> rows_;
    int columns_ = 0;
};
