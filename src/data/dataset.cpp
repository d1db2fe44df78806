/*
 * Keeps the result of one SQL statement in memory and lets a program move through it, filter, sort
 * and edit it. Reading packs rows into a store and gives each a slot; `view_` lists the slots
 * shown, and `pos_` is a place in that list. An edit works on `buffer_`, `post` turns it into an
 * entry of `changes_`, and reads take such an entry before the packed row. Changes of the view end
 * in `rebuildView`, which applies filter and order and finds the current row again. Notices are
 * collected while a ChangeScope is open, and listeners are told once, when the outermost one ends.
 */
#include "data/dataset.h"

#include "core/exceptions.h"
#include "data/connection.h"
#include "data/identifier.h"
#include "data/resultsize.h"

#include <sqlite3.h>

#include <algorithm>
#include <numeric>

// A Row carries no values, just its dataset and a slot number. It reads the dataset as it is at
// the time of the call, so it must not be used after the rows were read again.
Value Row::value(int column) const {
    return dataset_->slotValue(slot_, dataset_->checkedColumn(column));
}

Value Row::value(QStringView column) const {
    return dataset_->slotValue(slot_, dataset_->checkedColumn(column));
}

// The value as loaded, whatever has been posted since; null for a row that was added here and has
// no packed data yet.
Value Row::oldValue(int column) const {
    return dataset_->slotOldValue(slot_, dataset_->checkedColumn(column));
}

RowState Row::state() const {
    return dataset_->slotState(slot_);
}

// Nothing is read before an open. With an empty `table` the dataset can be read but not edited:
// requireWritable refuses it.
Dataset::Dataset(QString name, QString sql, QString table, Options options)
    : name_(std::move(name)), sql_(std::move(sql)), table_(std::move(table)), options_(options) {}

void Dataset::fail(const QString& what) const {
    throw EDatabaseError(name_ + QStringLiteral(": ") + what);
}

void Dataset::setSql(const QString& sql, Params params) {
    ChangeScope scope(*this);
    // Rows, columns and pending changes belong to the old statement and go with it. Filter and
    // order are kept, and the dataset stays closed until it is opened again.
    close();
    sql_ = sql;
    params_ = std::move(params);
}

// ---- opening and reading -------------------------------------------------

void Dataset::open(Connection& connection) {
    // The scope spans the close and the load, so listeners hear of one change and not of a closed
    // dataset in between.
    ChangeScope scope(*this);
    close();
    connection_ = &connection;
    load(0);
}

void Dataset::openDeferred(Connection& connection) {
    ChangeScope scope(*this);
    close();
    // Listeners are told here, before a row is read; loadDeferred gives no notice of its own,
    // since it may run in the middle of a plain read.
    noteChange(Change::Rows);
    connection_ = &connection;
    state_ = State::Browse;
    deferred_ = true;
}

void Dataset::loadDeferred() {
    // Cleared before the read, because the filter and the order look up columns while the view is
    // built and must find an ordinary open dataset.
    deferred_ = false;
    try {
        readRows(0);
    } catch (...) {
        // Undone by hand and not with close(), which would note a change and tell the listeners
        // from inside a read.
        clearRows();
        columns_.clear();
        state_ = State::Inactive;
        connection_ = nullptr;
        throw;
    }
}

void Dataset::refresh() {
    requireOpen();
    if (deferred_)
        return; // nothing read yet: the first read will be current
    ChangeScope scope(*this);
    // Keeps the position, not the record: after a row is added above, the same position shows its
    // neighbour. Pending changes and an edit under way are dropped by the read.
    load(pos_);
}

void Dataset::close() {
    ChangeScope scope(*this);
    // Closing a dataset that is already closed gives no notice.
    if (state_ != State::Inactive)
        noteChange(Change::Rows);
    clearRows();
    columns_.clear();
    buffer_.clear();
    state_ = State::Inactive;
    deferred_ = false;
    connection_ = nullptr;
}

void Dataset::clearRows() {
    // The store's memory may hold other rows at the same places next time.
    ++reading_;
    slots_.clear();
    changes_.clear();
    view_.clear();
    store_.clear();
    // No rows means no current row, and the dataset stands at its beginning and its end at once.
    pos_ = -1;
    bof_ = eof_ = true;
}

// Reads the rows and shows them at position `pos` (as far as it goes); a
// failure leaves the dataset closed.
void Dataset::load(int pos) {
    ChangeScope scope(*this);
    noteChange(Change::Rows);
    try {
        readRows(pos);
    } catch (...) {
        close();
        throw;
    }
}

