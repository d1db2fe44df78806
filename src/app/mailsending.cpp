#include "app/mailsending.h"

#include "base/appcontext.h"
#include "ui/backgroundwork.h"

// A mail the server did not take (none answers, it refuses the login or the
// receiver, no host is set) is the user's to mend in the settings or the
// network, not a fault: it is told in plain words with what the send found.
bool sendMailWaiting(AppContext& app, QWidget* window, const MailAccount& account,
                     const MailContent& content) {
    const QDateTime now = app.clock().now();
    const std::optional<CaughtError> failure = runWaiting(
        window,
        QStringLiteral("Sending e-mail to %1 ...").arg(headerSafe(account.addresses.receiver)),
        [&](const WorkProgress& progress) {
            sendMail(account, content, now, progress.cancelFlag());
        });
    if (failure && !transferRefusalTold(app, *failure, "msg_1"))
        app.report.ShowRefusal("msg_1", "mail_1", {failure->message});
    return !failure;
}
