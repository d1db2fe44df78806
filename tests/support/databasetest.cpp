/*
 * Reads query results as text and builds the fresh database each test starts from.
 */
#include "support/databasetest.h"

#include "data/newdatabase.h"
#include "data/statement.h"

namespace {

QString text(const Value& v) {
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

} // namespace

QString firstValue(Connection& db, const QString& sql) {
    Statement st = db.prepare(sql);
    return st.step() ? text(st.value(0)) : QStringLiteral("<none>");
}

QStringList firstColumn(Connection& db, const QString& sql) {
    Statement st = db.prepare(sql);
    QStringList values;
    while (st.step())
        values << text(st.value(0));
    return values;
}

DatabaseTest::DatabaseTest() {
    // The file must exist before `db` opens it. `folder` is declared before `db`, so the
    // connection is destroyed first.
    createDatabase(dbPath(), QStringLiteral("pw"), 1000);
    db.open(dbPath());
}
