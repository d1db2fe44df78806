/*
 * Plays a script of tab-separated commands against the running application with synthetic mouse
 * and key events, and reports how long each step took until the event loop came to rest. The
 * constructor turns the script into a queue of actions, and next() runs them one at a time. An
 * action that sends input calls beginStep first, which restarts the clock; then aboutToBlock,
 * event and eventFilter together find the moment of rest, and endStep reports it and schedules
 * next(). Dialogs that open on the way are answered from the event filter, and their texts end up
 * in the step's notes.
 */
#include "probedriver.h"

#include "probeprotocol.h"
#include "probestalls.h"
#include "probetrace.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <time.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Between steps, for what a step left to timers.
constexpr int kGapMs = 100;
// Rounds of the idle test after which a loop that never rests counts as idle.
constexpr int kMaxRounds = 500;

// Registered at run time, so the number cannot clash with another event type registered the same
// way in the application.
const QEvent::Type kSentinel = static_cast<QEvent::Type>(QEvent::registerEventType());

// Absolute time on the system's monotonic clock, unlike clock_, which counts from its last
// restart. 5 s and 20 ns give 5000000020.
qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The widget of that name a user can reach (shown and enabled), else any.
QWidget* named(const QString& name) {
    // The fallback lets callers tell a control that is hidden or disabled from one that does not
    // exist, for which the result is null.
    QWidget* any = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != name)
            continue;
        if (w->isVisible() && w->isEnabled())
            return w;
        if (!any)
            any = w;
    }
    return any;
}

// sendEvent delivers at once, so the widget's handlers have run when this returns. If one of them
// opens a modal dialog with its own loop, the return waits for that dialog.
void mouseClick(QWidget* widget, QPoint at) {
    QPointer<QWidget> target(widget);
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // Handling the press may have deleted the widget; the QPointer is null then and no release is
    // sent.
    if (!target)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void key(QWidget* widget, int code, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// The edit clicked, its text selected (Ctrl+A) and replaced key by key.
void type(QLineEdit* edit, const QString& text) {
    mouseClick(edit, edit->rect().center());
    key(edit, Qt::Key_A, Qt::ControlModifier, {});
    // With text to type, the first key replaces the selection; with none, Delete has to clear it.
    if (text.isEmpty())
        key(edit, Qt::Key_Delete, Qt::NoModifier, {});
    // Qt's key codes for Latin letters are those of the capitals, so "a" goes out as code 0x41
    // (Key_A) with the text "a".
    for (const QChar c : text)
        key(edit, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

// The entry showing `text`, else the first that is not empty, chosen as a
// pick in the list does.
void choose(QComboBox* box, const QString& text) {
    // An empty or unknown text leaves -1, and the loop then takes the first entry with a text: for
    // the entries "" and "Diesel" that is index 1.
    int at = text.isEmpty() ? -1 : box->findText(text);
    for (int i = 0; at < 0 && i < box->count(); ++i)
        if (!box->itemText(i).isEmpty())
            at = i;
    if (at < 0 || at == box->currentIndex())
        return;
    box->setCurrentIndex(at);
    // setCurrentIndex does not send activated, which Qt keeps for a user's pick, so handlers
    // connected to it would not run without this.
    emit box->activated(at);
}

// The text of a row that tells it from the others.
QString rowKey(const QAbstractItemModel& model, int row) {
    // Identifies a row by content, so visit can find it again after the list was reordered or
    // filtered. The bar keeps "AB", "C" apart from "A", "BC".
    return model.index(row, 0).data().toString() + QLatin1Char('|') +
           model.index(row, 1).data().toString();
}

// Makes a text fit one field of a report line, where a tab separates fields and a newline ends the
// line. Longer texts are cut at 160 characters.
QString oneLine(QString text) {
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.simplified().left(160);
}

} // namespace

ProbeDriver::ProbeDriver(QStringList script, int reportFd, int ackFd)
    : reportFd_(reportFd), ackFd_(ackFd) {
    // Runs from construction, so a time taken before the first beginStep restarts it includes the
    // application's start.
    clock_.start();
    // From now on: the pings wait in the queue until the loop first runs.
    stalls_ = new StallWatch(this);
    for (const QString& line : script)
        plan(line);
}

// Hooks into the event loop but runs no action itself. The filter sits on the application object
// and so sees events for all objects of the main thread.
void ProbeDriver::start() {
    qApp->installEventFilter(this);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &ProbeDriver::aboutToBlock);
    // A dialog shown before the filter was there.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QDialog*>(w)) {
            // A made-up show event sends such a dialog down the same path as later ones, including
            // the check that it is answered once.
            QShowEvent shown;
            eventFilter(w, &shown);
        }
}

// Writes straight to the descriptor without a buffer, so the line is out before the next input is
// sent. A write may take part of the bytes, hence the loop; if one fails, the rest of the line is
// dropped.
void ProbeDriver::report(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(reportFd_, bytes.constData() + written,
                                  static_cast<size_t>(bytes.size() - written));
        if (n <= 0)
            return;
        written += n;
    }
}