// The rows of the statement, shown at position `pos`.
void Dataset::readRows(int pos) {
    clearRows();
    buffer_.clear();
    state_ = State::Browse;
    {
        Statement statement = connection_->prepare(sql_);
        for (const auto& [param, value] : params_)
            statement.bind(param, value);
        describe(statement);
        const int count = statement.columnCount();
        ResultSize size(options_.maxBytes);
        while (statement.step()) {
            size.add(statement.handle(), count);
            // A fresh slot has no pending change. The record counter is not set back by a new
            // reading, so a number used for an earlier row does not come to mean another one.
            slots_.push_back({store_.pack(statement.handle(), count), kNone, nextRecord_++});
        }
    }
    // These marks say how current the rows are: refreshRows compares the version before it merges
    // rows, and stale() asks the write log about these tables since this point.
    readVersion_ = connection_->dataVersion();
    tablesRead_ = connection_->tablesReadBy(sql_);
    readWrites_ = connection_->writes().now();
    // Slots of an earlier reading mean nothing now, so the place is kept by number alone.
    rebuildView(kNone, pos);
}

void Dataset::describe(const Statement& statement) {
    columns_.clear();
    const int count = statement.columnCount();
    for (int c = 0; c < count; ++c) {
        QString declared = statement.columnDeclaredType(c);
        // Worked out before `declared` is moved into the column on the next line.
        const FieldKind kind = fieldKindFromDeclaredType(declared);
        columns_.push_back({statement.columnName(c), std::move(declared), kind});
    }
}

// Prepares the statement without stepping it, so a dataset opened deferred can name its columns
// and still leave its rows unread.
void Dataset::readColumns() {
    try {
        describe(connection_->prepare(sql_));
    } catch (...) {
        // The rows' read, when they are asked for, tells what is wrong.
        columns_.clear();
        loadDeferred();
    }
}

// Rows not read yet cannot be stale: the first read will fetch them as they are then.
bool Dataset::stale() const {
    return rowsRead() && connection_ &&
           connection_->writes().writtenSince(tablesRead_, readWrites_);
}

// Tells whether the rows were read again. An edit under way or pending changes hold it back, since
// a new read would drop them.
bool Dataset::refreshIfStale() {
    if (!stale() || isEditing() || !changes_.empty())
        return false;
    ChangeScope scope(*this);
    const int key = columnIndex(u"ID");
    // Taken before the load, which clears the slots the value is read from.
    const Value current = key >= 0 && pos_ >= 0 ? slotValue(currentSlot(), key) : Value();
    load(pos_);
    if (current.isNull())
        return true;
    for (std::size_t i = 0; i < view_.size(); ++i) {
        if (Value::compare(slotValue(view_[i], key), current) == 0) {
            // The record may have moved: ID 57 at position 4 stands at 5 once a row is added above
            // it. If it is gone, the position the load chose stays.
            pos_ = static_cast<int>(i);
            break;
        }
    }
    return true;
}

// Gives the notice and reads nothing; a listener decides whether to call refreshIfStale. Inside an
// open ChangeScope it stays silent.
void Dataset::announceStale() {
    if (changeDepth_ > 0 || !stale())
        return;
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
        try {
            listener(Change::Stale);
        } catch (...) {
            // Listeners report their own failures.
        }
    }
}

