/*
 * Moves parts into and out of stock and records each move in the database. The four ledger
 * operations share one course: open a transaction, read the source row, refuse what is not
 * allowed, lower a quantity where one is drawn on, insert the resulting rows, then commit. A
 * Writer built inside each operation does the updates and inserts, with the user, time, site,
 * texts and number pattern taken from the shared context. Refusals are thrown before the commit,
 * so an operation that stops half way has not committed its rows.
 */
#include "base/stockledger.h"

#include "base/appcontext.h"
#include "base/settingskeys.h"
#include "core/dateformat.h"
#include "core/numberformat.h"
#include "data/connection.h"
#include "data/identifier.h"
#include "data/insertrow.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <QDate>
#include <QHash>

#include <cmath>
#include <utility>

// The base is initialised before the members, so textId is still intact when the message is built
// and may be moved afterwards. As this type derives from EDatabaseError, a handler for it has to
// stand before one for the base, or the two text ids are lost to the caller.
StockRefused::StockRefused(QString captionId, QString textId)
    : EDatabaseError(QStringLiteral("stock change refused: %1").arg(textId)),
      captionId_(std::move(captionId)), textId_(std::move(textId)) {}

// Takes a snapshot: the clock is read once, so the stamps, booking date and movement date of one
// change agree. Settings and texts are copied as they stand, so a ledger built from this context
// does not follow a later change of language or settings; build a new context for that.
StockContext sessionStockContext(const AppContext& app, const QString& site) {
    StockContext c;
    c.user = app.session.StatusUser;
    c.now = app.clock().now();
    c.site = site;
    c.saveMovements = app.ini.get(keys::SavePartMovements);
    c.partListText = app.texts.text("mbtn16_1");
    c.purchaseOrderText = app.texts.text("mbtn17_1");
    c.partStockText = app.texts.text("mbtn18_1");
    c.maintenanceText = app.texts.text("mbtn38_1");
    c.fuelText = app.texts.text("mbtn31_1");
    c.decimalPattern = app.ini.get(keys::DefaultDecimal);
    c.formats = app.formats;
    return c;
}

namespace {

const QString kPartModule = QStringLiteral("msg_77"); // "Part Module"

// One row read by its ID: the listed columns by name.
struct Record {
    // A name that is not in the hash gives a default Value instead of an error. A column used by a
    // caller must therefore also stand in the list it passes to readRecord, spelled as the
    // statement reports it.
    Value operator[](const char* column) const { return values.value(QLatin1String(column)); }
    QHash<QString, Value> values;
};

// Gives nullopt when no row has this ID, which callers must test before they dereference the
// result. Table and column names go into the SQL text as they are, so callers pass literals; the
// id is bound.
std::optional<Record> readRecord(Connection& db, const char* table, const char* columns,
                                 std::int64_t id) {
    Statement st = db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?")
                                  .arg(QLatin1String(columns), QLatin1String(table)));
    // Parameters count from 1, while result columns count from 0.
    st.bind(1, Value(id));
    if (!st.step())
        return std::nullopt;
    Record record;
    for (int c = 0; c < st.columnCount(); ++c)
        record.values.insert(st.columnName(c), st.value(c));
    return record;
}

// Empty text and NULL both store NULL.
Value orNull(const Value& value) {
    // The emptiness test works on the text form, but the value itself is passed on unchanged. Text
    // of blanks is not empty and stays as it is.
    return value.isNull() || value.toString().isEmpty() ? Value() : value;
}

bool aboveZero(double quantity) {
    // The finite test keeps out infinity, which would pass the comparison with zero and then be
    // stored as a stock quantity. NaN fails both tests.
    return std::isfinite(quantity) && quantity > 0;
}

} // namespace

// The ledger keeps a reference to the connection, which must outlive it, but owns its context.
StockLedger::StockLedger(Connection& db, StockContext context)
    : db_(db), context_(std::move(context)) {}

namespace {

// The ledger's writes, within the transaction of one stock change.
class Writer {
public:
    Writer(Connection& db, const StockContext& context) : db_(db), context_(context) {}

    // A number as the DefaultDecimal pattern writes it (the stored value
    // then shows no rounding noise); unchanged when the pattern's text does
    // not read back as a number (a pattern with grouping).
    double rounded(double value) const {
        // With a pattern of two decimals, 0.3 - 0.1 = 0.19999999999999998 is written as 0.20 and
        // read back as 0.2. Formatting and reading use the same format settings, so the decimal
        // separator that is written is also the one understood.
        double back = 0;
        const QString text = FormatFloat(context_.decimalPattern, value, context_.formats);
        return TryStrToFloat(text, back, context_.formats) ? back : value;
    }