void ProbeDriver::then(const QString& step, std::function<Outcome()> run) {
    actions_.push_back(Action{step, std::move(run)});
}

// Only queues actions; controls are looked up when an action runs, since they may not exist yet.
// Missing fields read as empty and a missing count as 0, which queues nothing.
void ProbeDriver::plan(const QString& line) {
    const QStringList f = line.split(QLatin1Char('\t'));
    const QString command = f.value(0).trimmed();
    if (command == QLatin1String("login")) {
        const QString user = f.value(1);
        const QString password = f.value(2);
        then(QStringLiteral("-type login"), [this, user, password]() -> Outcome {
            auto* users = qobject_cast<QComboBox*>(named(QStringLiteral("username")));
            auto* edit = qobject_cast<QLineEdit*>(named(QStringLiteral("password")));
            if (!users || !edit)
                return {Outcome::Failed, QStringLiteral("no login panel")};
            beginStep();
            choose(users, user);
            type(edit, password);
            return {Outcome::Sent, {}};
        });
        then(QStringLiteral("login"), [this] { return clickNamed(QStringLiteral("btnLogin")); });
    } else if (command == QLatin1String("visit")) {
        // "visit" with 3 queues visit 1, visit 2 and visit 3. The empty key means any vehicle not
        // seen so far.
        for (int i = 1; i <= f.value(1).toInt(); ++i)
            then(QStringLiteral("visit %1").arg(i), [this, i] { return visit(i, {}); });
    } else if (command == QLatin1String("revisit")) {
        then(QStringLiteral("revisit"), [this]() -> Outcome {
            if (visited_.isEmpty())
                return {Outcome::Failed, QStringLiteral("no vehicle was visited")};
            // Number 0 keeps the row from being added to visited_ a second time.
            return visit(0, visited_.first());
        });
    } else if (command == QLatin1String("page")) {
        const QString button = f.value(1);
        then(f.value(2), [this, button] { return clickRibbon(button); });
    } else if (command == QLatin1String("click")) {
        const QString button = f.value(1);
        then(f.value(2), [this, button] { return clickNamed(button); });
    } else if (command == QLatin1String("check")) {
        const QString button = f.value(1);
        then(QStringLiteral("-check ") + button, [this, button] { return clickNamed(button); });
    } else if (command == QLatin1String("save")) {
        for (int i = 1; i <= f.value(1).toInt(); ++i)
            planSave(i);
    } else if (command == QLatin1String("choose")) {
        const QString grid = f.value(1);
        const QString text = f.value(2);
        then(QStringLiteral("-choose ") + text, [this, grid, text] {
            return clickRow(grid, [text](QAbstractItemModel& model) {
                for (int r = 0; r < model.rowCount(); ++r)
                    if (model.index(r, 1).data().toString() == text)
                        return r;
                return -1;
            });
        });
    } else if (command == QLatin1String("rss")) {
        const QString label = f.value(1);
        // Stops the whole event loop until a line arrives on the acknowledgement descriptor, so
        // the process stands still while the other side measures. Reading byte by byte takes
        // nothing beyond the newline; end of input or an error also ends the wait.
        then(QStringLiteral("-rss"), [this, label]() -> Outcome {
            report(QStringLiteral("rss\t") + label);
            char c = 0;
            while (::read(ackFd_, &c, 1) == 1 && c != '\n') {
            }
            return {Outcome::Skipped, {}};
        });
    } else if (!command.isEmpty()) {
        // Queued as a failing action, so the report names the unknown command at its place in the
        // script.
        then(QStringLiteral("script"), [command]() -> Outcome {
            return {Outcome::Failed, QStringLiteral("unknown command ") + command};
        });
    }
}