namespace {

// The engine's ORDER BY comparison of two values: NULL, numbers, text by its
// UTF-8 bytes (folding ASCII letters for NOCASE), bytes.
int orderCompare(const Value& a, const Value& b, bool noCase) {
    if (a.type() != Value::Type::Text || b.type() != Value::Type::Text)
        return Value::compare(a, b);
    // UTF-8 bytes sort by code point, while QString compares UTF-16 units. U+FF01 comes before
    // U+1F600 here, but in UTF-16 the latter starts with D83D and would come first.
    QByteArray x = a.text().toUtf8();
    QByteArray y = b.text().toUtf8();
    if (noCase) {
        for (QByteArray* bytes : {&x, &y}) {
            for (char& c : *bytes) {
                // Only ASCII letters are folded, as NOCASE does: "B" (66) becomes 98 and sorts
                // after "a" (97), while "É" and "é" stay different.
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            }
        }
    }
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

// Reads just the rows with these keys again and merges them into the rows held. True means they
// were merged; false means the whole statement was read again, or nothing has been read yet.
bool Dataset::refreshRows(QStringView keyColumn, const std::vector<Value>& keys,
                          const std::vector<OrderKey>& order) {
    requireOpen();
    if (deferred_)
        return false; // the first read will be current
    const int key = columnIndex(keyColumn);
    std::vector<int> orderColumns;
    for (const OrderKey& k : order)
        orderColumns.push_back(columnIndex(k.column));
    // Merging needs the key column and the columns of the order among the result's columns, and at
    // least one column to order by.
    const bool known =
        key >= 0 && !orderColumns.empty() &&
        std::find(orderColumns.begin(), orderColumns.end(), -1) == orderColumns.end();
    // Rows can be kept only while they are known to be as read: no edit, no pending changes, and
    // the same data version as at the last read.
    if (!known || isEditing() || !changes_.empty() || connection_->dataVersion() != readVersion_) {
        refresh();
        return false;
    }
    const int width = columnCount();
    // A row with its record number (see rowRecord).
    struct Kept {
        const std::byte* data;
        std::uint32_t record;
    };
    // The first key that differs decides, ascending. Rows equal in all keys are not less either
    // way.
    const auto less = [&](const Kept& a, const Kept& b) {
        for (std::size_t k = 0; k < order.size(); ++k) {
            const int c =
                orderCompare(RowStore::value(a.data, width, orderColumns[k]),
                             RowStore::value(b.data, width, orderColumns[k]), order[k].noCase);
            if (c != 0)
                return c < 0;
        }
        return false;
    };
    const auto isKey = [&](const std::byte* row) {
        const Value v = RowStore::value(row, width, key);
        return std::any_of(keys.begin(), keys.end(),
                           [&](const Value& k) { return Value::compare(v, k) == 0; });
    };

    // The rows that stay, in their order; they must already stand in the
    // statement's order.
    const Value current = pos_ >= 0 ? slotValue(currentSlot(), key) : Value();
    std::vector<Kept> rows;
    rows.reserve(slots_.size() + keys.size());
    // A row read again is the record its key named before.
    std::vector<std::pair<Value, std::uint32_t>> rereadRecords;
    // Splits the rows into those that stay and those to be read again. A key whose row was deleted
    // finds nothing below, and so its row drops out.
    for (const Slot& s : slots_) {
        if (!isKey(s.data))
            rows.push_back({s.data, s.record});
        else
            rereadRecords.emplace_back(RowStore::value(s.data, width, key), s.record);
    }
    // Neighbours must be strictly ascending. With keys 3, 5, 5 the last pair is a tie, whose order
    // the keys cannot tell, so the whole statement is read instead.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (!less(rows[i - 1], rows[i])) {
            refresh();
            return false;
        }
    }

    ChangeScope scope(*this);
    noteChange(Change::Rows);
    {
        // The statement becomes a subquery, so its own joins, conditions and parameters still
        // apply: a row that no longer meets them is not returned.
        Statement statement = connection_->prepare(
            QStringLiteral("SELECT * FROM (") + sql_ + QStringLiteral(") WHERE ") +
            quotedIdentifier(columns_[static_cast<std::size_t>(key)].name) +
            QStringLiteral(" = :refreshedkey"));
        for (const auto& [param, value] : params_)
            statement.bind(param, value);
        // Packed rows are read back by `width`, so rows of another width cannot stand among them.
        if (statement.columnCount() != width)
            fail(QStringLiteral("the re-read rows have other columns"));
        std::vector<Value> done;
        for (const Value& k : keys) {
            // A key named twice is read once: its row would stand twice.
            if (std::any_of(done.begin(), done.end(),
                            [&](const Value& d) { return Value::compare(d, k) == 0; }))
                continue;
            done.push_back(k);
            // SQLite takes a new binding only after a reset, and the reset leaves the parameters
            // bound above in place.
            statement.reset();
            statement.bind(QStringLiteral(":refreshedkey"), k);
            while (statement.step()) {
                // Packed into the same store the kept rows point into, so that store must not move
                // its rows while it grows.
                const Kept row{store_.pack(statement.handle(), width), 0};
                const auto was =
                    std::find_if(rereadRecords.begin(), rereadRecords.end(), [&](const auto& r) {
                        return Value::compare(r.first, RowStore::value(row.data, width, key)) == 0;
                    });
                Kept placed = row;
                if (was != rereadRecords.end()) {
                    placed.record = was->second;
                    // Each old number is given out once: if a key returns two rows where one
                    // stood, the second gets a new number.
                    rereadRecords.erase(was);
                } else {
                    placed.record = nextRecord_++;
                }
                // Put behind the rows that do not sort after it: among 10, 20 and 30 a new 20
                // lands between 20 and 30. `rows` stays sorted for the next search.
                rows.insert(std::upper_bound(rows.begin(), rows.end(), placed, less), placed);
            }
        }
    }
    // Replaced only after the keys have been read, so a failure above leaves the old rows in
    // place. The store is not cleared, which is why `reading_` stays the same.
    slots_.clear();
    std::uint32_t keep = kNone;
    for (const Kept& row : rows) {
        if (keep == kNone && !current.isNull() &&
            Value::compare(RowStore::value(row.data, width, key), current) == 0)
            keep = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({row.data, kNone, row.record});
    }
    // When the rows just read are the only rows written since the last read
    // (by their rowids in the write log), the dataset holds what its tables
    // hold and is not stale.
    if (keyIsRowid(keyColumn)) {
        std::vector<std::int64_t> rowids;
        rowids.reserve(keys.size());
        for (const Value& k : keys) {
            // A key of another type names no rowid and is left out.
            if (k.type() == Value::Type::Integer)
                rowids.push_back(k.toInt64(0));
        }
        // If other rows were written too, the old mark stays, and stale() still sees those writes.
        if (connection_->writes().onlyRowsWrittenSince(tablesRead_, readWrites_, table_, rowids))
            readWrites_ = connection_->writes().now();
    }
    rebuildView(keep, pos_);
    return true;
}

