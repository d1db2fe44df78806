#include "ui/statementwatch.h"

#include "base/appcontext.h"
#include "data/connection.h"

#include <QApplication>
#include <QProgressDialog>

#include <sqlite3.h>

namespace {

// How often the engine asks (in its virtual machine's steps), after how long
// the window shows, and how often events are handled meanwhile.
constexpr int kSteps = 10000;
constexpr qint64 kShowAfterMs = 400;
constexpr qint64 kEventsEveryMs = 25;

} // namespace

StatementWatch::StatementWatch(AppContext& app, Connection& connection, QWidget* parent)
    : connection_(connection), parent_(parent), label_(app.texts.text("db_20")),
      cancel_(app.texts.text("db_21")) {
    running_.start();
    sinceEvents_.start();
    sqlite3_progress_handler(connection_.handle(), kSteps, &StatementWatch::progress, this);
}

StatementWatch::~StatementWatch() {
    sqlite3_progress_handler(connection_.handle(), 0, nullptr, nullptr);
    delete window_;
}

int StatementWatch::progress(void* self) {
    return static_cast<StatementWatch*>(self)->progress();
}

// Nothing handled here may use the watched connection: the modal window
// keeps the user from starting anything, and the pages let go of their
// earlier results before they run a statement.
int StatementWatch::progress() {
    if (cancelled_)
        return 1;
    if (running_.elapsed() < kShowAfterMs || sinceEvents_.elapsed() < kEventsEveryMs)
        return 0;
    if (!window_) {
        window_ = new QProgressDialog(label_, cancel_, 0, 0, parent_);
        window_->setObjectName(QString::fromLatin1(kWindow));
        window_->setWindowModality(Qt::ApplicationModal);
        window_->setMinimumDuration(0);
        window_->setAutoClose(false);
        window_->setAutoReset(false);
        window_->show();
    }
    QApplication::processEvents();
    sinceEvents_.restart();
    cancelled_ = window_->wasCanceled();
    return cancelled_ ? 1 : 0;
}