// Opening the form, typing and saving are separate steps with separate times. The first is skipped
// when the save button can already be used.
void ProbeDriver::planSave(int number) {
    then(QStringLiteral("-new fill-up"), [this]() -> Outcome {
        QWidget* save = named(QStringLiteral("btnSaveFuel"));
        if (save && save->isVisible() && save->isEnabled())
            return {Outcome::Skipped, {}};
        return clickNamed(QStringLiteral("btnNewFuel"));
    });
    then(QStringLiteral("-type fill-up"), [this] { return typeFillUp(); });
    then(QStringLiteral("save %1").arg(number),
         [this] { return clickNamed(QStringLiteral("btnSaveFuel")); });
}

ProbeDriver::Outcome ProbeDriver::typeFillUp() {
    const auto edit = [](const char* name) {
        return qobject_cast<QLineEdit*>(named(QString::fromLatin1(name)));
    };
    QLineEdit* date = edit("dbfueldate");
    QLineEdit* odometer = edit("dbfuelodometer");
    QLineEdit* quantity = edit("dbfuelquantity");
    QLineEdit* cost = edit("dbfuelcost");
    if (!date || !odometer || !quantity || !cost || !odometer->isVisible())
        return {Outcome::Failed, QStringLiteral("no fill-up fields")};
    // Negative means no reading has been taken yet. A toolbar text of "12 345.6" becomes 12345.6,
    // then 13345.6 here and 13845.6 below, typed as 13846; the next fill-up is 500 higher. Without
    // any digits the count starts from 0.
    if (odometer_ < 0) {
        // Beyond the vehicle's last reading, as the toolbar shows it.
        QString shown;
        if (QLineEdit* current = edit("odometer"))
            for (const QChar c : current->text())
                if (c.isDigit() || c == QLatin1Char('.'))
                    shown += c;
        odometer_ = shown.toDouble() + 1000;
    }
    odometer_ += 500;
    beginStep();
    // The date New proposes, typed again.
    type(date, date->text());
    type(odometer, QString::number(odometer_, 'f', 0));
    type(quantity, QStringLiteral("40"));
    type(cost, QStringLiteral("60"));
    // The empty text picks the first entry that is not blank. Boxes that are not there are passed
    // over.
    for (const char* name : {"dbfueltype", "dbfuelbrand", "dbfuelproduct"})
        if (auto* box = qobject_cast<QComboBox*>(named(QString::fromLatin1(name))))
            choose(box, {});
    return {Outcome::Sent, {}};
}