// Whether `column` is the rowid of the table the dataset writes. Only an
// INTEGER PRIMARY KEY can be AUTOINCREMENT, and that column is the rowid;
// any other key is not taken for one.
bool Dataset::keyIsRowid(QStringView column) const {
    if (table_.isEmpty())
        return false;
    const char* type = nullptr;
    int primaryKey = 0, autoIncrement = 0;
    // Named variables, because SQLite gets pointers into these bytes, which must live through the
    // call.
    const QByteArray table = table_.toUtf8(), name = column.toUtf8();
    // An unknown column, or a view in place of a table, is an error here and counts as no rowid.
    // The dataset then merely stays stale and may be read once more.
    if (sqlite3_table_column_metadata(connection_->handle(), "main", table.constData(),
                                      name.constData(), &type, nullptr, nullptr, &primaryKey,
                                      &autoIncrement) != SQLITE_OK)
        return false;
    return primaryKey && autoIncrement && type && qstricmp(type, "INTEGER") == 0;
}

// Gives -1 for an unknown name. If two columns share a name, the leftmost is found.
int Dataset::columnIndex(QStringView name) const {
    ensureColumns();
    // Names that differ in length never match, whatever their case: a grid
    // cell or a filtered row asks by name, so most columns are passed over
    // without comparing their letters.
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const QString& column = columns_[c].name;
        if (column.size() == name.size() &&
            (name == column || name.compare(column, Qt::CaseInsensitive) == 0))
            return static_cast<int>(c);
    }
    return -1;
}

int Dataset::checkedColumn(int column) const {
    if (column < 0 || column >= columnCount())
        fail(QStringLiteral("column %1 out of range").arg(column));
    return column;
}

int Dataset::checkedColumn(QStringView name) const {
    const int c = columnIndex(name);
    if (c < 0)
        fail(QStringLiteral("field not found: \"%1\"").arg(name));
    return c;
}

void Dataset::requireOpen() const {
    // A deferred dataset passes, since its state is already Browse.
    if (state_ == State::Inactive)
        fail(QStringLiteral("dataset is closed"));
}

void Dataset::requireWritable() const {
    requireOpen();
    if (table_.isEmpty())
        fail(QStringLiteral("dataset is read-only"));
}

void Dataset::requireEditing() const {
    if (!isEditing())
        fail(QStringLiteral("dataset is not in edit or insert mode"));
}

Value Dataset::slotValue(std::uint32_t slot, int column) const {
    const Slot& s = slots_[slot];
    if (s.change != kNone) {
        const PendingChange& change = changes_[s.change];
        // A row marked as deleted has no values in its change and still answers with those loaded.
        if (change.state == RowState::Modified || change.state == RowState::Inserted)
            return change.values[static_cast<std::size_t>(column)];
    }
    return s.data ? RowStore::value(s.data, columnCount(), column) : Value();
}

Value Dataset::slotOldValue(std::uint32_t slot, int column) const {
    const Slot& s = slots_[slot];
    return s.data ? RowStore::value(s.data, columnCount(), column) : Value();
}

RowState Dataset::slotState(std::uint32_t slot) const {
    const Slot& s = slots_[slot];
    return s.change == kNone ? RowState::Unchanged : changes_[s.change].state;
}

std::vector<Value> Dataset::slotValues(std::uint32_t slot) const {
    const Slot& s = slots_[slot];
    if (s.change != kNone) {
        const PendingChange& change = changes_[s.change];
        if (change.state == RowState::Modified || change.state == RowState::Inserted)
            return change.values;
    }
    return RowStore::values(s.data, columnCount());
}

