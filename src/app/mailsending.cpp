#include "app/mailsending.h"

#include "base/appcontext.h"
#include "ui/backgroundwork.h"

bool sendMailWaiting(AppContext& app, QWidget* window, const char* calledBy,
                     const MailAccount& account, const MailContent& content) {
    const QDateTime now = app.clock().now();
    return runWaitingReported(
        app, window, calledBy,
        QStringLiteral("Sending e-mail to %1 ...").arg(headerSafe(account.addresses.receiver)),
        [&](const WorkProgress&) { sendMail(account, content, now); });
}
