/*
 * Runs the SQL behind the message page: counting unread messages, listing user names, marking a
 * message read and deleting it. The writing functions each open a transaction and commit it
 * themselves. markRead and withdrawSent test STATUS in the same statement that writes and learn
 * from the number of changed rows whether it applied.
 */
#include "messages/messages.h"

#include "core/dateformat.h"
#include "core/encode64.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/transaction.h"

namespace messages {

int unreadCount(Connection& db, const QString& user) {
    Statement st = db.prepare(QStringLiteral(
        R"(SELECT COUNT("RECEIVER") FROM "MESSAGE" WHERE "STATUS"=0 AND "RECEIVER"=?)"));
    st.bind(1, user);
    return st.step() ? static_cast<int>(st.value(0).toInt64(0)) : 0;
}

QStringList receivers(Connection& db) {
    Statement st = db.prepare(QStringLiteral(R"(SELECT "USERNAME" FROM "USERS" ORDER BY "ID")"));
    QStringList names;
    while (st.step()) {
        const QString name = st.value(0).toString();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

bool markRead(Connection& db, std::int64_t id, const QDateTime& now) {
    Transaction tx(db);
    Statement st = db.prepare(QStringLiteral(
        R"(UPDATE "MESSAGE" SET "READDATE"=?, "STATUS"=1 WHERE "ID"=? AND "STATUS"=0)"));
    st.bind(1, storedDateTime(now));
    st.bind(2, static_cast<long long>(id));
    st.step();
    // One changed row means this call was the first opening. With 0 the message was already read
    // or no longer exists, and its READDATE is untouched.
    const bool first = db.changes() == 1;
    tx.commit();
    return first;
}

void removeReceived(Connection& db, std::int64_t id) {
    Transaction tx(db);
    Statement st = db.prepare(QStringLiteral(R"(DELETE FROM "MESSAGE" WHERE "ID"=?)"));
    st.bind(1, static_cast<long long>(id));
    st.step();
    tx.commit();
}

Withdrawal withdrawSent(Connection& db, std::int64_t id) {
    Transaction tx(db);
    Statement st =
        db.prepare(QStringLiteral(R"(DELETE FROM "MESSAGE" WHERE "ID"=? AND "STATUS"=0)"));
    st.bind(1, static_cast<long long>(id));
    st.step();
    if (db.changes() == 1) {
        tx.commit();
        return Withdrawal::Withdrawn;
    }
    // Nothing was deleted, so the row is either read or missing. Looking for the ID without the
    // STATUS test tells the two apart, still inside the same transaction.
    Statement still = db.prepare(QStringLiteral(R"(SELECT 1 FROM "MESSAGE" WHERE "ID"=?)"));
    still.bind(1, static_cast<long long>(id));
    const bool exists = still.step();
    tx.commit();
    return exists ? Withdrawal::AlreadyRead : Withdrawal::Gone;
}

QString shownText(const QString& stored, bool crypted) {
    return crypted ? Decode64(stored) : stored;
}

} // namespace messages