// Needs a current row: callers check `pos_` or isEmpty first.
std::uint32_t Dataset::currentSlot() const {
    return view_[static_cast<std::size_t>(pos_)];
}

Value Dataset::value(int column) const {
    ensureLoaded();
    requireOpen();
    checkedColumn(column);
    // Comes before the check of `pos_`, because a new row can be filled in while no row is shown.
    if (isEditing())
        return buffer_[static_cast<std::size_t>(column)];
    if (pos_ < 0)
        return {};
    return slotValue(currentSlot(), column);
}

Value Dataset::value(QStringView column) const {
    ensureLoaded();
    return value(checkedColumn(column));
}

Row Dataset::row(int index) const {
    ensureLoaded();
    requireOpen();
    if (index < 0 || index >= recordCount())
        fail(QStringLiteral("row %1 out of range").arg(index));
    // `index` counts the rows shown; the Row gets the slot behind it.
    return Row(*this, view_[static_cast<std::size_t>(index)]);
}

std::uintptr_t Dataset::rowToken(int index) const {
    const Slot& s = slots_[view_[static_cast<std::size_t>(index)]];
    // The address stands for the content of an unchanged row. A row with a pending change gives 0,
    // as its values can change while the address does not.
    return s.change == kNone ? reinterpret_cast<std::uintptr_t>(s.data) : 0;
}

// Unlike the token, this number survives refreshRows, where a row read again gets a new address.
std::uint32_t Dataset::rowRecord(int index) const {
    return slots_[view_[static_cast<std::size_t>(index)]].record;
}

// ---- visible rows ----------------------------------------------------------

void Dataset::rebuildView(std::uint32_t keepSlot, int fallbackPos) {
    // Built aside and swapped in, so a filter that throws leaves the old view whole.
    std::vector<std::uint32_t> view;
    view.reserve(slots_.size());
    for (std::uint32_t s = 0; s < slots_.size(); ++s) {
        if (slotState(s) == RowState::Deleted)
            continue;
        // The filter reads through a Row and so judges posted values, not those loaded.
        if (filter_ && !filter_(Row(*this, s)))
            continue;
        view.push_back(s);
    }
    view_.swap(view);
    if (!sort_.empty())
        sortView();

    pos_ = -1;
    if (keepSlot != kNone) {
        const auto it = std::find(view_.begin(), view_.end(), keepSlot);
        if (it != view_.end())
            pos_ = static_cast<int>(it - view_.begin());
    }
    // Used when the slot is not shown any more: position 7 of 5 rows becomes 4, and -1 becomes 0.
    if (pos_ < 0 && !view_.empty())
        pos_ = std::clamp(fallbackPos, 0, recordCount() - 1);
    bof_ = eof_ = view_.empty();
}

void Dataset::sortView() {
    // Values are read once per key, not once per comparison.
    std::vector<std::vector<Value>> keys;
    keys.reserve(sort_.size());
    for (const SortKey& key : sort_) {
        const int column = checkedColumn(key.column);
        std::vector<Value> values;
        values.reserve(view_.size());
        for (std::uint32_t s : view_)
            values.push_back(slotValue(s, column));
        keys.push_back(std::move(values));
    }
    // These are places in the view, not slots: the view {4, 7, 9} with the order {2, 0, 1} becomes
    // {9, 4, 7}.
    std::vector<std::uint32_t> order(view_.size());
    std::iota(order.begin(), order.end(), 0u);
    // Stable, so rows with equal keys keep the order of the statement, in which the view was just
    // built.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (std::size_t k = 0; k < sort_.size(); ++k) {
            const int c = Value::compare(keys[k][a], keys[k][b]);
            // Descending turns the comparison and not the finished list, which would reverse equal
            // rows too.
            if (c != 0)
                return sort_[k].descending ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<std::uint32_t> sorted;
    sorted.reserve(order.size());
    for (std::uint32_t i : order)
        sorted.push_back(view_[i]);
    view_.swap(sorted);
}

void Dataset::setFilter(Filter filter, QString description) {
    if (deferred_) {
        // The first read shows the rows through it.
        filter_ = std::move(filter);
        filterDescription_ = std::move(description);
        return;
    }
    ChangeScope scope(*this);
    // Posted while the old filter still holds; if the post fails, that filter stays.
    if (isOpen())
        postPending();
    filter_ = std::move(filter);
    filterDescription_ = std::move(description);
    if (isOpen()) {
        noteChange(Change::Rows);
        // Stays on the current record if the new filter lets it through, else goes to the first
        // row.
        rebuildView(pos_ >= 0 ? currentSlot() : kNone, 0);
    }
}