// An empty key asks for the next vehicle not yet visited, a given one for exactly that row. A
// number above 0 records the row in visited_.
ProbeDriver::Outcome ProbeDriver::visit(int number, const QString& key) {
    // The vehicle shown now (at first the one the login brought back) was
    // visited.
    if (auto* shown = qobject_cast<QLineEdit*>(named(QStringLiteral("vehicle"))))
        if (!shown->text().isEmpty() && !seenVehicles_.contains(shown->text()))
            seenVehicles_ << shown->text();
    // Looks for the name of a vehicle already shown in up to four leading columns of the row.
    const auto isCurrent = [&](QAbstractItemModel& model, int r) {
        for (int c = 0; c < std::min(4, model.columnCount()); ++c)
            if (seenVehicles_.contains(model.index(r, c).data().toString()))
                return true;
        return false;
    };
    bool found = false;
    const Outcome outcome = clickRow(QStringLiteral("DBGrid8"), [&](QAbstractItemModel& model) {
        for (int r = 0; r < model.rowCount(); ++r) {
            const QString k = rowKey(model, r);
            // The row is recorded as soon as it is picked, before the click, so a later visit does
            // not pick it again even if this click fails.
            if (key.isEmpty() ? !visited_.contains(k) && !isCurrent(model, r) : k == key) {
                found = true;
                if (number > 0)
                    visited_ << k;
                return r;
            }
        }
        return -1;
    });
    // Only a missing row leads to a second try with the site filter reset. The retry count limits
    // that to one, or a list without a match would loop forever.
    if (found || outcome.kind != Outcome::Failed || current_.retries > 0)
        return outcome;
    // The list holds only the chosen site's vehicles.
    return after(QStringLiteral("-reset site filter"),
                 [this] { return clickNamed(QStringLiteral("btnResetSiteFilter")); });
}

// Puts a preparing action in front of the queue and the current one right behind it, with its
// retry count raised. With visit 2 running and visit 3 waiting, the queue becomes prep, visit 2,
// visit 3. Skipped makes next() go on without waiting or reporting an end.
ProbeDriver::Outcome ProbeDriver::after(const QString& prep, std::function<Outcome()> run) {
    Action again = current_;
    ++again.retries;
    actions_.push_front(again);
    actions_.push_front(Action{prep, std::move(run)});
    return {Outcome::Skipped, {}};
}

// Called after the controls are found and right before the first input, so searching is not timed.
// It clears what the previous step left behind and restarts the clock last, which keeps the
// report's write out of the time as well.
void ProbeDriver::beginStep() {
    step_ = current_.step;
    probe::setTraceStep(step_.toStdString());
    report(QStringLiteral("begin\t") + step_);
    if (stalls_)
        stalls_->reset();
    progressShown_ = false;
    failed_ = false;
    notes_.clear();
    rounds_ = 0;
    clock_.restart();
}

// The step must begin before the click, because the handlers already run inside it.
ProbeDriver::Outcome ProbeDriver::press(QWidget* widget) {
    beginStep();
    mouseClick(widget, widget->rect().center());
    return {Outcome::Sent, {}};
}

ProbeDriver::Outcome ProbeDriver::clickNamed(const QString& name) {
    QWidget* w = named(name);
    if (!w)
        return {Outcome::Failed, QStringLiteral("no control ") + name};
    if (!w->isVisible() || !w->isEnabled())
        return {Outcome::Failed, name + QStringLiteral(" is hidden or disabled")};
    return press(w);
}

ProbeDriver::Outcome ProbeDriver::clickRibbon(const QString& name) {
    QWidget* b = named(name);
    if (!b)
        return {Outcome::Failed, QStringLiteral("no ribbon button ") + name};
    // A button on a tab that is not chosen counts as hidden. After one try at the tab, clickNamed
    // below reports it if it is still hidden.
    if (!b->isVisible() && current_.retries == 0) {
        // The button's tab chosen first, by a click on it.
        for (QWidget* page = b; page && page->parentWidget(); page = page->parentWidget()) {
            // QTabWidget keeps its pages in an inner QStackedWidget, so the page is the ancestor
            // whose parent is that stack and whose grandparent is the tab widget.
            auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
            if (!qobject_cast<QStackedWidget*>(page->parentWidget()) || !tabs)
                continue;
            const int index = tabs->indexOf(page);
            auto* bar = tabs->findChild<QTabBar*>();
            if (index < 0 || !bar)
                break;
            return after(QStringLiteral("-ribbon tab"), [this, bar, index]() -> Outcome {
                beginStep();
                mouseClick(bar, bar->tabRect(index).center());
                return {Outcome::Sent, {}};
            });
        }
    }
    return clickNamed(name);
}

