#include "app/mailsending.h"

#include "base/appcontext.h"
#include "core/exceptions.h"

#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <memory>
#include <optional>

namespace {

// The free panel of the window's status bar, or nullptr.
QLabel* statusLine(QWidget* window) {
    return window ? window->findChild<QLabel*>(QStringLiteral("StatusBar1Panel1")) : nullptr;
}

} // namespace

bool sendMailWaiting(AppContext& app, QWidget* window, const char* calledBy,
                     const MailAccount& account, const MailContent& content) {
    const QDateTime now = app.clock().now();
    std::optional<CaughtError> failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            sendMail(account, content, now);
        } catch (...) {
            failure = currentError();
        }
    }));
    QPointer<QLabel> status = statusLine(window);
    const QString before = status ? status->text() : QString();
    if (status)
        status->setText(
            QStringLiteral("Sending e-mail to %1 ...").arg(headerSafe(account.addresses.receiver)));
    QEventLoop waiting;
    QObject::connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    worker->start();
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    if (status)
        status->setText(before);
    if (failure) {
        app.report.ShowError(failure->className, failure->message, QString::fromLatin1(calledBy),
                             failure->resultCode);
        return false;
    }
    return true;
}