void Dataset::clearFilter() {
    setFilter({}, {});
}

void Dataset::setSort(std::vector<SortKey> keys) {
    ensureLoaded();
    ChangeScope scope(*this);
    if (isOpen()) {
        postPending();
        // Checked before the old order is replaced, so an unknown column leaves it as it was. On a
        // closed dataset the check waits until the rows are sorted.
        for (const SortKey& key : keys)
            checkedColumn(key.column);
    }
    sort_ = std::move(keys);
    if (isOpen()) {
        noteChange(Change::Rows);
        rebuildView(pos_ >= 0 ? currentSlot() : kNone, 0);
    }
}

// ---- moving ----------------------------------------------------------------

// `target` gives the position to move to, or -1 for none. It is asked again
// after the before-scroll hook, which may change the rows (a page's guard
// cancels pending updates there).
template <typename Target> void Dataset::moveTo(Target target) {
    requireOpen();
    ChangeScope scope(*this);
    // Posting can move or hide rows, so the target is asked only afterwards. The edit stays posted
    // even if no move follows.
    postPending();
    int to = target();
    if (to < 0 || to == pos_)
        return;
    if (beforeScroll_)
        beforeScroll_(*this);
    to = target();
    // Checked against the rows as they are after the hook, which may have removed some.
    if (to >= 0 && to < recordCount() && to != pos_) {
        pos_ = to;
        noteChange(Change::Current);
    }
    // Runs even when the second answer led to no move, so the two hooks stay paired.
    if (afterScroll_)
        afterScroll_(*this);
}

void Dataset::first() {
    ensureLoaded();
    moveTo([this] { return isEmpty() ? -1 : 0; });
    // Set after the move, because a post inside it may rebuild the view and reset both flags.
    bof_ = true;
    eof_ = isEmpty();
}

void Dataset::last() {
    ensureLoaded();
    moveTo([this] { return recordCount() - 1; });
    eof_ = true;
    bof_ = isEmpty();
}

void Dataset::next() {
    ensureLoaded();
    bool atEnd = false;
    moveTo([&] {
        // The end is reached by a step beyond the last row: with 3 rows, next() from position 2
        // stays there and sets `eof_`, while arriving at position 2 does not.
        atEnd = pos_ + 1 >= recordCount();
        return atEnd ? -1 : pos_ + 1;
    });
    bof_ = isEmpty();
    eof_ = atEnd;
}

void Dataset::prior() {
    ensureLoaded();
    bool atStart = false;
    moveTo([&] {
        // An empty dataset, whose `pos_` is -1, counts as being at the start too.
        atStart = pos_ <= 0;
        return atStart ? -1 : pos_ - 1;
    });
    bof_ = atStart;
    eof_ = isEmpty();
}

void Dataset::setRecNo(int recNo) {
    ensureLoaded();
    requireOpen();
    ChangeScope scope(*this);
    // Comes before the range check, since a post can change the number of rows shown. Record
    // numbers start at 1, positions at 0.
    postPending();
    if (recNo < 1 || recNo > recordCount())
        fail(QStringLiteral("record number %1 out of range 1 to %2").arg(recNo).arg(recordCount()));
    moveTo([&] { return recNo - 1; });
    bof_ = eof_ = false;
}

bool Dataset::locate(int column, const Value& value) {
    ensureLoaded();
    checkedColumn(column);
    int found = -1;
    // The search runs inside the target, so it sees the rows after the post and again after the
    // hook. It finds the first match among the rows shown; without one the position stays.
    moveTo([&] {
        found = -1;
        for (int i = 0; i < recordCount() && found < 0; ++i) {
            if (Value::compare(slotValue(view_[static_cast<std::size_t>(i)], column), value) == 0)
                found = i;
        }
        return found;
    });
    if (found >= 0)
        bof_ = eof_ = false;
    return found >= 0;
}

bool Dataset::locate(QStringView column, const Value& value) {
    ensureLoaded();
    return locate(checkedColumn(column), value);
}

// ---- editing ---------------------------------------------------------------

void Dataset::postPending() {
    if (isEditing())
        post();
}

void Dataset::edit() {
    ensureLoaded();
    requireWritable();
    if (isEditing())
        return;
    if (isEmpty())
        fail(QStringLiteral("cannot edit an empty dataset"));
    // The edit works on a copy, with earlier posted values in it; the row itself stays untouched
    // until post().
    buffer_ = slotValues(currentSlot());
    state_ = State::Edit;
}