    // Lowers `column` of the row by `quantity`, but only while it holds at
    // least that much: false (nothing changed) otherwise. The rest is
    // written back as the DefaultDecimal pattern gives it.
    bool lower(const char* table, const char* column, std::int64_t id, double quantity) {
        // Identifiers cannot be bound as parameters, so they are quoted and placed in the text;
        // the quantity and the ID are bound.
        const QString t = quotedIdentifier(QLatin1String(table));
        const QString c = quotedIdentifier(QLatin1String(column));
        // Test and subtraction are one statement, so nothing can change the row between them. From
        // 5, taking 3 leaves 2, while taking 6 matches no row. A NULL column fails the comparison
        // as well and counts as too little.
        Statement guarded = db_.prepare(
            QStringLiteral("UPDATE %1 SET %2 = %2 - ? WHERE ID = ? AND %2 >= ?").arg(t, c));
        guarded.bind(1, Value(quantity));
        guarded.bind(2, Value(id));
        guarded.bind(3, Value(quantity));
        guarded.step();
        // The count belongs to the update just run, so read it before another statement changes
        // rows. False covers both a missing row and too small a quantity; a caller that must tell
        // them apart has to check the row itself.
        if (db_.changes() != 1)
            return false;
        // The subtraction was done by the database, so the rest has to be read back before it can
        // be put through the pattern.
        Statement read = db_.prepare(QStringLiteral("SELECT %2 FROM %1 WHERE ID = ?").arg(t, c));
        read.bind(1, Value(id));
        read.step();
        const double rest = read.value(0).toDouble(0);
        const double shown = rounded(rest);
        // The second update runs only when the pattern alters the number. It sets the value
        // outright without the quantity guard, and so relies on being in the same transaction as
        // the guarded update.
        if (shown != rest) {
            Statement write =
                db_.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(t, c));
            write.bind(1, Value(shown));
            write.bind(2, Value(id));
            write.step();
        }
        return true;
    }

    // The column list is taken by value because the user and time stamps are added to it here
    // before the row is written. The result is the ID that callers hand on as batch, line or
    // movement ID.
    std::int64_t insert(const char* table, std::vector<NewColumn> columns) {
        addNewRowStamps(columns, context_.user, context_.now);
        return insertRow(db_, QLatin1String(table), columns);
    }

    // quantity × unit price as the DefaultDecimal pattern gives it; NULL
    // without a unit price.
    Value total(double quantity, const Value& unitPrice) const {
        // An unknown price must not turn into a total of 0. A price of 0 is a known price and does
        // give 0.
        if (unitPrice.isNull())
            return {};
        // With a pattern of two decimals, 3 × 0.1 = 0.30000000000000004 is stored as 0.3.
        return Value(rounded(quantity * unitPrice.toDouble(0)));
    }

    // Where a movement starts: the site of the moved row, else the chosen
    // site, else nowhere.
    Value siteFrom(const Value& ownSite) const {
        // The test goes through orNull so that an empty site text also falls back to the chosen
        // site.
        if (!orNull(ownSite).isNull())
            return ownSite;
        return context_.site.isEmpty() ? Value() : Value(context_.site);
    }

    // The movement of a part flow and, for a kit, one row per item of the
    // kit (every PARTKITITEM row of the kit, one level deep) with the item
    // quantity times the moved quantity. The kit's own row carries the kit
    // flag of what moved; its items carry both flags.
    void movements(int mid, std::int64_t sid, const QString& from, const QString& to,
                   const Value& partNumber, const Value& name, double quantity,
                   const Value& ownSite, bool kit) {
        // Switching the journal off drops the kit item rows too; the stock change itself goes on.
        if (!context_.saveMovements)
            return;
        movement(mid, sid, from, to, partNumber, name, quantity, ownSite, kit, false);
        if (!kit)
            return;
        Statement items = db_.prepare(QStringLiteral(
            "SELECT ID, PARTNUMBER, PARTNAME, QUANTITY FROM PARTKITITEM WHERE PARTKIT = ? "
            "ORDER BY ID"));
        // The kit is matched by its part number, not by a row ID.
        items.bind(1, partNumber);
        // The items are collected first, so the query has been read to its end before the inserts
        // begin.
        std::vector<std::tuple<std::int64_t, Value, Value, double>> rows;
        while (items.step())
            rows.emplace_back(items.value(0).toInt64(0), items.value(1), items.value(2),
                              items.value(3).toDouble(0));
        // Moving 3 kits with 2 of an item in each gives an item row with quantity 6. Item rows
        // carry kStockToService and the PARTKITITEM row's ID as SID whatever flow the kit itself
        // took, so they cannot be told apart by MID; FROM and TO still show the flow.
        for (const auto& [id, itemNumber, itemName, perKit] : rows)
            movement(stockmodule::kStockToService, id, from, to, itemNumber, itemName,
                     perKit * quantity, ownSite, true, true);
    }

