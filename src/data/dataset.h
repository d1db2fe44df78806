#pragma once

#include "data/rowstore.h"
#include "data/value.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Connection;
class Statement;
class Dataset;

enum class RowState : std::uint8_t { Unchanged, Modified, Inserted, Deleted };

struct DatasetColumn {
    QString name;
    QString declaredType; // empty for expressions
    FieldKind kind;
};

struct SortKey {
    int column;
    bool descending = false;
};

// One key of a statement's ORDER BY, ascending: text compares by its bytes,
// with `noCase` (COLLATE NOCASE) the ASCII letters without regard to case.
struct OrderKey {
    QString column;
    bool noCase = false;
};

struct DatasetOptions {
    // Find rows to update or delete by their ID alone, not by all values.
    bool locateByKey = false;
    // post() and deleteRecord() apply the change at once (own transaction).
    bool autoApply = false;
    // The most a read may hold of the statement's values, in bytes; 0 for
    // no limit. A result beyond it is refused (ERefused db_22) and the
    // dataset stays closed. For statements a user wrote.
    std::size_t maxBytes = 0;
};

// A view of one row of a Dataset, for filters and grids. Valid until the
// dataset's rows change.
class Row {
public:
    Value value(int column) const;
    // Column names match without regard to letter case; an unknown name
    // throws EDatabaseError.
    Value value(QStringView column) const;
    // The value as last read from or written to the database; NULL for a row
    // that is not yet inserted.
    Value oldValue(int column) const;
    RowState state() const;

private:
    friend class Dataset;
    Row(const Dataset& dataset, std::uint32_t slot) : dataset_(&dataset), slot_(slot) {}
    const Dataset* dataset_;
    std::uint32_t slot_;
};

// The rows of one named query, read completely when opened, edited in memory
// and written back by applyUpdates(). Rows are counted from 1 (RecNo) among the
// visible ones: those the filter lets through, deleted rows excluded.
//
// Changes are kept per row until applyUpdates(): the values as loaded stay
// beside the changed values, and UPDATE and DELETE find their row by those
// values, so a row someone else changed meanwhile is reported, not
// overwritten.
class Dataset {
public:
    using Options = DatasetOptions;
    enum class State { Inactive, Browse, Edit, Insert };
    // Named parameters of the SQL text, with their prefix: {":vehicle", v}.
    using Params = std::vector<std::pair<QString, Value>>;
    using Filter = std::function<bool(const Row&)>;
    using ScrollHook = std::function<void(Dataset&)>;
    // What a change did: Rows changed the rows a view shows (opened, closed,
    // re-read, filtered, sorted, a row appended, posted, deleted, applied or
    // dropped), and maybe the current record with them; Current moved to
    // another record or dropped the edit of the current one; Stale: nothing
    // moved, but the rows are stale (see announceStale).
    enum class Change { Rows, Current, Stale };
    using Listener = std::function<void(Change)>;

    // `table` is the table applyUpdates() writes; empty makes the dataset
    // read-only.
    Dataset(QString name, QString sql, QString table = {}, Options options = {});
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    const QString& name() const { return name_; }
    const QString& sql() const { return sql_; }
    const QString& table() const { return table_; }
    const Options& options() const { return options_; }
    // Replaces the statement; an open dataset is closed (pending changes are
    // dropped), the filter and sort stay.
    void setSql(const QString& sql, Params params = {});
    const Params& params() const { return params_; }

