/*
 * Copies catalogue tasks into a service's labor lines and supplies what completes a line: the
 * names on offer, the rate of the chosen one and the total. doneBy turns a stored code into the
 * value that selects the table in both doneByNames and laborRate, and the rate found there can go
 * into lineTotal. Only addLaborTask writes to the database.
 */
#include "services/servicelabor.h"

#include "core/exceptions.h"
#include "data/connection.h"
#include "data/insertrow.h"
#include "data/statement.h"
#include "data/value.h"

namespace servicelabor {

QString laborTasksSql() {
    return QStringLiteral("SELECT * FROM SERVICEITEM WHERE TASKTYPE=%1 AND ACTIVE=1")
        .arg(kLaborTaskType);
}

std::int64_t addLaborTask(Connection& db, std::int64_t serviceId, std::int64_t taskId,
                          const QString& vehicle, const QString& user, const QDateTime& now) {
    Statement task =
        db.prepare(QStringLiteral("SELECT CODE, NAME, SUBJECT, CATEGORY, STDHOUR, STDLABRPRICE, "
                                  "TOTALLABPRICE FROM SERVICEITEM WHERE ID = :id"));
    task.bind(u":id", Value(taskId));
    if (!task.step())
        throw EDatabaseError(QStringLiteral("The task %1 is not stored").arg(taskId));
    // The task's values are copied, so a later change in the catalogue leaves this line as it was;
    // PIID keeps the link to the task.
    std::vector<NewColumn> line = {
        {QStringLiteral("SID"), Value(serviceId)},
        {QStringLiteral("PIID"), Value(taskId)},
        {QStringLiteral("CODE"), task.value(0)},
        {QStringLiteral("NAME"), task.value(1)},
        {QStringLiteral("SUBJECT"), task.value(2)},
        {QStringLiteral("CATEGORY"), task.value(3)},
        {QStringLiteral("VEHICLEID"), vehicle.isEmpty() ? Value() : Value(vehicle)},
    };
    const char* const amounts[] = {"STDHOUR", "STDLABRPRICE", "TOTALLABPRICE"};
    // Columns 4 to 6 of the SELECT follow the order of amounts, so the two lists have to change
    // together. A missing or empty amount is left out of the insert, and its column takes the
    // table's default.
    for (int i = 0; i < 3; ++i) {
        const Value v = task.value(4 + i);
        if (!v.isNull() && !v.toString().isEmpty())
            line.push_back({QString::fromLatin1(amounts[i]), v});
    }
    addNewRowStamps(line, user, now);
    return insertRow(db, QStringLiteral("LABORUSED"), line);
}

DoneBy doneBy(const QString& value) {
    if (value == u"1")
        return DoneBy::Partner;
    if (value == u"2")
        return DoneBy::Employee;
    return DoneBy::Nobody;
}

QStringList doneByNames(Connection& db, DoneBy who) {
    QStringList names;
    if (who == DoneBy::Nobody)
        return names;
    Statement st = db.prepare(
        who == DoneBy::Partner
            ? QStringLiteral("SELECT NAME FROM PARTNER WHERE ACTIVE AND GARAGE ORDER BY ID")
            : QStringLiteral(
                  "SELECT FULLNAME FROM PEOPLE WHERE TECHNICIAN AND ACTIVE ORDER BY ID"));
    while (st.step())
        names << st.value(0).toString();
    return names;
}

std::optional<double> laborRate(Connection& db, DoneBy who, const QString& name) {
    if (who == DoneBy::Nobody)
        return std::nullopt;
    // Only the first row is read, so among rows with the same name the highest ID that has a rate
    // wins. If ID 4 has the rate 50 and ID 9 has none, the result is 50.
    Statement st = db.prepare(
        who == DoneBy::Partner
            ? QStringLiteral("SELECT LABORRATE FROM PARTNER WHERE NAME = :name AND "
                             "LABORRATE IS NOT NULL AND LABORRATE <> '' ORDER BY ID DESC")
            : QStringLiteral("SELECT LABORRATE FROM PEOPLE WHERE FULLNAME = :name AND "
                             "LABORRATE IS NOT NULL AND LABORRATE <> '' ORDER BY ID DESC"));
    st.bind(u":name", Value(name));
    if (!st.step())
        return std::nullopt;
    return st.value(0).number();
}

std::optional<double> lineTotal(std::optional<double> rate, std::optional<double> units,
                                bool inWarranty) {
    // Warranty is tested first, so it gives 0 even when the rate or the units are missing.
    // Otherwise a rate of 40 and 2.5 units give 100.
    if (inWarranty)
        return 0.0;
    if (!rate || !units)
        return std::nullopt;
    return *rate * *units;
}

} // namespace servicelabor