    // SITETO is the chosen site alone, while SITEFROM prefers the row's own site. A row without a
    // site therefore gets the chosen site at both ends. The quantity is written as passed, without
    // the number pattern.
    std::int64_t movement(int mid, std::int64_t sid, const QString& from, const QString& to,
                          const Value& item, const Value& name, double quantity,
                          const Value& ownSite, bool kit, bool kitItem) {
        return insert("MOVEMENT", {
                                      {QStringLiteral("NAME"), name},
                                      {QStringLiteral("ITEM"), item},
                                      {QStringLiteral("DATE"), Value(storedDateTime(context_.now))},
                                      {QStringLiteral("FROM"), Value(from)},
                                      {QStringLiteral("TO"), Value(to)},
                                      {QStringLiteral("SITEFROM"), siteFrom(ownSite)},
                                      {QStringLiteral("SITETO"),
                                       context_.site.isEmpty() ? Value() : Value(context_.site)},
                                      {QStringLiteral("QUANTITY"), Value(quantity)},
                                      {QStringLiteral("CLOSED"), Value(true)},
                                      {QStringLiteral("MID"), Value(mid)},
                                      {QStringLiteral("SID"), Value(sid)},
                                      {QStringLiteral("PARTKIT"), Value(kit)},
                                      {QStringLiteral("PARTKITITEM"), Value(kitItem)},
                                  });
    }

private:
    Connection& db_;
    // Refers to the ledger's own context, so a Writer must not outlive the operation that built
    // it.
    const StockContext& context_;
};

// "Value can not be zero!" (msg_138) is not what a negative quantity is told.
void refuseNotAboveZero(double quantity) {
    // Zero, NaN and positive infinity are not below zero and fall through to the second test.
    if (quantity < 0)
        throw StockRefused(kPartModule, QStringLiteral("input_7"));
    if (!aboveZero(quantity))
        throw StockRefused(kPartModule, QStringLiteral("msg_138"));
}

} // namespace