void Dataset::append() {
    ensureLoaded();
    requireWritable();
    ChangeScope scope(*this);
    postPending();
    noteChange(Change::Rows);
    // The new row lives in the buffer alone and has no slot yet. `pos_` stays on the row before,
    // so a cancel returns there.
    buffer_.assign(columns_.size(), Value());
    state_ = State::Insert;
}

void Dataset::setValue(int column, const Value& value) {
    ensureLoaded();
    requireEditing();
    buffer_[static_cast<std::size_t>(checkedColumn(column))] = value;
}

void Dataset::setValue(QStringView column, const Value& value) {
    ensureLoaded();
    setValue(checkedColumn(column), value);
}

void Dataset::cancel() {
    ensureLoaded();
    if (!isEditing())
        return;
    ChangeScope scope(*this);
    // A cancelled insert changes which rows a listener shows, a cancelled edit just the current
    // one. Changes posted earlier remain.
    noteChange(state_ == State::Insert ? Change::Rows : Change::Current);
    buffer_.clear();
    state_ = State::Browse;
}

void Dataset::post() {
    ensureLoaded();
    if (!isEditing())
        return;
    ChangeScope scope(*this);
    noteChange(Change::Rows);
    std::uint32_t slot = kNone;
    if (state_ == State::Insert) {
        slot = static_cast<std::uint32_t>(slots_.size());
        // No packed data marks a row the database does not hold; dropChanges and changeCount go by
        // that.
        slots_.push_back({nullptr, static_cast<std::uint32_t>(changes_.size()), nextRecord_++});
        changes_.push_back({slot, RowState::Inserted, std::move(buffer_)});
    } else {
        slot = currentSlot();
        Slot& s = slots_[slot];
        PendingChange* change = s.change == kNone ? nullptr : &changes_[s.change];
        // A new row edited again is still an insert, now with the later values.
        if (change && change->state == RowState::Inserted) {
            change->values = std::move(buffer_);
        } else if (RowStore::values(s.data, columnCount()) == buffer_) {
            // Edited back to the values as loaded: nothing left to write.
            if (change) {
                // The entry stays in the list as Unchanged, because slots refer to their changes
                // by index and removing it would shift the others.
                change->state = RowState::Unchanged;
                change->values.clear();
                s.change = kNone;
            }
        } else if (change) {
            change->values = std::move(buffer_);
        } else {
            s.change = static_cast<std::uint32_t>(changes_.size());
            changes_.push_back({slot, RowState::Modified, std::move(buffer_)});
        }
    }
    buffer_.clear();
    const bool inserted = state_ == State::Insert;
    state_ = State::Browse;
    if (!filter_ && sort_.empty()) {
        // Without a filter or an order the view is the slots in loaded order:
        // an edited row stays where it is and a new row comes last.
        if (inserted) {
            view_.push_back(slot);
            pos_ = recordCount() - 1;
            bof_ = eof_ = false;
        }
    } else {
        // The posted row may sort elsewhere or fail the filter; then the position is kept by
        // number.
        rebuildView(slot, pos_);
    }
    // By now the change is recorded and the state is Browse, so applying finds a finished edit.
    if (options_.autoApply)
        applyUpdates(*connection_);
}

void Dataset::deleteRecord() {
    ensureLoaded();
    requireWritable();
    ChangeScope scope(*this);
    noteChange(Change::Rows);
    if (state_ == State::Insert) {
        // A row still in the buffer has no slot to delete, so dropping the buffer is enough.
        cancel();
        return;
    }
    if (isEmpty())
        fail(QStringLiteral("cannot delete from an empty dataset"));
    cancel();
    const std::uint32_t slot = currentSlot();
    Slot& s = slots_[slot];
    if (s.change == kNone) {
        s.change = static_cast<std::uint32_t>(changes_.size());
        changes_.push_back({slot, RowState::Deleted, {}});
    } else {
        // A row never inserted simply goes (it has no values as loaded).
        PendingChange& change = changes_[s.change];
        change.state = RowState::Deleted;
        change.values.clear();
    }
    // The next row moves up: deleting position 2 of 5 leaves the former row 3 current, and
    // deleting the last one goes to the new last.
    rebuildView(kNone, pos_);
    if (options_.autoApply)
        applyUpdates(*connection_);
}

int Dataset::changeCount() const {
    ensureLoaded();
    int count = 0;
    for (const PendingChange& change : changes_) {
        if (change.state == RowState::Unchanged)
            continue;
        // Added and deleted again before it was written: the database has nothing to learn of it.
        if (change.state == RowState::Deleted && !slots_[change.slot].data)
            continue;
        ++count;
    }
    return count;
}

