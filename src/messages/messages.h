#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

class Connection;

// The internal messages between the users of one database (table MESSAGE).
// One row serves both sides: the receiver lists it as received, the sender
// as sent. A message is unread (STATUS 0) until the receiver first opens it.
// Every write commits at once; values are always bound.
namespace messages {

// The unread messages addressed to `user`.
int unreadCount(Connection& db, const QString& user);

// The user names a message can be addressed to: every non-empty USERNAME in
// table order, the sender's own included.
QStringList receivers(Connection& db);

// The receiver opened the message: the first opening stamps READDATE and
// sets STATUS; later ones change nothing. True when this was the first.
bool markRead(Connection& db, std::int64_t id, const QDateTime& now);

// The receiver deletes a message, read or not.
void removeReceived(Connection& db, std::int64_t id);

// The sender withdraws a message: only while it is unread. Once the
// receiver has read it nothing is deleted.
enum class Withdrawal { Withdrawn, AlreadyRead, Gone };
Withdrawal withdrawSent(Connection& db, std::int64_t id);

// The text a message shows: the stored text, decoded when it is crypted.
QString shownText(const QString& stored, bool crypted);

} // namespace messages
