/*
 * Moves work order items through the database: a catalogue task is copied into WOITEMS, unsent
 * items are copied into SERVICE, and the closed state of those services is copied back. addTask
 * and sendToService read the order inside their transaction and return before any write when it
 * refuses items. sendToService then sets INUSE itself, so a second call for the same order is
 * refused. The order row is found by its ID, but its items by the WOID text. MID and SID tie a
 * service to its item: sendToService writes them and updateFromServices searches by them.
 */
#include "workorders/workorders.h"

#include "base/costorigin.h"
#include "data/connection.h"
#include "data/insertrow.h"
#include "data/statement.h"
#include "data/transaction.h"

namespace workorders {

namespace {

// A text of a stored row as a new row stores it: empty stays NULL.
Value orNull(const Value& value) {
    // Only emptiness counts: a text of one blank is stored as it stands.
    return value.isNull() || value.toString().isEmpty() ? Value() : value;
}

// The query must have a single placeholder, for the order's code; one step is enough, as the row's
// content is not read.
bool anyRow(Connection& db, const QString& sql, const QString& woid) {
    Statement st = db.prepare(sql);
    st.bind(1, Value(woid));
    return st.step();
}

// The stored order's columns an item and a service copy.
struct Order {
    // The columns stay as read, so that a NULL odometer or due date is passed on to the copied row
    // without becoming 0 or an empty text.
    Value woid, name, vehicle, date, odometer, technician, garage, dueDate;
    OrderState state;
};

std::optional<Order> readOrder(Connection& db, std::int64_t orderId) {
    Statement st = db.prepare(QStringLiteral(
        "SELECT WOID, NAME, VEHICLEID, DATE, ODOMETER, TECHNICIAN, GARAGE, DUEDATE, CLOSED, "
        "INUSE FROM WORKORDER WHERE ID=?"));
    st.bind(1, Value(orderId));
    if (!st.step())
        return std::nullopt;
    Order o;
    // The indexes follow the column order of the SELECT above, from 0 for WOID to 9 for INUSE; a
    // column inserted in the middle shifts the later ones.
    o.woid = st.value(0);
    o.name = st.value(1);
    o.vehicle = st.value(2);
    o.date = st.value(3);
    o.odometer = st.value(4);
    o.technician = st.value(5);
    o.garage = st.value(6);
    o.dueDate = st.value(7);
    o.state = {o.woid.toString(), st.value(8).isTrue(), st.value(9).isTrue()};
    return o;
}

} // namespace

// NULL is tested separately because CLOSED=0 is not true for NULL in SQL, and addTask itself names
// no CLOSED value.
bool hasOpenItems(Connection& db, const QString& woid) {
    return anyRow(db,
                  QStringLiteral("SELECT ID FROM WOITEMS WHERE WOID=? AND (CLOSED IS NULL OR "
                                 "CLOSED=0) LIMIT 1"),
                  woid);
}

bool hasItems(Connection& db, const QString& woid) {
    return anyRow(db, QStringLiteral("SELECT ID FROM WOITEMS WHERE WOID=? LIMIT 1"), woid);
}

std::optional<OrderState> orderState(Connection& db, std::int64_t orderId) {
    const std::optional<Order> order = readOrder(db, orderId);
    if (!order)
        return std::nullopt;
    return order->state;
}

std::optional<std::int64_t> addTask(Connection& db, std::int64_t orderId, std::int64_t taskId,
                                    const QString& user, const QDateTime& now) {
    Transaction transaction(db);
    const std::optional<Order> order = readOrder(db, orderId);
    if (!order || order->state.refusesItems())
        return std::nullopt;
    Statement task = db.prepare(
        QStringLiteral("SELECT CODE, NAME, SUBJECT, TOTALLABPRICE FROM SERVICEITEM WHERE ID=?"));
    task.bind(1, Value(taskId));
    if (!task.step())
        return std::nullopt;
    // SID holds the order's ID here, while in a SERVICE row made by sendToService it holds the
    // item's ID.
    std::vector<NewColumn> columns = {
        {QStringLiteral("WOID"), order->woid},
        {QStringLiteral("WONAME"), order->name},
        {QStringLiteral("SID"), Value(orderId)},
        {QStringLiteral("VEHICLEID"), orNull(order->vehicle)},
        {QStringLiteral("SICODE"), task.value(0)},
        {QStringLiteral("SINAME"), task.value(1)},
        {QStringLiteral("SISUBJECT"), orNull(task.value(2))},
        {QStringLiteral("LABORCOST"), task.value(3)},
        {QStringLiteral("TECHNICIAN"), orNull(order->technician)},
        {QStringLiteral("GARAGE"), orNull(order->garage)},
        {QStringLiteral("DUEDATE"), order->dueDate},
    };
    addNewRowStamps(columns, user, now);
    const std::int64_t item = insertRow(db, QStringLiteral("WOITEMS"), columns);
    transaction.commit();
    return item;
}

std::optional<int> sendToService(Connection& db, std::int64_t orderId,
                                 const QString& currentVehicle, const QString& user,
                                 const QDateTime& now) {
    Transaction transaction(db);
    const std::optional<Order> order = readOrder(db, orderId);
    if (!order || order->state.refusesItems())
        return std::nullopt;
    // A NULL in SENT counts as unsent, and ORDER BY ID makes the services in the order of the
    // items' IDs.
    Statement items = db.prepare(QStringLiteral(
        "SELECT ID, VEHICLEID, SICODE, SINAME, WOID, WONAME, TECHNICIAN, GARAGE, LABORCOST, "
        "DUEDATE FROM WOITEMS WHERE WOID=? AND (SENT IS NULL OR SENT=0) ORDER BY ID"));
    items.bind(1, order->woid);
    struct Item {
        std::int64_t id;
        std::vector<NewColumn> service;
    };
    // The rows are gathered first, so the query that filters on SENT has finished before the loop
    // below changes that column.
    std::vector<Item> unsent;
    while (items.step()) {
        const std::int64_t id = items.value(0).toInt64(0);
        // An empty vehicle counts as missing: an item with '' and a currentVehicle of VAN-1 gives
        // a service for VAN-1, and if both are empty the service gets NULL.
        const Value vehicle = orNull(items.value(1));
        std::vector<NewColumn> service = {
            {QStringLiteral("DATE"), order->date},
            {QStringLiteral("VEHICLEID"),
             vehicle.isNull() ? orNull(Value(currentVehicle)) : vehicle},
            {QStringLiteral("TYPE"), Value(QStringLiteral("1"))},
            {QStringLiteral("ODOMETER"), order->odometer},
            {QStringLiteral("NAME"), items.value(3)},
            {QStringLiteral("SINAME"), items.value(3)},
            {QStringLiteral("SICODE"), items.value(2)},
            {QStringLiteral("WOID"), items.value(4)},
            {QStringLiteral("WONAME"), items.value(5)},
            {QStringLiteral("WOSID"), Value(id)},
            {QStringLiteral("TECHNICIAN"), orNull(items.value(6))},
            {QStringLiteral("GARAGE"), orNull(items.value(7))},
            {QStringLiteral("LABORCOST"), items.value(8)},
            {QStringLiteral("DUEDATE"), items.value(9)},
            {QStringLiteral("MID"), Value(static_cast<int>(costorigin::WorkOrderItem))},
            {QStringLiteral("SID"), Value(id)},
        };
        addNewRowStamps(service, user, now);
        unsent.push_back({id, std::move(service)});
    }
    Statement markSent = db.prepare(QStringLiteral("UPDATE WOITEMS SET SENT=1 WHERE ID=?"));
    for (const Item& item : unsent) {
        insertRow(db, QStringLiteral("SERVICE"), item.service);
        markSent.bind(1, Value(item.id));
        markSent.step();
        // The statement is reset so that it can be bound and run again for the next item.
        markSent.reset();
    }
    // This also runs when nothing was unsent: the order is then in use and the result is 0, which
    // differs from the empty result of a refused order.
    Statement inUse = db.prepare(QStringLiteral("UPDATE WORKORDER SET INUSE=1 WHERE ID=?"));
    inUse.bind(1, Value(orderId));
    inUse.step();
    transaction.commit();
    return static_cast<int>(unsent.size());
}

int updateFromServices(Connection& db, const QString& woid) {
    Transaction transaction(db);
    // The latest service made from each item decides.
    Statement changed = db.prepare(
        QStringLiteral("SELECT I.ID, COALESCE(S.CLOSED, 0) FROM WOITEMS I JOIN SERVICE S ON S.ID = "
                       "(SELECT MAX(ID) FROM SERVICE WHERE MID=? AND SID=I.ID) WHERE I.WOID=? AND "
                       "COALESCE(I.CLOSED, 0) <> COALESCE(S.CLOSED, 0) ORDER BY I.ID"));
    changed.bind(1, Value(static_cast<int>(costorigin::WorkOrderItem)));
    changed.bind(2, Value(woid));
    // Gathered before the updates, since these change the column the query compares. The state is
    // copied both ways: an item is opened again when its latest service is open.
    std::vector<std::pair<std::int64_t, bool>> updates;
    while (changed.step())
        updates.emplace_back(changed.value(0).toInt64(0), changed.value(1).isTrue());
    Statement store = db.prepare(QStringLiteral("UPDATE WOITEMS SET CLOSED=? WHERE ID=?"));
    for (const auto& [id, closed] : updates) {
        store.bind(1, Value(closed));
        store.bind(2, Value(id));
        store.step();
        store.reset();
    }
    transaction.commit();
    return static_cast<int>(updates.size());
}

// An ID that matches no row deletes nothing, and the caller is not told.
void deleteItem(Connection& db, std::int64_t itemId) {
    Transaction transaction(db);
    Statement st = db.prepare(QStringLiteral("DELETE FROM WOITEMS WHERE ID=?"));
    st.bind(1, Value(itemId));
    st.step();
    transaction.commit();
}

// Only builds the values and writes nothing. Note 7 with the word "Note" gives SID "7" and NOTE
// "Note 7"; both numbers are passed as text.
std::vector<std::pair<QString, Value>> noteValues(const NoteRef& note, const QString& noteWord,
                                                  const QDate& today) {
    const QString id = QString::number(note.id);
    return {
        {QStringLiteral("MID"), Value(QString::number(costorigin::Note))},
        {QStringLiteral("SID"), Value(id)},
        {QStringLiteral("DATE"), Value(today.toString(QStringLiteral("yyyy-MM-dd")))},
        {QStringLiteral("NOTE"), Value(noteWord + QLatin1Char(' ') + id)},
        {QStringLiteral("NAME"), Value(note.name)},
    };
}

} // namespace workorders
