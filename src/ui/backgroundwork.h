#pragma once

#include "core/exceptions.h"

#include <QString>

#include <functional>
#include <optional>

class AppContext;
class QObject;
class QWidget;

// What a worker reports while it runs: bytes (or steps) done and the total,
// 0 while unknown. Safe to call from the worker thread.
using WorkProgress = std::function<void(qint64 done, qint64 total)>;

// Runs `work` on a worker thread and returns when it has ended; meanwhile the
// window is repainted and its timers run, and the status line of `window`
// shows `statusText` with the progress reported. User input waits until the
// work is done, so nothing can start a second transfer meanwhile. Returns
// the error the work threw, if any. The work must end by itself (its
// transfers carry time-outs).
std::optional<CaughtError> runWaiting(QWidget* window, const QString& statusText,
                                      const std::function<void(const WorkProgress&)>& work);

// runWaiting, with a failure reported through the error report under
// `calledBy`. True when the work ended without an error.
bool runWaitingReported(AppContext& app, QWidget* window, const char* calledBy,
                        const QString& statusText,
                        const std::function<void(const WorkProgress&)>& work);

// Runs `work` on a worker thread and returns at once; `done` runs later on
// the GUI thread with the work's error, if any, unless `context` is gone by
// then. For work nobody waits for (checks at start-up, timers).
void runInBackground(QObject* context, std::function<void()> work,
                     std::function<void(std::optional<CaughtError>)> done);