// Writes a full batch without lowering any other quantity, since the catalogue part holds no stock
// that could run out.
std::int64_t StockLedger::putIn(std::int64_t partId, double quantity) {
    Transaction transaction(db_);
    const std::optional<Record> part =
        readRecord(db_, "PART",
                   "ID, PARTNUMBER, NAME, SUPPLIERID, MANUFACTURER, DEALER, MEASURE, NET, TAX, "
                   "TAXPERCENT, DISCOUNT, FREIGHT, UNITPRICE, USEUP, SITE, WARRANTYDAY, "
                   "WARRANTYODO, FUEL, PARTKIT, PARTKITITEM, ACTIVE",
                   partId);
    // A missing row is reported as a plain EDatabaseError without text ids, unlike the refusals
    // after it.
    if (!part)
        throw EDatabaseError(QStringLiteral("PART: there is no part with ID %1").arg(partId));
    // The order of the checks decides which message is shown: an inactive part with quantity 0 is
    // refused as inactive.
    if (!(*part)["ACTIVE"].isTrue())
        throw StockRefused(kPartModule, QStringLiteral("msg_166"));
    if ((*part)["PARTKITITEM"].isTrue())
        throw StockRefused(kPartModule, QStringLiteral("msg_235"));
    refuseNotAboveZero(quantity);

    Writer w(db_, context_);
    const Value unitPrice = (*part)["UNITPRICE"];
    // The batch gets its own copy of the part's prices and warranty terms as they stand now, so a
    // later edit of the PART row does not reach it by itself.
    const std::int64_t batchId = w.insert(
        "PARTINVENTORY", {
                             {QStringLiteral("PARTNUMBER"), (*part)["PARTNUMBER"]},
                             {QStringLiteral("NAME"), (*part)["NAME"]},
                             {QStringLiteral("SUPPLIERID"), orNull((*part)["SUPPLIERID"])},
                             {QStringLiteral("MANUFACTURER"), orNull((*part)["MANUFACTURER"])},
                             {QStringLiteral("DEALER"), orNull((*part)["DEALER"])},
                             {QStringLiteral("MEASURE"), orNull((*part)["MEASURE"])},
                             {QStringLiteral("INSTOCK"), Value(quantity)},
                             {QStringLiteral("NET"), (*part)["NET"]},
                             {QStringLiteral("TAX"), (*part)["TAX"]},
                             {QStringLiteral("TAXPERCENT"), (*part)["TAXPERCENT"]},
                             {QStringLiteral("DISCOUNT"), (*part)["DISCOUNT"]},
                             {QStringLiteral("FREIGHT"), (*part)["FREIGHT"]},
                             {QStringLiteral("UNITPRICE"), unitPrice},
                             {QStringLiteral("TOTALPRICE"), w.total(quantity, unitPrice)},
                             {QStringLiteral("BOOKEDBY"), Value(context_.user)},
                             {QStringLiteral("BOOKINGDATE"), Value(storedDateTime(context_.now))},
                             {QStringLiteral("USEUP"), (*part)["USEUP"]},
                             {QStringLiteral("SITE"), orNull((*part)["SITE"])},
                             {QStringLiteral("WARRANTYDAY"), (*part)["WARRANTYDAY"]},
                             {QStringLiteral("WARRANTYODO"), (*part)["WARRANTYODO"]},
                             {QStringLiteral("FUEL"), Value((*part)["FUEL"].isTrue())},
                             {QStringLiteral("PARTKIT"), Value((*part)["PARTKIT"].isTrue())},
                         });
    // The movement's SID is the part, not the new batch; the batch ID goes back to the caller.
    w.movements(stockmodule::kPartList, partId, context_.partListText, context_.partStockText,
                (*part)["PARTNUMBER"], (*part)["NAME"], quantity, (*part)["SITE"],
                (*part)["PARTKIT"].isTrue());
    transaction.commit();
    return batchId;
}

// Two rows change together here: the open quantity falls by what the new batch holds in INSTOCK.
std::int64_t StockLedger::bookIn(std::int64_t poItemId, double quantity) {
    Transaction transaction(db_);
    const std::optional<Record> line =
        readRecord(db_, "POITEMS",
                   "ID, POID, POUSERID, PARTNUMBER, SUPPLIERID, NAME, MANUFACTURER, DEALER, "
                   "MEASURE, UNITPRICE, OPENORDER, USEUP, SITE, WARRANTYDAY, WARRANTYODO, FUEL, "
                   "PARTKIT",
                   poItemId);
    if (!line)
        throw EDatabaseError(
            QStringLiteral("POITEMS: there is no order line with ID %1").arg(poItemId));
    // NULL counts as 0, so a line without an open quantity is refused here too. This test only
    // picks the message; the binding check is the guarded update below.
    if ((*line)["OPENORDER"].toDouble(0) <= 0)
        throw StockRefused(QStringLiteral("msg_1"), QStringLiteral("msg_79"));
    refuseNotAboveZero(quantity);

    Writer w(db_, context_);
    // With 4 open, booking 5 passes the test above but fails here. The same refusal appears if the
    // line's open quantity has dropped since it was read. Running this before the insert means
    // that no batch row is written for a refused booking.
    if (!w.lower("POITEMS", "OPENORDER", poItemId, quantity))
        throw StockRefused(kPartModule, QStringLiteral("msg_80"));
    const Value unitPrice = (*line)["UNITPRICE"];
    // POID and POUSERID tie the batch to its order. The order line supplies the unit price but no
    // net, tax, discount or freight, so those columns are not set.
    const std::int64_t batchId = w.insert(
        "PARTINVENTORY", {
                             {QStringLiteral("POID"), (*line)["POID"]},
                             {QStringLiteral("POUSERID"), orNull((*line)["POUSERID"])},
                             {QStringLiteral("PARTNUMBER"), (*line)["PARTNUMBER"]},
                             {QStringLiteral("SUPPLIERID"), orNull((*line)["SUPPLIERID"])},
                             {QStringLiteral("NAME"), (*line)["NAME"]},
                             {QStringLiteral("MANUFACTURER"), orNull((*line)["MANUFACTURER"])},
                             {QStringLiteral("DEALER"), orNull((*line)["DEALER"])},
                             {QStringLiteral("MEASURE"), orNull((*line)["MEASURE"])},
                             {QStringLiteral("INSTOCK"), Value(quantity)},
                             {QStringLiteral("UNITPRICE"), unitPrice},
                             {QStringLiteral("TOTALPRICE"), w.total(quantity, unitPrice)},
                             {QStringLiteral("BOOKEDBY"), Value(context_.user)},
                             {QStringLiteral("BOOKINGDATE"), Value(storedDateTime(context_.now))},
                             {QStringLiteral("USEUP"), (*line)["USEUP"]},
                             {QStringLiteral("SITE"), orNull((*line)["SITE"])},
                             {QStringLiteral("WARRANTYDAY"), (*line)["WARRANTYDAY"]},
                             {QStringLiteral("WARRANTYODO"), (*line)["WARRANTYODO"]},
                             {QStringLiteral("FUEL"), Value((*line)["FUEL"].isTrue())},
                             {QStringLiteral("PARTKIT"), Value((*line)["PARTKIT"].isTrue())},
                         });
    w.movements(stockmodule::kPurchaseOrder, poItemId, context_.purchaseOrderText,
                context_.partStockText, (*line)["PARTNUMBER"], (*line)["NAME"], quantity,
                (*line)["SITE"], (*line)["PARTKIT"].isTrue());
    transaction.commit();
    return batchId;
}

