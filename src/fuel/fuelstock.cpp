#include "fuel/fuelstock.h"

#include "core/exceptions.h"
#include "core/numberformat.h"
#include "data/connection.h"
#include "data/identifier.h"
#include "data/transaction.h"

#include <QStringList>

namespace {

const QString kItemColumns =
    QStringLiteral("SELECT ID, PARTNUMBER, NAME, INSTOCK, UNITPRICE FROM PARTINVENTORY");

FuelStockItem readItem(const Statement& st) {
    FuelStockItem item;
    item.id = st.value(0).toInt64(0);
    item.partNumber = st.value(1).toString();
    item.name = st.value(2).toString();
    item.inStock = st.value(3).toDouble(0);
    if (!st.value(4).isNull())
        item.unitPrice = st.value(4).toDouble(0);
    return item;
}

// The value of a fill-up column; NULL when the column is not given.
Value column(const FillUpValues& fillUp, QStringView name) {
    for (const auto& [field, value] : fillUp.columns) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// The fill-up's columns as they are stored: without ID, booked.
std::vector<std::pair<QString, Value>> storedColumns(const FillUpValues& fillUp) {
    std::vector<std::pair<QString, Value>> columns;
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
    std::vector<const Value*> values;
    for (const auto& [field, value] : columns) {
        if (value.isNull())
            continue;
        names << quotedIdentifier(field);
        values.push_back(&value);
    }
    Statement st = db.prepare(
        QStringLiteral("INSERT INTO ") + quotedIdentifier(table) + QStringLiteral(" (") +
        names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
        QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'));
    for (std::size_t i = 0; i < values.size(); ++i)
        st.bind(static_cast<int>(i) + 1, *values[i]);
    st.step();
    return db.lastInsertRowId();
}

void updateFillUp(Connection& db, std::int64_t id,
                  const std::vector<std::pair<QString, Value>>& columns) {
    QStringList assignments;
    for (const auto& entry : columns)
        assignments << quotedIdentifier(entry.first) + QStringLiteral("=?");
    Statement st = db.prepare(QStringLiteral("UPDATE FUEL SET ") +
                              assignments.join(QLatin1Char(',')) + QStringLiteral(" WHERE ID=?"));
    int param = 1;
    for (const auto& entry : columns)
        st.bind(param++, entry.second);
    st.bind(param, Value(id));
    st.step();
    if (db.changes() != 1)
        throw EDatabaseError(
            QStringLiteral("the record in FUEL was changed or deleted by another user"));
}

} // namespace

QString stockText(const FuelStockItem& item, const FormatSettings& fs) {
    return Value(item.id).toString() + QLatin1Char('-') + item.partNumber + QLatin1Char('-') +
           FloatToStr(item.inStock, fs) + QLatin1Char('-') + item.name;
}

std::optional<std::int64_t> stockIdOf(const QString& stockText) {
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
    return item && quantity <= item->inStock;
}

BookedFillUp bookFillUpFromStock(Connection& db, const FillUpValues& fillUp,
                                 const FuelStockBooking& booking, const FormatSettings& fs) {
    const std::optional<std::int64_t> stockId = stockIdOf(booking.stockText);
    const double quantity = column(fillUp, u"QUANTITY").toDouble(0);
    const QString fuelType = column(fillUp, u"FUELTYPE").toString();
    const QString notEnough = QStringLiteral("PARTINVENTORY: the stock %1 does not hold %2")
                                  .arg(booking.stockText, FloatToStr(quantity, fs));

    Transaction transaction(db);
    const std::optional<FuelStockItem> item = stockId ? fuelStockItem(db, *stockId) : std::nullopt;
    if (!item)
        throw EDatabaseError(notEnough);

    // The decrease itself refuses a stock that holds less than the quantity,
    // whatever was read before.
    Statement decrease = db.prepare(QStringLiteral(
        "UPDATE PARTINVENTORY SET INSTOCK = INSTOCK - ? WHERE ID = ? AND INSTOCK >= ?"));
    decrease.bind(1, Value(quantity));
    decrease.bind(2, Value(item->id));
    decrease.bind(3, Value(quantity));
    decrease.step();
    if (db.changes() != 1)
        throw EDatabaseError(notEnough);

    BookedFillUp booked;
    const std::vector<std::pair<QString, Value>> columns = storedColumns(fillUp);
    if (fillUp.id) {
        updateFillUp(db, *fillUp.id, columns);
        booked.fillUpId = *fillUp.id;
    } else {
        booked.fillUpId = insertRow(db, QStringLiteral("FUEL"), columns);
    }

    const auto stamps = [&](std::vector<std::pair<QString, Value>>& row) {
        row.emplace_back(QStringLiteral("CREATEDBY"), Value(booking.user));
        row.emplace_back(QStringLiteral("CREATEDON"), Value(booking.now));
        row.emplace_back(QStringLiteral("MODIFIEDBY"), Value(booking.user));
        row.emplace_back(QStringLiteral("MODIFIEDON"), Value(booking.now));
    };
    const auto orNull = [](const QString& text) { return text.isEmpty() ? Value() : Value(text); };

    if (booking.movement) {
        std::vector<std::pair<QString, Value>> movement{
            {QStringLiteral("NAME"), orNull(fuelType)},
            {QStringLiteral("ITEM"), Value(stockText(*item, fs))},
            {QStringLiteral("DATE"), Value(booking.now)},
            {QStringLiteral("FROM"), Value(booking.movement->first)},
            {QStringLiteral("TO"), Value(booking.movement->second)},
            {QStringLiteral("QUANTITY"), Value(quantity)},
            {QStringLiteral("CLOSED"), Value(true)},
            {QStringLiteral("MID"), Value(kFuelModule)},
            {QStringLiteral("SID"), Value(booked.fillUpId)},
        };
        stamps(movement);
        booked.movementId = insertRow(db, QStringLiteral("MOVEMENT"), movement);
    }

    std::vector<std::pair<QString, Value>> partUsed{
        {QStringLiteral("SID"), Value(booked.fillUpId)},
        {QStringLiteral("PIID"), Value(item->id)},
        {QStringLiteral("PARTNUMBER"), orNull(item->partNumber)},
        {QStringLiteral("NAME"), orNull(fuelType)},
        {QStringLiteral("VEHICLEID"), column(fillUp, u"VEHICLEID")},
        {QStringLiteral("QUANTITY"), Value(quantity)},
        {QStringLiteral("UNITPRICE"), column(fillUp, u"UNITPRICE")},
        {QStringLiteral("TOTALPRICE"), column(fillUp, u"COST")},
        {QStringLiteral("FUEL"), Value(true)},
    };
    stamps(partUsed);
    booked.partUsedId = insertRow(db, QStringLiteral("PARTUSED"), partUsed);

    transaction.commit();
    return booked;
}
