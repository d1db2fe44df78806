#include "ui/backgroundwork.h"

#include "base/appcontext.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <memory>

namespace {

// The free panel of the window's status bar, or nullptr.
QLabel* statusLine(QWidget* window) {
    return window ? window->findChild<QLabel*>(QStringLiteral("StatusBar1Panel1")) : nullptr;
}

QString withProgress(const QString& text, qint64 done, qint64 total) {
    if (total > 0)
        return QStringLiteral("%1 %2 %").arg(text).arg(qBound(qint64(0), done * 100 / total, qint64(100)));
    return text;
}

} // namespace

std::optional<CaughtError> runWaiting(QWidget* window, const QString& statusText,
                                      const std::function<void(const WorkProgress&)>& work) {
    QPointer<QLabel> status = statusLine(window);
    const QString before = status ? status->text() : QString();
    if (status)
        status->setText(statusText);
    const WorkProgress progress = [status, statusText](qint64 done, qint64 total) {
        if (!status)
            return;
        QMetaObject::invokeMethod(
            status.data(),
            [status, text = withProgress(statusText, done, total)] {
                if (status)
                    status->setText(text);
            },
            Qt::QueuedConnection);
    };
    std::optional<CaughtError> failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work(progress);
        } catch (...) {
            failure = currentError();
        }
    }));
    QEventLoop waiting;
    QObject::connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    worker->start();
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    // Progress texts still queued must not overwrite the restored line.
    QCoreApplication::sendPostedEvents(status.data());
    if (status)
        status->setText(before);
    return failure;
}

bool runWaitingReported(AppContext& app, QWidget* window, const char* calledBy,
                        const QString& statusText,
                        const std::function<void(const WorkProgress&)>& work) {
    const std::optional<CaughtError> failure = runWaiting(window, statusText, work);
    if (failure)
        app.report.ShowError(failure->className, failure->message, QString::fromLatin1(calledBy),
                             failure->resultCode);
    return !failure;
}

void runInBackground(QObject* context, std::function<void()> work,
                     std::function<void(std::optional<CaughtError>)> done) {
    auto failure = std::make_shared<std::optional<CaughtError>>();
    QThread* worker = QThread::create([work = std::move(work), failure] {
        try {
            work();
        } catch (...) {
            *failure = currentError();
        }
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(worker, &QThread::finished, context,
                     [done = std::move(done), failure] { done(*failure); });
    worker->start();
}
