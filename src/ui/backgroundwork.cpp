/*
 * Runs slow work on a worker thread while the program's windows keep repainting. runWaiting is the
 * core: it holds its caller in an event loop, shows progress, opens a WorkWindow when the work
 * lasts and returns the caught error. runWaitingOrThrow and runWaitingReported wrap it to rethrow
 * or report that error, while runInBackground returns at once and passes the outcome to a
 * callback. Widgets are changed on the GUI thread: progress arrives there as queued calls, and a
 * cancel request goes back through an atomic flag.
 */
#include "ui/backgroundwork.h"

#include "base/appcontext.h"
#include "base/nettransfer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>
#include <memory>

namespace {

constexpr char kStatusLine[] = "workStatusLine";

// The line the window gave for what work is doing, or nullptr.
QLabel* statusLine(QWidget* window) {
    if (!window)
        return nullptr;
    // Read from the top-level window, so setWorkStatusLine must be given that window and not a
    // child of it. An unset property yields nullptr.
    return qobject_cast<QLabel*>(window->window()->property(kStatusLine).value<QObject*>());
}

// 50 of 200 appends "25 %", and a count beyond the total stays at 100. With an unknown total, 0 or
// less, the text is left as it is.
QString withProgress(const QString& text, qint64 done, qint64 total) {
    if (total > 0)
        return QStringLiteral("%1 %2 %").arg(text).arg(
            qBound(qint64(0), done * 100 / total, qint64(100)));
    return text;
}

// After how long work gets its own window.
constexpr int kWindowAfterMs = 400;

// Rounds up to whole KB, so 1 byte shows as 1 and 1025 bytes as 2.
QString amount(qint64 done, qint64 total) {
    const auto kb = [](qint64 bytes) { return QString::number((bytes + 1023) / 1024); };
    return total > 0 ? QStringLiteral("%1 / %2 KB").arg(kb(done), kb(total))
                     : QStringLiteral("%1 KB").arg(kb(done));
}

// The small window of running work: what runs, how far it is and, for work
// that can stop early, Cancel (Escape too). It never closes by itself: it
// goes when the work has ended, so nothing else can be started meanwhile.
class WorkWindow : public QDialog {
public:
    WorkWindow(QWidget* parent, const QString& text, std::atomic_bool* cancel, WorkAmount unit)
        : QDialog(parent), cancel_(cancel), unit_(unit) {
        setObjectName(QString::fromLatin1(kWorkWindow));
        setWindowTitle(text);
        setWindowModality(Qt::ApplicationModal);
        auto* column = new QVBoxLayout(this);
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        column->addWidget(label);
        bar_ = new QProgressBar(this);
        // An empty range makes the bar a busy indicator; it stays so until show() receives a total
        // above 0.
        bar_->setRange(0, 0);
        column->addWidget(bar_);
        amount_ = new QLabel(this);
        column->addWidget(amount_);
        if (cancel_) {
            auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
            button_ = buttons->button(QDialogButtonBox::Cancel);
            button_->setObjectName(QString::fromLatin1(kWorkCancel));
            connect(buttons, &QDialogButtonBox::rejected, this, &WorkWindow::reject);
            column->addWidget(buttons);
        }
        setMinimumWidth(360);
    }

    void show(qint64 done, qint64 total) {
        if (total > 0) {
            // The bar counts in percent because byte totals can exceed the int that QProgressBar
            // takes.
            bar_->setRange(0, 100);
            bar_->setValue(static_cast<int>(qBound(qint64(0), done * 100 / total, qint64(100))));
        }
        if (unit_ == WorkAmount::Bytes && (done > 0 || total > 0))
            amount_->setText(amount(done, total));
    }

    // Does not call QDialog::reject(), which would hide the window while the work still runs. It
    // only raises the flag, and the work must look at it and stop by itself. The button exists
    // just when cancel_ is set, so it may be used after the test.
    void reject() override {
        if (!cancel_)
            return;
        cancel_->store(true);
        button_->setEnabled(false);
    }

protected:
    // The title bar's close button counts as Cancel, and ignoring the event keeps the window open.
    void closeEvent(QCloseEvent* event) override {
        reject();
        event->ignore();
    }

private:
    std::atomic_bool* cancel_;
    WorkAmount unit_;
    QProgressBar* bar_ = nullptr;
    QLabel* amount_ = nullptr;
    QPushButton* button_ = nullptr;
};

} // namespace

void setWorkStatusLine(QWidget& window, QLabel* line) {
    // Stored as QObject* because statusLine reads the property back as exactly that type.
    window.setProperty(kStatusLine, QVariant::fromValue(static_cast<QObject*>(line)));
}