// The service is checked before the batch is touched, so a closed service is refused whatever the
// stock holds.
std::int64_t StockLedger::takeForService(std::int64_t batchId, std::int64_t serviceId,
                                         double quantity) {
    Transaction transaction(db_);
    const std::optional<Record> service =
        readRecord(db_, "SERVICE", "ID, VEHICLEID, DATE, ODOMETER, CLOSED", serviceId);
    if (!service)
        throw EDatabaseError(
            QStringLiteral("SERVICE: there is no service with ID %1").arg(serviceId));
    if ((*service)["CLOSED"].isTrue())
        throw StockRefused(QStringLiteral("msg_61"), QStringLiteral("msg_165"));
    refuseNotAboveZero(quantity);
    const std::optional<Record> batch =
        readRecord(db_, "PARTINVENTORY",
                   "ID, PARTNUMBER, SUPPLIERID, NAME, UNITPRICE, WARRANTYDAY, WARRANTYODO, "
                   "FUEL, TAXPERCENT, PARTKIT, SITE",
                   batchId);
    Writer w(db_, context_);
    // The missing batch is tested first, so lower is not run for it and the record may be
    // dereferenced from here on. Both cases give the same message. INSTOCK is not read beforehand,
    // because the guarded update decides.
    if (!batch || !w.lower("PARTINVENTORY", "INSTOCK", batchId, quantity))
        throw StockRefused(kPartModule, QStringLiteral("msg_83"));

    // The warranty ends so many days after the service, or so far beyond
    // its odometer; none for 0 days or distance, or without a date or an
    // odometer to count from.
    Value warrantyDay;
    const Value days = (*batch)["WARRANTYDAY"];
    // The first ten characters are the day; a time after them is cut off. Text that does not parse
    // gives an invalid date, which leaves the warranty day NULL.
    const QDate serviceDate =
        QDate::fromString((*service)["DATE"].toString().left(10), QStringLiteral("yyyy-MM-dd"));
    // A service on 20 January with 30 warranty days gives 19 February.
    if (!days.isNull() && days.toDouble(0) >= 1 && serviceDate.isValid())
        warrantyDay = Value(serviceDate.addDays(days.toInt64(0)).toString(u"yyyy-MM-dd"));
    Value warrantyOdo;
    const Value distance = (*batch)["WARRANTYODO"];
    const Value odometer = (*service)["ODOMETER"];
    // An odometer of 85000 with a warranty distance of 20000 gives 105000. The stored value is the
    // end reading, not the distance.
    if (!distance.isNull() && distance.toDouble(0) > 0 && odometer.number())
        warrantyOdo = Value(*odometer.number() + distance.toDouble(0));

    const Value unitPrice = (*batch)["UNITPRICE"];
    // SID names the service and PIID the batch, so the line links both. The selling price starts
    // out equal to the batch's unit price.
    const std::int64_t lineId =
        w.insert("PARTUSED", {
                                 {QStringLiteral("SID"), Value(serviceId)},
                                 {QStringLiteral("PIID"), Value(batchId)},
                                 {QStringLiteral("PARTNUMBER"), (*batch)["PARTNUMBER"]},
                                 {QStringLiteral("NAME"), (*batch)["NAME"]},
                                 {QStringLiteral("SUPPLIERID"), orNull((*batch)["SUPPLIERID"])},
                                 {QStringLiteral("VEHICLEID"), (*service)["VEHICLEID"]},
                                 {QStringLiteral("QUANTITY"), Value(quantity)},
                                 {QStringLiteral("UNITPRICE"), unitPrice},
                                 {QStringLiteral("SELLINGPRICE"), unitPrice},
                                 {QStringLiteral("TOTALPRICE"), w.total(quantity, unitPrice)},
                                 {QStringLiteral("WARRANTYDAY"), warrantyDay},
                                 {QStringLiteral("WARRANTYODO"), warrantyOdo},
                                 {QStringLiteral("FUEL"), Value((*batch)["FUEL"].isTrue())},
                                 {QStringLiteral("TAXPERCENT"), (*batch)["TAXPERCENT"]},
                                 {QStringLiteral("PARTKIT"), Value((*batch)["PARTKIT"].isTrue())},
                             });
    // The SID passed here is the batch, so the movement row does not hold the service ID; the
    // PARTUSED line does.
    w.movements(stockmodule::kStockToService, batchId, context_.partStockText,
                context_.maintenanceText, (*batch)["PARTNUMBER"], (*batch)["NAME"], quantity,
                (*batch)["SITE"], (*batch)["PARTKIT"].isTrue());
    transaction.commit();
    return lineId;
}