// Asks pick for a row of the list's model, -1 meaning none, and clicks that row in its first
// column with a visible area.
ProbeDriver::Outcome ProbeDriver::clickRow(const QString& grid,
                                           const std::function<int(QAbstractItemModel&)>& pick) {
    auto* view = qobject_cast<QAbstractItemView*>(named(grid));
    if (!view || !view->model() || !view->isVisible())
        return {Outcome::Failed, QStringLiteral("no list ") + grid};
    const int row = pick(*view->model());
    if (row < 0)
        return {Outcome::Failed, QStringLiteral("no such row in ") + grid};
    // The first column shown.
    QModelIndex index;
    for (int c = 0; c < view->model()->columnCount() && !index.isValid(); ++c) {
        index = view->model()->index(row, c);
        // Scrolled before measuring, because an item outside the view may have no usable
        // rectangle. This happens before beginStep and is not timed.
        view->scrollTo(index);
        if (view->visualRect(index).isEmpty())
            index = {};
    }
    if (!index.isValid())
        return {Outcome::Failed, QStringLiteral("no column shown in ") + grid};
    beginStep();
    // visualRect is in the viewport's coordinates, so the click goes to the viewport and not to
    // the view.
    mouseClick(view->viewport(), view->visualRect(index).center());
    return {Outcome::Sent, {}};
}

void ProbeDriver::next() {
    if (actions_.empty()) {
        probe::setTraceStep("-end");
        probe::flushTrace();
        report(QStringLiteral("done"));
        return;
    }
    // Copied and removed before it runs, since the action may push to the front of the queue
    // through after(), which also reads current_.
    current_ = actions_.front();
    actions_.pop_front();
    const Outcome outcome = current_.run();
    switch (outcome.kind) {
    case Outcome::Sent:
        // Set once the input has been handled, so a loop that ran inside a click cannot end the
        // step early. From here on aboutToBlock looks for the moment of rest.
        waiting_ = true;
        return;
    case Outcome::Skipped:
        // Goes through the event loop instead of calling itself, so a row of skipped actions does
        // not nest.
        QTimer::singleShot(0, this, &ProbeDriver::next);
        return;
    case Outcome::Failed:
        // The action may have failed before beginStep, with step_ still naming the previous one.
        // The line has the same fields as endStep's, with zeros for time, stall and progress.
        step_ = current_.step;
        report(QStringLiteral("end\t%1\t0\tfailed\t0\t0\t%2").arg(step_, oneLine(outcome.note)));
        QTimer::singleShot(kGapMs, this, &ProbeDriver::next);
        return;
    }
}

// The dispatcher is about to wait, which may be the end of the step. Level 1 is the outermost
// loop; a dialog's nested loop does not count. During startup the login panel must be visible too.
void ProbeDriver::aboutToBlock() {
    if (!waiting_ || sentinelOut_ || QThread::currentThread()->loopLevel() != 1)
        return;
    if (startup_) {
        QWidget* login = named(QStringLiteral("pnlLogin"));
        if (!login || !login->isVisible())
            return;
    }
    sentinelOut_ = true;
    deliveredMeanwhile_ = 0;
    // The time is taken before the sentinel is posted, so the check itself does not lengthen the
    // step.
    candidateNs_ = clock_.nsecsElapsed();
    candidateMonotonicNs_ = monotonicNs();
    // Low priority lets events already posted at normal priority go first, and eventFilter counts
    // them.
    QCoreApplication::postEvent(this, new QEvent(kSentinel), Qt::LowEventPriority);
}

bool ProbeDriver::event(QEvent* event) {
    if (event->type() != kSentinel)
        return QObject::event(event);
    sentinelOut_ = false;
    // With nothing delivered since the candidate time, the loop was truly at rest. Otherwise the
    // step stays open and the next aboutToBlock takes a new candidate; the 501st such round ends
    // the step regardless, with a note.
    if (waiting_ && (deliveredMeanwhile_ == 0 || ++rounds_ > kMaxRounds)) {
        waiting_ = false;
        if (rounds_ > kMaxRounds)
            notes_ << QStringLiteral("the event loop never rested");
        endStep(candidateNs_);
    }
    return true;
}

