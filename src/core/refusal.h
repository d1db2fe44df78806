#pragma once

#include "core/exceptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// An action refused for a reason the user can see and mend, not a fault of
// the program: the handler's catch-all (guarded) shows it as a plain message
// with the text table's caption and text, never as the error report that asks
// to report a fault. The text's %1, %2 ... take `args` (what is in the way).
// Whatever the action began was rolled back before it was thrown.
class ERefused : public EDatabaseError {
public:
    ERefused(const QString& message, QByteArray captionId, QByteArray textId, QStringList args = {})
        : EDatabaseError(message), captionId_(std::move(captionId)), textId_(std::move(textId)),
          args_(std::move(args)) {}
    const char* className() const override { return "ERefused"; }
    const char* captionId() const { return captionId_.constData(); }
    const char* textId() const { return textId_.constData(); }
    const QStringList& args() const { return args_; }

private:
    QByteArray captionId_;
    QByteArray textId_;
    QStringList args_;
};

// A row to be updated or deleted no longer holds the values it was read with:
// another user changed or deleted it meanwhile. Told with db_12 under msg_24
// ("Data Management"): the change was not saved, Refresh shows the record as
// it is stored now.
class ERecordChanged : public ERefused {
public:
    explicit ERecordChanged(const QString& table)
        : ERefused(
              QStringLiteral("the record in %1 was changed or deleted by another user").arg(table),
              QByteArrayLiteral("msg_24"), QByteArrayLiteral("db_12")) {}
    const char* className() const override { return "ERecordChanged"; }
};