    // Reads every row of the statement; the statement is finished before this
    // returns. The connection is remembered for refresh() and auto-apply.
    void open(Connection& connection);
    // Opens the dataset without reading yet: the rows are read, as open()
    // reads them, when the dataset is first asked for them (its columns,
    // rows, position or an edit). Until then refresh() has nothing to read
    // again, so a dataset no page looked at costs nothing. A failure of that
    // first read is thrown to the one who asked, and leaves it closed.
    void openDeferred(Connection& connection);
    // Reads again with the same statement, dropping pending changes and an
    // unposted edit; the record number stays where it can.
    void refresh();
    // Reads again only the rows whose `keyColumn` holds one of `keys`, for a
    // caller that changed those rows and no others through this dataset's
    // connection: each found row takes the place the statement's order
    // `order` gives it (its last key no two rows share, such as ID), a row
    // the statement no longer gives goes, and the current record stays. The
    // statement must order by `order`. When it cannot show that the result
    // is what refresh() would read (rows not read yet, pending changes or an
    // edit, another connection committed since the rows were read, or the
    // rows held are not in that order) it runs refresh() instead and gives
    // false.
    // Rows written by the caller and read again here do not leave the
    // dataset stale.
    bool refreshRows(QStringView keyColumn, const std::vector<Value>& keys,
                     const std::vector<OrderKey>& order);
    // The rows were read, and since then this program wrote, through the
    // dataset's connection, a table the statement reads (an own change
    // applied by this dataset alone keeps it current).
    bool stale() const;
    // Reads a stale dataset again, unless an edit or a change is pending
    // (those are the user's and are not dropped); the current record stays
    // the one with the same ID where it can, and no scroll hook runs. True
    // when it read.
    bool refreshIfStale();
    // Tells the listeners, with Change::Stale, that the rows are stale: a
    // view that is shown reads them again, one out of sight when it is shown.
    void announceStale();
    void close();
    bool isOpen() const { return state_ != State::Inactive; }
    // Open with its rows read (an open deferred dataset not asked yet is not).
    bool rowsRead() const { return isOpen() && !deferred_; }
    State state() const { return state_; }
    // True while an edit() or append() is not yet posted or cancelled.
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }

    // The columns; a deferred open reads them without its rows.
    const std::vector<DatasetColumn>& columns() const {
        ensureColumns();
        return columns_;
    }
    // -1 when there is no such column (letter case does not matter).
    int columnIndex(QStringView name) const;

    int recordCount() const {
        ensureLoaded();
        return static_cast<int>(view_.size());
    }
    bool isEmpty() const {
        ensureLoaded();
        return view_.empty();
    }
    // 1-based position of the current record; 0 when there is none.
    int recNo() const {
        ensureLoaded();
        return pos_ + 1;
    }
    // Throws EDatabaseError unless 1 <= recNo <= recordCount().
    void setRecNo(int recNo);
    bool bof() const {
        ensureLoaded();
        return bof_;
    }
    bool eof() const {
        ensureLoaded();
        return eof_;
    }
    // Moves post an unposted edit first; a move to another record runs the
    // before-scroll hook, moves, then runs the after-scroll hook.
    void first();
    void last();
    void next();
    void prior();
    // Moves to the first visible row whose value matches as SQL's IS matches
    // (1 finds 1.0, NULL finds NULL). False, without moving, when none does.
    bool locate(int column, const Value& value);
    bool locate(QStringView column, const Value& value);

    // The current record's value; while editing, the value being edited.
    // NULL when there is no current record.
    Value value(int column) const;
    Value value(QStringView column) const;
    // Visible row `index`, counted from 0 (for grids).
    Row row(int index) const;
    // For a view that redraws only the rows that changed. reading() counts
    // the dataset's reads of all its rows and its closes. Within one reading
    // the tokens of two visible rows are equal only when both show the same
    // values as read or written; a row with a pending change gives 0, which
    // never stands for "unchanged".
    std::uint64_t reading() const { return reading_; }
    std::uintptr_t rowToken(int index) const;
    // The record visible row `index` shows, for a view that keeps its place
    // (a selection, an open cell editor) on a record while rows change. A
    // record keeps its number through edits, posts and applies, and through
    // refreshRows() when its key is read again; two records of one reading
    // never share one.
    std::uint32_t rowRecord(int index) const;
    // The number the record being appended gets when it is posted.
    std::uint32_t appendingRecord() const { return nextRecord_; }

    // The filter decides which rows are visible; `description` is only shown.
    void setFilter(Filter filter, QString description);
    void clearFilter();
    bool isFiltered() const { return static_cast<bool>(filter_); }
    const QString& filterDescription() const { return filterDescription_; }
    // Orders the visible rows by the keys, equal rows keeping their loaded
    // order; an empty list is the loaded order.
    void setSort(std::vector<SortKey> keys);
    const std::vector<SortKey>& sort() const { return sort_; }

    void edit();
    void append();
    void setValue(int column, const Value& value);
    void setValue(QStringView column, const Value& value);
    void post();
    void cancel();
    void deleteRecord();

    // Posts an unposted edit, then writes every pending change in one
    // transaction of `connection` (a part of the caller's, when one is open),
    // in the order the changes were made. Written rows are read back, so they hold what the
    // table stored: the new ID, column defaults, values in the column's type.
    // On any failure nothing is written, the error is passed on and the
    // changes stay pending: a row another user changed or deleted meanwhile
    // gives EDatabaseError, a constraint the engine's ESQLDatabaseError. When
    // the caller's transaction rolls back after a successful apply, the rows
    // shown are no longer those stored: the caller reads them again.
    void applyUpdates(Connection& connection);
    void cancelUpdates();

    // The dataset as it stands in memory: the rows as read, the pending
    // changes, the current record and an unposted edit. Kept by a caller
    // before its transaction applies the dataset (snapshot()), so that when
    // the transaction rolls back the dataset is put back as it was without
    // reading the file again (a failing disk may not let it).
    class Snapshot;
    Snapshot snapshot() const;
    // Puts back what snapshot() gave, also when the rows were read again or
    // the dataset closed since (a read that failed closes it). Nothing for a
    // snapshot of a dataset that was closed or not yet read.
    void restore(Snapshot& kept);
    // Rows with a pending change.
    int changeCount() const;

    // Runs inside applyUpdates' transaction after each row it inserted or
    // updated (by the row's rowid), before the row is read back: what the
    // hook writes into that row is what the dataset then holds.
    using RowWritten = std::function<void(Connection&, std::int64_t rowid, RowState)>;
    void setRowWritten(RowWritten hook) { rowWritten_ = std::move(hook); }
    void setBeforeScroll(ScrollHook hook) { beforeScroll_ = std::move(hook); }
    void setAfterScroll(ScrollHook hook) { afterScroll_ = std::move(hook); }

    // Views that follow the dataset (grids, bound controls) are told after
    // each operation that changed what they show, once per outermost
    // operation, also when it failed part way. A listener must not throw.
    // Returns an id for unlisten().
    int listen(Listener listener);
    void unlisten(int id);