// Filter and order are not part of it. Restoring brings back the rows as they were shown, and
// those two apply again when the view is next rebuilt.
Dataset::Snapshot Dataset::snapshot() const {
    ensureLoaded();
    Snapshot kept;
    if (state_ == State::Inactive)
        return kept;
    kept.store = const_cast<RowStore&>(store_).share();
    kept.columns = columns_;
    kept.connection = connection_;
    kept.readVersion = readVersion_;
    kept.tablesRead = tablesRead_;
    // Lets restore() tell whether the store still holds these rows at their places.
    kept.reading = reading_;
    kept.rows = slots_;
    kept.pending = changes_;
    kept.view = view_;
    kept.nextRecord = nextRecord_;
    kept.pos = pos_;
    kept.bof = bof_;
    kept.eof = eof_;
    kept.state = state_;
    kept.buffer = buffer_;
    kept.readWrites = readWrites_;
    return kept;
}

// Empties the snapshot by moving its parts out and marks it Inactive, so a second restore of it
// does nothing.
void Dataset::restore(Snapshot& kept) {
    if (kept.state == State::Inactive)
        return;
    ChangeScope scope(*this);
    noteChange(Change::Rows);
    if (kept.reading != reading_) {
        // Read again since: the kept rows come back with a reading of their
        // own.
        store_.adopt(kept.store);
        ++reading_;
    }
    columns_ = std::move(kept.columns);
    connection_ = kept.connection;
    deferred_ = false;
    readVersion_ = kept.readVersion;
    tablesRead_ = std::move(kept.tablesRead);
    slots_ = std::move(kept.rows);
    changes_ = std::move(kept.pending);
    view_ = std::move(kept.view);
    // Numbers given out since the snapshot are not used again: kept 40 and now 55 gives 55.
    nextRecord_ = std::max(nextRecord_, kept.nextRecord);
    pos_ = kept.pos;
    bof_ = kept.bof;
    eof_ = kept.eof;
    state_ = kept.state;
    buffer_ = std::move(kept.buffer);
    readWrites_ = kept.readWrites;
    kept.state = State::Inactive;
}

void Dataset::cancelUpdates() {
    ensureLoaded();
    if (!isOpen())
        return;
    ChangeScope scope(*this);
    noteChange(Change::Rows);
    cancel();
    // The links go before the list, or slots would point at entries that no longer exist. Deleted
    // rows show again, and added ones are removed by dropChanges.
    for (PendingChange& change : changes_)
        slots_[change.slot].change = kNone;
    changes_.clear();
    dropChanges();
}

// Removes the slots of rows that never reached the database, after their
// changes are resolved, and shows the rest, keeping the current record.
void Dataset::dropChanges() {
    std::uint32_t keep = pos_ >= 0 ? currentSlot() : kNone;
    std::uint32_t kept = 0;
    std::uint32_t newKeep = kNone;
    for (std::uint32_t s = 0; s < slots_.size(); ++s) {
        if (!slots_[s].data)
            continue;
        // Rows close up in place, so the current slot gets a new number: of a loaded, an added and
        // a loaded row, slot 2 becomes slot 1. Changes still naming slots would then point wrong,
        // hence they must be resolved first.
        if (s == keep)
            newKeep = kept;
        slots_[kept++] = slots_[s];
    }
    slots_.resize(kept);
    rebuildView(newKeep, pos_);
}

// ---- listeners -------------------------------------------------------------

int Dataset::listen(Listener listener) {
    // Counted up and not reused, so an old id cannot remove a later listener.
    const int id = ++nextListener_;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Dataset::unlisten(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// Rows says more than Current: it wins.
void Dataset::noteChange(Change change) {
    if (!collected_ || change == Change::Rows)
        collected_ = change;
}

void Dataset::tellListeners() {
    if (!collected_)
        return;
    const Change change = *collected_;
    // Cleared before the listeners run: one that changes the dataset starts a notice of its own,
    // and this one is not told twice.
    collected_.reset();
    // A listener may stop listening while it is told.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
        try {
            listener(change);
        } catch (...) {
            // Listeners report their own failures; the dataset stays as it is.
        }
    }
}

// Also runs while an exception passes through, so listeners hear of what changed before the
// failure. tellListeners keeps their exceptions in, as one leaving a destructor would end the
// program.
ChangeScope::~ChangeScope() {
    if (--dataset_.changeDepth_ == 0)
        dataset_.tellListeners();
}
