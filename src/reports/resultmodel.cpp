#include "reports/resultmodel.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/mainini.h"
#include "base/settingskeys.h"
#include "core/numberformat.h"
#include "data/constraintrefusal.h"
#include "data/readonlyquery.h"
#include "ui/datasetmodel.h"
#include "ui/statementwatch.h"

#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

ResultModel::ResultModel(const FormatSettings& formats, QObject* parent)
    : QAbstractTableModel(parent), formats_(formats) {}

ResultModel::ResultModel(const AppContext& app, QObject* parent)
    : ResultModel(app.formats, parent) {
    setRealPattern([&ini = app.ini] { return resultRealPattern(ini); });
}

ResultModel::~ResultModel() = default;

void ResultModel::setRealPattern(std::function<QString()> pattern) {
    realPatternOf_ = std::move(pattern);
}

QString resultRealPattern(const MainIni& ini) {
    return optionalDecimals(ini.get(keys::DefaultDecimal));
}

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
    realPattern_ = realPatternOf_ ? realPatternOf_() : QString();
    failed_ = false;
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
        return cellText(cursor_->value(index.row(), index.column()), column.kind, formats_,
                        realPattern_);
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

void ResultModel::setBatchReading(BatchReader reader, BatchFailure failed) {
    reader_ = std::move(reader);
    failed_handler_ = std::move(failed);
}

bool ResultModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !holding_ && !failed_ && cursor_ &&
           (!cursor_->atEnd() || cursor_->rowCount() > shown_);
}

void ResultModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || holding_ || failed_ || !cursor_)
        return;
    // Each batch runs the statement again (no read is held between them),
    // so a batch is as large as all read before: a long result is read in
    // a few runs, not in one per screen.
    if (cursor_->rowCount() == shown_) {
        ResultCursor* cursor = cursor_.get();
        const auto read = [cursor] { cursor->fetch(std::max(Batch, cursor->rowCount())); };
        try {
            if (reader_)
                reader_(read);
            else
                read();
        } catch (...) {
            // The rows read stay; the view asks for no more of them (a
            // refused or cancelled read would be asked again at once).
            failed_ = true;
            if (failed_handler_)
                QTimer::singleShot(0, this,
                                   [f = failed_handler_, e = std::current_exception()] { f(e); });
        }
    }
    if (cursor_)
        showReadRows();
}

void watchBatches(ResultModel& model, AppContext& app, std::function<Connection&()> connection,
                  QWidget* window, const char* calledBy) {
    model.setBatchReading(
        [&app, connection, window](const std::function<void()>& read) {
            StatementWatch watch(app, connection(), window);
            read();
        },
        [&app, calledBy](std::exception_ptr failure) {
            guarded(app.report, calledBy,
                    [&] { runUserStatement([&] { std::rethrow_exception(failure); }); });
        });
}
