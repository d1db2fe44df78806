#pragma once

#include "core/exceptions.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

class AppContext;
class QLabel;
class QObject;
class QWidget;

// The label of the window `window` that shows what long work is doing (the
// status bar's free panel); the work a widget of that window runs shows its
// text there.
void setWorkStatusLine(QWidget& window, QLabel* line);

// What a worker reports while it runs: bytes (or steps) done and the total,
// 0 while unknown. Safe to call from the worker thread. It also carries the
// flag the user's Cancel sets, for work that can stop early (a transfer
// takes it as TransferOptions::cancel).
class WorkProgress {
public:
    WorkProgress() = default;
    WorkProgress(std::function<void(qint64, qint64)> report, const std::atomic_bool* cancel)
        : report_(std::move(report)), cancel_(cancel) {}
    void operator()(qint64 done, qint64 total) const {
        if (report_)
            report_(done, total);
    }
    const std::atomic_bool* cancelFlag() const { return cancel_; }

private:
    std::function<void(qint64, qint64)> report_;
    const std::atomic_bool* cancel_ = nullptr;
};

// Whether the work ends early when the user asks it to (it watches
// WorkProgress::cancelFlag()).
enum class WorkCancel { No, Yes };

// What the work counts in its progress: bytes (the window shows the amount
// in KB beside the bar) or steps such as records (the bar alone).
enum class WorkAmount { Bytes, Steps };

// Runs `work` on a worker thread and returns when it has ended; meanwhile the
// window is repainted and its timers run, and the status line of `window`
// shows `statusText` with the progress reported. Work that lasts more than a
// moment gets a small modal window (kWorkWindow) with the text and a
// progress bar, and with Cancel when the work can be cancelled; user input
// reaches only that window, so nothing can start a second transfer
// meanwhile. Returns the error the work threw, if any. The work must end by
// itself (its transfers carry time-outs) or on Cancel.
std::optional<CaughtError> runWaiting(QWidget* window, const QString& statusText,
                                      const std::function<void(const WorkProgress&)>& work,
                                      WorkCancel cancel = WorkCancel::Yes,
                                      WorkAmount amount = WorkAmount::Bytes);

// runWaiting for work whose errors the caller handles as its own: the
// exception the work threw is thrown again here, on the window's thread,
// once the work has ended, so a guarded handler reports it under its name
// and a refusal is told in plain words.
void runWaitingOrThrow(QWidget* window, const QString& statusText,
                       const std::function<void(const WorkProgress&)>& work,
                       WorkCancel cancel = WorkCancel::Yes, WorkAmount amount = WorkAmount::Bytes);

// The object names of the window shown while work runs, and of its Cancel.
inline constexpr char kWorkWindow[] = "workProgress";
inline constexpr char kWorkCancel[] = "btnCancelWork";

// runWaiting, with a failure reported through the error report under
// `calledBy`. True when the work ended without an error.
bool runWaitingReported(AppContext& app, QWidget* window, const char* calledBy,
                        const QString& statusText,
                        const std::function<void(const WorkProgress&)>& work);

// A transfer the user waited for failed: a cancel by the user is not told,
// and a server that sent more than the download may hold or stalled is told
// plainly under `captionId` (net_1). True when the failure was one of these,
// so that nothing more is to be told.
bool transferRefusalTold(AppContext& app, const CaughtError& failure, const char* captionId);

// Runs `work` on a worker thread and returns at once; `done` runs later on
// the GUI thread with the work's error, if any, unless `context` is gone by
// then. For work nobody waits for (checks at start-up, timers).
void runInBackground(QObject* context, std::function<void()> work,
                     std::function<void(std::optional<CaughtError>)> done);
