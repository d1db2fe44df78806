#include "reports/resultmodel.h"

#include "data/readonlyquery.h"
#include "ui/datasetmodel.h"

#include <QScopedValueRollback>

#include <algorithm>

ResultModel::ResultModel(const FormatSettings& formats, QObject* parent)
    : QAbstractTableModel(parent), formats_(formats) {}

ResultModel::~ResultModel() = default;

void ResultModel::setCursor(std::unique_ptr<ResultCursor> cursor) {
    // The first batch is read before the grid is told: a statement that
    // fails or is cancelled leaves the grid as it was. Meanwhile the grid
    // shows the earlier rows but reads no more of them: the connection is
    // busy with the new statement.
    if (cursor) {
        const QScopedValueRollback hold(holding_, true);
        cursor->fetch(Batch);
    }
    beginResetModel();
    cursor_ = std::move(cursor);
    shown_ = cursor_ ? cursor_->rowCount() : 0;
    endResetModel();
}

void ResultModel::showReadRows() {
    if (!cursor_ || cursor_->rowCount() == shown_)
        return;
    beginInsertRows({}, shown_, cursor_->rowCount() - 1);
    shown_ = cursor_->rowCount();
    endInsertRows();
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !cursor_ ? 0 : cursor_->columnCount();
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!cursor_ || !index.isValid() || index.row() >= shown_)
        return {};
    const DatasetColumn& column = cursor_->columns()[static_cast<std::size_t>(index.column())];
    if (role == Qt::DisplayRole)
        return cellText(cursor_->value(index.row(), index.column()), column.kind, formats_);
    if (role == Qt::TextAlignmentRole &&
        (column.kind == FieldKind::Integer || column.kind == FieldKind::Float))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!cursor_ || section < 0 || section >= cursor_->columnCount())
        return {};
    return cursor_->columns()[static_cast<std::size_t>(section)].name;
}

bool ResultModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !holding_ && cursor_ &&
           (!cursor_->atEnd() || cursor_->rowCount() > shown_);
}

void ResultModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || holding_ || !cursor_)
        return;
    // Each batch runs the statement again (no read is held between them),
    // so a batch is as large as all read before: a long result is read in
    // a few runs, not in one per screen.
    if (cursor_->rowCount() == shown_)
        cursor_->fetch(std::max(Batch, cursor_->rowCount()));
    showReadRows();
}