// Call this on the GUI thread, as it handles widgets directly. The worker uses this function's
// locals by reference, so no path may leave before worker->wait().
std::optional<CaughtError> runWaiting(QWidget* window, const QString& statusText,
                                      const std::function<void(const WorkProgress&)>& work,
                                      WorkCancel cancellable, WorkAmount unit) {
    // The label can be destroyed while the event loops below run; QPointer then turns null, and
    // each later use tests it.
    QPointer<QLabel> status = statusLine(window);
    const QString before = status ? status->text() : QString();
    if (status)
        status->setText(statusText);
    std::atomic_bool cancel{false};
    std::unique_ptr<WorkWindow> shown;
    // Progress reaches the GUI thread through this object; what is still
    // queued when it goes is dropped with it.
    QObject relay;
    struct Last {
        qint64 done = 0, total = 0;
    } last;
    const WorkProgress progress(
        [&relay, &last, &shown, status, statusText](qint64 done, qint64 total) {
            // Called on the worker thread, so it touches no widget and only queues copies of the
            // numbers and the text.
            QMetaObject::invokeMethod(
                &relay,
                [&last, &shown, status, done, total, text = withProgress(statusText, done, total)] {
                    // Kept for a window that opens later, which then starts with the latest
                    // progress instead of an empty bar.
                    last = {done, total};
                    if (status)
                        status->setText(text);
                    if (shown)
                        shown->show(done, total);
                },
                Qt::QueuedConnection);
        },
        &cancel);
    std::optional<CaughtError> failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work(progress);
        } catch (...) {
            // An exception must not leave the thread function. The caller reads failure only after
            // wait(), so it needs no lock.
            failure = currentError();
        }
    }));
    QEventLoop waiting;
    bool ended = false;
    // With waiting as context the lambda runs on the GUI thread, so ended needs no lock either. It
    // is connected before start() so that even very short work cannot finish unnoticed.
    QObject::connect(worker.get(), &QThread::finished, &waiting, [&] {
        ended = true;
        waiting.quit();
    });
    // The first loop ends by whichever comes first: work of 100 ms ends it through finished and
    // shows no window, work of 2 seconds is still running when the timer fires.
    QTimer::singleShot(kWindowAfterMs, &waiting, &QEventLoop::quit);
    worker->start();
    // A short work keeps the user's input waiting; a longer one gets its
    // window, which alone takes input.
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    if (!ended) {
        shown = std::make_unique<WorkWindow>(
            window, statusText, cancellable == WorkCancel::Yes ? &cancel : nullptr, unit);
        shown->show(last.done, last.total);
        // Qualified because WorkWindow::show(done, total) hides the base class's show().
        shown->QDialog::show();
        waiting.exec();
    }
    // finished is emitted shortly before the thread has really ended, and a QThread must not be
    // destroyed while it runs.
    worker->wait();
    shown.reset();
    // Progress texts still queued must not overwrite the restored line.
    QCoreApplication::removePostedEvents(&relay);
    if (status)
        status->setText(before);
    return failure;
}

// Keeps the exception itself, so the caller can catch its original type. It is caught inside the
// work, which is why the result of runWaiting can be ignored.
void runWaitingOrThrow(QWidget* window, const QString& statusText,
                       const std::function<void(const WorkProgress&)>& work, WorkCancel cancel,
                       WorkAmount amount) {
    std::exception_ptr thrown;
    runWaiting(
        window, statusText,
        [&](const WorkProgress& progress) {
            try {
                work(progress);
            } catch (...) {
                thrown = std::current_exception();
            }
        },
        cancel, amount);
    if (thrown)
        std::rethrow_exception(thrown);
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

// Returns true when nothing is left to tell: a cancelled transfer passes silently, a refused one
// is shown here. On false the caller still has the error to report. The temporary exceptions serve
// only to supply their class names.
bool transferRefusalTold(AppContext& app, const CaughtError& failure, const char* captionId) {
    if (failure.className == QLatin1String(ETransferCancelled(QString()).className()))
        return true;
    if (failure.className != QLatin1String(ETransferRefused(QString()).className()))
        return false;
    app.report.ShowRefusal(captionId, "net_1", {failure.message});
    return true;
}

void runInBackground(QObject* context, std::function<void()> work,
                     std::function<void(std::optional<CaughtError>)> done) {
    // Shared by the thread and the callback, because this function returns before either has
    // finished with it.
    auto failure = std::make_shared<std::optional<CaughtError>>();
    QThread* worker = QThread::create([work = std::move(work), failure] {
        try {
            work();
        } catch (...) {
            *failure = currentError();
        }
    });
    // No one else owns the worker, so it deletes itself once finished.
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // done runs in context's thread and is dropped if context is destroyed first; the work itself
    // still runs to its end, so it must not rely on context being alive.
    QObject::connect(worker, &QThread::finished, context,
                     [done = std::move(done), failure] { done(*failure); });
    worker->start();
}
