/*
 * Books fill-ups that come from the operator's own stock. A stock row is turned into a text for
 * the user to choose, and later only the ID at the front of that text is used to find the row
 * again. Booking opens a transaction, reads the stock row afresh, inserts or updates the fill-up,
 * and then passes the fill-up's ID to the stock ledger, which takes the quantity. The commit comes
 * last, so a failure at any step leaves neither a fill-up without its stock movement nor the
 * reverse.
 */
#include "fuel/fuelstock.h"

#include "base/stockledger.h"
#include "core/exceptions.h"
#include "core/numberformat.h"
#include "core/refusal.h"
#include "data/connection.h"
#include "data/identifier.h"
#include "data/transaction.h"

#include <QStringList>

namespace {

// readItem() reads these columns by position, so a change in their order has to be made there too.
const QString kItemColumns =
    QStringLiteral("SELECT ID, PARTNUMBER, NAME, INSTOCK, UNITPRICE FROM PARTINVENTORY");

FuelStockItem readItem(const Statement& st) {
    FuelStockItem item;
    item.id = st.value(0).toInt64(0);
    item.partNumber = st.value(1).toString();
    item.name = st.value(2).toString();
    item.inStock = st.value(3).toDouble(0);
    // A NULL price leaves unitPrice empty, which keeps "no price" distinct from a price of 0.
    if (!st.value(4).isNull())
        item.unitPrice = st.value(4).toDouble(0);
    return item;
}

// The value of a fill-up column; NULL when the column is not given.
Value column(const FillUpValues& fillUp, QStringView name) {
    // The first match wins, and case does not matter.
    for (const auto& [field, value] : fillUp.columns) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// The fill-up's columns as they are stored: without ID, booked.
std::vector<std::pair<QString, Value>> storedColumns(const FillUpValues& fillUp) {
    std::vector<std::pair<QString, Value>> columns;
    // Remembers whether STOCKOK was among the columns, so that it is stored exactly once if given
    // once or not at all. For example, ID, QUANTITY and STOCKOK = false become QUANTITY and
    // STOCKOK = true.
    bool booked = false;
    for (const auto& [field, value] : fillUp.columns) {
        if (field.compare(u"ID", Qt::CaseInsensitive) == 0)
            continue;
        if (field.compare(u"STOCKOK", Qt::CaseInsensitive) == 0) {
            columns.emplace_back(field, Value(true));
            booked = true;
        } else {
            columns.emplace_back(field, value);
        }
    }
    if (!booked)
        columns.emplace_back(QStringLiteral("STOCKOK"), Value(true));
    return columns;
}

// Inserts the listed columns that are not NULL (NULL ones take the table's
// defaults); gives the new row's ID.
std::int64_t insertRow(Connection& db, const QString& table,
                       const std::vector<std::pair<QString, Value>>& columns) {
    QStringList names;
    // The pointers refer into the caller's columns, which outlive this call, so no value is
    // copied. Names and values are skipped together and stay in step.
    std::vector<const Value*> values;
    for (const auto& [field, value] : columns) {
        if (value.isNull())
            continue;
        names << quotedIdentifier(field);
        values.push_back(&value);
    }
    // Three names give the placeholders "?,?,?". The list is not empty for a fill-up, because
    // storedColumns() always supplies STOCKOK.
    Statement st = db.prepare(
        QStringLiteral("INSERT INTO ") + quotedIdentifier(table) + QStringLiteral(" (") +
        names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
        QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'));
    // SQL parameters count from 1, the vector from 0.
    for (std::size_t i = 0; i < values.size(); ++i)
        st.bind(static_cast<int>(i) + 1, *values[i]);
    st.step();
    return db.lastInsertRowId();
}

// The row is found by its ID and every loaded value but bytes, so a fill-up
// another user changed or deleted since it was read is not overwritten.
void updateFillUp(Connection& db, std::int64_t id,
                  const std::vector<std::pair<QString, Value>>& columns,
                  const std::vector<std::pair<QString, Value>>& loaded) {
    // Unlike insertRow(), NULL values are written too; otherwise a field the user cleared would
    // keep its old content.
    QStringList assignments;
    for (const auto& entry : columns)
        assignments << quotedIdentifier(entry.first) + QStringLiteral("=?");
    QStringList conditions{QStringLiteral("ID=?")};
    std::vector<const Value*> located;
    for (const auto& [field, value] : loaded) {
        if (value.type() == Value::Type::Blob ||
            field.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            continue;
        // IS treats two NULLs as equal. With "=" a column loaded as NULL would never match, and
        // the row would seem to have been changed.
        conditions << quotedIdentifier(field) + QStringLiteral(" IS ?");
        located.push_back(&value);
    }
    Statement st =
        db.prepare(QStringLiteral("UPDATE FUEL SET ") + assignments.join(QLatin1Char(',')) +
                   QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")));
    // Binding follows the order of the question marks in the statement: assignments first, then
    // the ID, then the loaded values.
    int param = 1;
    for (const auto& entry : columns)
        st.bind(param++, entry.second);
    st.bind(param++, Value(id));
    for (const Value* value : located)
        st.bind(param++, *value);
    st.step();
    // No changed row means that the ID is gone or one of the compared values differs. The
    // exception leaves the booking before its commit.
    if (db.changes() != 1)
        throw ERecordChanged(QStringLiteral("FUEL"));
}

} // namespace

QString stockText(const FuelStockItem& item, const FormatSettings& fs) {
    return Value(item.id).toString() + QLatin1Char('-') + item.partNumber + QLatin1Char('-') +
           FloatToStr(item.inStock, fs) + QLatin1Char('-') + item.name;
}

std::optional<std::int64_t> stockIdOf(const QString& stockText) {
    // In "17-DSL01-850-Diesel" the first dash is at index 2, so "17" is converted. A text without
    // a dash is converted whole; an empty text or one starting with a dash fails the conversion
    // and gives nullopt.
    const qsizetype dash = stockText.indexOf(QLatin1Char('-'));
    bool ok = false;
    const qlonglong id = stockText.left(dash < 0 ? stockText.size() : dash).toLongLong(&ok);
    if (!ok || id <= 0)
        return std::nullopt;
    return static_cast<std::int64_t>(id);
}

std::vector<FuelStockItem> fuelStockItems(Connection& db) {
    Statement st =
        db.prepare(kItemColumns + QStringLiteral(" WHERE FUEL <> 0 AND INSTOCK > 0 ORDER BY ID"));
    std::vector<FuelStockItem> items;
    while (st.step())
        items.push_back(readItem(st));
    return items;
}

std::optional<FuelStockItem> fuelStockItem(Connection& db, std::int64_t id) {
    Statement st = db.prepare(kItemColumns + QStringLiteral(" WHERE ID = ?"));
    st.bind(1, Value(id));
    if (!st.step())
        return std::nullopt;
    return readItem(st);
}

bool fuelStockHolds(Connection& db, const QString& stockText, double quantity) {
    const std::optional<std::int64_t> id = stockIdOf(stockText);
    if (!id)
        return false;
    const std::optional<FuelStockItem> item = fuelStockItem(db, *id);
    // Equality is enough: a fill-up may empty the row, such as 850 out of 850.
    return item && quantity <= item->inStock;
}

BookedFillUp bookFillUpFromStock(Connection& db, const FillUpValues& fillUp,
                                 const FuelStockBooking& booking, const FormatSettings& fs) {
    const std::optional<std::int64_t> stockId = stockIdOf(booking.stockText);
    // A missing QUANTITY counts as 0 here.
    const double quantity = column(fillUp, u"QUANTITY").toDouble(0);

    // Opened before the stock row is read, so that the reading and all the writes belong to the
    // same transaction.
    Transaction transaction(db);
    const std::optional<FuelStockItem> item = stockId ? fuelStockItem(db, *stockId) : std::nullopt;
    // Covers both a text without a usable ID and an ID with no row, and happens before anything is
    // written.
    if (!item)
        throw StockRefused(QStringLiteral("msg_77"), QStringLiteral("msg_83"));

    BookedFillUp booked;
    const std::vector<std::pair<QString, Value>> columns = storedColumns(fillUp);
    if (fillUp.id) {
        updateFillUp(db, *fillUp.id, columns, fillUp.loaded);
        booked.fillUpId = *fillUp.id;
    } else {
        booked.fillUpId = insertRow(db, QStringLiteral("FUEL"), columns);
    }

    StockContext context;
    context.user = booking.user;
    context.now = booking.now;
    context.formats = fs;
    if (booking.movement) {
        context.saveMovements = true;
        context.partStockText = booking.movement->first;
        context.fuelText = booking.movement->second;
    }
    FillUpTake take;
    take.batchId = item->id;
    take.fillUpId = booked.fillUpId;
    take.quantity = quantity;
    take.fuelType = column(fillUp, u"FUELTYPE").toString();
    // Built from the row just read, so it shows the stock as it is before this booking, while the
    // chosen text may hold an older figure.
    take.itemText = stockText(*item, fs);
    take.vehicleId = column(fillUp, u"VEHICLEID");
    take.unitPrice = column(fillUp, u"UNITPRICE");
    take.cost = column(fillUp, u"COST");
    // Has to come after the fill-up is stored, because a new fill-up gets its ID only from the
    // insert.
    const TakenForFillUp taken = StockLedger(db, context).takeForFillUp(take);
    booked.partUsedId = taken.partUsedId;
    booked.movementId = taken.movementId;

    transaction.commit();
    return booked;
}