private:
    friend class Row;
    friend class ChangeScope;
    static constexpr std::uint32_t kNone = UINT32_MAX;

    struct Slot {
        const std::byte* data = nullptr; // values as loaded; null until inserted
        std::uint32_t change = kNone;    // index into changes_
        std::uint32_t record = 0;        // see rowRecord()
    };
    struct PendingChange {
        std::uint32_t slot;
        RowState state;            // Unchanged: an edit that was undone
        std::vector<Value> values; // current values of a modified or inserted row
    };

    int columnCount() const { return static_cast<int>(columns_.size()); }
    int checkedColumn(int column) const;
    int checkedColumn(QStringView name) const;
    void requireOpen() const;
    void requireWritable() const;
    void requireEditing() const;

    Value slotValue(std::uint32_t slot, int column) const;
    Value slotOldValue(std::uint32_t slot, int column) const;
    RowState slotState(std::uint32_t slot) const;
    std::vector<Value> slotValues(std::uint32_t slot) const;
    std::uint32_t currentSlot() const;

    void load(int pos);
    void readRows(int pos);
    bool keyIsRowid(QStringView column) const;
    // A deferred open reads its rows now; what the caller sees is as if they
    // had been read at the open, so no listener is told.
    void ensureLoaded() const {
        if (deferred_)
            const_cast<Dataset*>(this)->loadDeferred();
    }
    void loadDeferred();
    // The columns of a deferred open, from its statement prepared but not
    // run: a grid's titles need no rows.
    void ensureColumns() const {
        if (deferred_ && columns_.empty())
            const_cast<Dataset*>(this)->readColumns();
    }
    void readColumns();
    void describe(const Statement& statement);
    void clearRows();
    void postPending();
    template <typename Target> void moveTo(Target target);
    void rebuildView(std::uint32_t keepSlot, int fallbackPos);
    void sortView();
    void dropChanges();
    void writeChanges(Connection& connection, std::vector<const std::byte*>& stored);
    [[noreturn]] void fail(const QString& what) const;

    QString name_;
    QString sql_;
    QString table_;
    Options options_;
    Params params_;
    Connection* connection_ = nullptr;

    State state_ = State::Inactive;
    bool deferred_ = false; // open, its rows not read yet
    // The connection's data version when the rows were read: another
    // connection committed since when it differs.
    std::int64_t readVersion_ = 0;
    // The connection's write counter when the rows were read, and the tables
    // the statement reads.
    std::uint64_t readWrites_ = 0;
    QStringList tablesRead_;
    std::vector<DatasetColumn> columns_;
    RowStore store_;
    std::uint64_t reading_ = 0; // see reading()
    std::vector<Slot> slots_;
    std::uint32_t nextRecord_ = 0; // the record number a new slot takes
    std::vector<PendingChange> changes_;
    std::vector<std::uint32_t> view_; // visible slots in shown order
    int pos_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    std::vector<Value> buffer_; // the record being edited or appended

    Filter filter_;
    QString filterDescription_;
    std::vector<SortKey> sort_;
    ScrollHook beforeScroll_;
    RowWritten rowWritten_;
    ScrollHook afterScroll_;

    // Listeners and the change collected while an operation runs.
    void noteChange(Change change);
    void tellListeners();
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 0;
    int changeDepth_ = 0;
    std::optional<Change> collected_;
};

class Dataset::Snapshot {
private:
    friend class Dataset;
    std::shared_ptr<const void> store; // keeps the rows the slots point to
    std::vector<DatasetColumn> columns;
    Connection* connection = nullptr;
    std::int64_t readVersion = 0;
    QStringList tablesRead;
    std::uint64_t reading = 0;
    std::vector<Slot> rows;
    std::vector<PendingChange> pending;
    std::vector<std::uint32_t> view;
    std::uint32_t nextRecord = 0;
    int pos = -1;
    bool bof = true;
    bool eof = true;
    State state = State::Inactive;
    std::vector<Value> buffer;
    std::uint64_t readWrites = 0;
};

// Collects the changes of one dataset operation and tells the listeners when
// the outermost operation ends.
class ChangeScope {
public:
    explicit ChangeScope(Dataset& dataset) : dataset_(dataset) { ++dataset_.changeDepth_; }
    ~ChangeScope();
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    Dataset& dataset_;
};