// Price, cost and vehicle come from the caller and are stored as given; the cost is not worked out
// from quantity and unit price.
TakenForFillUp StockLedger::takeForFillUp(const FillUpTake& take) {
    Transaction transaction(db_);
    refuseNotAboveZero(take.quantity);
    // Read for the part number that goes into the PARTUSED line.
    const std::optional<Record> batch =
        readRecord(db_, "PARTINVENTORY", "ID, PARTNUMBER", take.batchId);
    Writer w(db_, context_);
    if (!batch || !w.lower("PARTINVENTORY", "INSTOCK", take.batchId, take.quantity))
        throw StockRefused(kPartModule, QStringLiteral("msg_83"));

    const Value fuelType = take.fuelType.isEmpty() ? Value() : Value(take.fuelType);
    TakenForFillUp taken;
    // This row is inserted directly instead of through movements, so it sets no sites and no kit
    // flags. With the journal off, movementId stays empty while the PARTUSED line is still
    // written.
    if (context_.saveMovements)
        taken.movementId =
            w.insert("MOVEMENT", {
                                     {QStringLiteral("NAME"), fuelType},
                                     {QStringLiteral("ITEM"), Value(take.itemText)},
                                     {QStringLiteral("DATE"), Value(storedDateTime(context_.now))},
                                     {QStringLiteral("FROM"), Value(context_.partStockText)},
                                     {QStringLiteral("TO"), Value(context_.fuelText)},
                                     {QStringLiteral("QUANTITY"), Value(take.quantity)},
                                     {QStringLiteral("CLOSED"), Value(true)},
                                     {QStringLiteral("MID"), Value(stockmodule::kFuel)},
                                     {QStringLiteral("SID"), Value(take.fillUpId)},
                                 });
    taken.partUsedId =
        w.insert("PARTUSED", {
                                 {QStringLiteral("SID"), Value(take.fillUpId)},
                                 {QStringLiteral("PIID"), Value(take.batchId)},
                                 {QStringLiteral("PARTNUMBER"), orNull((*batch)["PARTNUMBER"])},
                                 {QStringLiteral("NAME"), fuelType},
                                 {QStringLiteral("VEHICLEID"), take.vehicleId},
                                 {QStringLiteral("QUANTITY"), Value(take.quantity)},
                                 {QStringLiteral("UNITPRICE"), take.unitPrice},
                                 {QStringLiteral("TOTALPRICE"), take.cost},
                                 {QStringLiteral("FUEL"), Value(true)},
                             });
    transaction.commit();
    return taken;
}
