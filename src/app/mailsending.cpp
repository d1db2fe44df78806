#include "app/mailsending.h"

#include "base/appcontext.h"
#include "base/dialogs.h"
#include "base/settingskeys.h"
#include "ui/backgroundwork.h"

// A mail the server did not take (none answers, it refuses the login or the
// receiver, no host is set) is the user's to mend in the settings or the
// network, not a fault: it is told in plain words with what the send found.
bool sendMailWaiting(AppContext& app, QWidget* window, const MailAccount& stored,
                     const MailContent& content) {
    MailAccount account = stored;
    // The stored password goes to no server but the one it was given for:
    // after the host, the port or the TLS choice changed, it is asked again
    // (and kept for the new server); no answer, no mail.
    if (!account.password.isEmpty() && !passwordBelongsToServer(app.ini, account)) {
        const std::optional<QString> typed = app.dialogs().password(
            app.texts.text("mail_3"),
            app.texts.text("mail_2").replace(
                QLatin1String("%1"),
                account.host + QLatin1Char(':') +
                    (account.port.isEmpty() ? QString(keys::EmailPortFallback) : account.port)));
        if (!typed)
            return false;
        account.password = *typed;
        app.ini.set(keys::EmailSMTPPassword, *typed);
        bindMailPassword(app.ini);
    }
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
