#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class AppContext;
class Connection;
class QProgressDialog;
class QWidget;

// SQL that a user typed or stored may run for a long time, or for ever.
// While a watch lives, a statement running on its connection keeps the
// window answering: after a short while a small window says that it runs
// and offers Cancel, and the program's events are handled every few
// milliseconds (the window is modal, so nothing else can be started
// meanwhile). Cancel interrupts the statement, which then fails with the
// engine's "interrupted" (see wasInterrupted).
class StatementWatch {
public:
    // `parent` is the window the progress window belongs to; it says so in
    // the current language (db_20, its button db_21).
    StatementWatch(AppContext& app, Connection& connection, QWidget* parent);
    ~StatementWatch();
    StatementWatch(const StatementWatch&) = delete;
    StatementWatch& operator=(const StatementWatch&) = delete;

    // The object name of the progress window, for whoever looks for it.
    static constexpr char kWindow[] = "statementProgress";

private:
    static int progress(void* self);
    int progress();

    Connection& connection_;
    QPointer<QWidget> parent_;
    QString label_;
    QString cancel_;
    QElapsedTimer running_;
    QElapsedTimer sinceEvents_;
    QProgressDialog* window_ = nullptr;
    bool cancelled_ = false;
};