void ProbeDriver::endStep(qint64 idleNs) {
    if (startup_) {
        startup_ = false;
        // Given as absolute monotonic time, so it can be compared with a start time taken outside
        // this process.
        report(QStringLiteral("ready\t%1").arg(candidateMonotonicNs_));
    }
    if (step_.startsWith(QLatin1String("visit")) || step_ == QLatin1String("revisit"))
        if (auto* shown = qobject_cast<QLineEdit*>(named(QStringLiteral("vehicle"))))
            notes_ << QStringLiteral("vehicle ") + shown->text();
    const double ms = static_cast<double>(idleNs) / 1e6;
    const double stall = stalls_ ? stalls_->longestMs() : 0;
    report(QStringLiteral("end\t%1\t%2\t%3\t%4\t%5\t%6")
               .arg(step_)
               .arg(ms, 0, 'f', 2)
               .arg(failed_ ? QStringLiteral("failed") : QStringLiteral("ok"))
               .arg(stall, 0, 'f', 1)
               .arg(progressShown_ ? 1 : 0)
               .arg(oneLine(notes_.join(QStringLiteral("; ")))));
    // Statements run in the gap before the next step are traced under this name, not under the
    // finished step's.
    probe::setTraceStep("-after " + step_.toStdString());
    QTimer::singleShot(kGapMs, this, &ProbeDriver::next);
}

bool ProbeDriver::eventFilter(QObject* watched, QEvent* event) {
    // The driver's own sentinel and the stall watch's events are left out; counted, they would
    // make the loop look busy.
    if (sentinelOut_ && watched != this && watched != stalls_)
        ++deliveredMeanwhile_;
    if (!watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Hide) {
        // A dialog object that is shown again later gets a new answer.
        answered_.remove(w);
    } else if (event->type() == QEvent::Show && w->isWindow()) {
        const QString name = w->objectName();
        if (qobject_cast<QProgressDialog*>(w) || name == QLatin1String("statementProgress") ||
            name == QLatin1String("workProgress")) {
            // Progress windows are noted but not answered, so the work they stand for goes on.
            progressShown_ = true;
        } else if (qobject_cast<QDialog*>(w) && !answered_.contains(w)) {
            answered_.insert(w);
            QPointer<QWidget> dialog(w);
            // The dialog is still being shown at this point. The timer fires once a loop runs
            // again, the dialog's own if it is modal, and by then it may be closed or deleted.
            QTimer::singleShot(0, this, [this, dialog] {
                if (dialog && dialog->isVisible())
                    answer(dialog);
            });
        }
    }
    return false;
}

// Closes a dialog so the script can go on, leaving a note and, where it counts as a failure,
// failed_ for endStep to report. A message box fails the step if its icon is critical or warning.
void ProbeDriver::answer(QWidget* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        const bool bad =
            box->icon() == QMessageBox::Critical || box->icon() == QMessageBox::Warning;
        notes_ << (bad ? QStringLiteral("error: ") : QStringLiteral("message: ")) +
                      oneLine(box->text());
        failed_ = failed_ || bad;
        // Yes is preferred, then Ok, the default button and finally the first one, so questions
        // are agreed to.
        QAbstractButton* b = box->button(QMessageBox::Yes);
        if (!b)
            b = box->button(QMessageBox::Ok);
        if (!b)
            b = box->defaultButton();
        if (!b && !box->buttons().isEmpty())
            b = box->buttons().first();
        if (b) {
            mouseClick(b, b->rect().center());
            return;
        }
    }
    // Reached by dialogs that are not message boxes and by boxes without a button. The script has
    // no answer for them, so the step fails and the dialog is rejected.
    notes_ << QStringLiteral("dialog: ") + oneLine(dialog->windowTitle());
    failed_ = true;
    if (auto* d = qobject_cast<QDialog*>(dialog))
        d->reject();
}
