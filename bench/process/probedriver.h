#pragma once

// The probe's driver: runs the steps of a script in the program's own window
// as a user's clicks and keys, each timed from its click to the moment the
// outermost event loop is about to wait again with nothing pending.
//
// The script, one command a line, fields separated by tabs:
//
//   login <user> <password>  the user chosen, the password typed, Login
//                            clicked ("login");
//   visit <n>                n vehicles not visited before clicked in the Main
//                            page's list ("visit 1" ...), the site filter
//                            reset (not timed) when the list holds none;
//   revisit                  the first of them clicked again ("revisit");
//   page <button> <step>     a ribbon button clicked, its tab chosen first;
//   click <button> <step>    a button of the window clicked;
//   save <n>                 n fill-ups saved on the Fuel page: New, the
//                            fields typed (not timed), Save ("save 1" ...);
//   choose <grid> <text>     the row of the grid whose second column shows
//                            the text clicked (not timed);
//   check <button>           a radio or check button clicked (not timed);
//   rss <label>              the runner reads the resident memory.
//
// Message boxes are answered Yes, else OK; one that warns or reports an error
// fails the step it came in. Any other dialog is closed and fails its step.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QWidget;
class StallWatch;

class ProbeDriver : public QObject {
public:
    ProbeDriver(QStringList script, int reportFd, int ackFd);

    // Connects to the event loop once it runs.
    void start();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Outcome {
        enum Kind { Sent, Failed, Skipped } kind;
        QString note;
    };
    struct Action {
        QString step; // starts with '-' for a preparation
        std::function<Outcome()> run;
        int retries = 0;
    };

    void plan(const QString& line);
    void planVisit(int number);
    void planSave(int number);
    void then(const QString& step, std::function<Outcome()> run);
    void next();
    // The step's clock started: its SQL, stalls and dialogs are its own.
    void beginStep();
    // The current action again after `prep` (a ribbon tab, the site filter).
    Outcome after(const QString& prep, std::function<Outcome()> run);
    // The outermost loop about to wait: a sentinel posted behind whatever
    // is pending tells, when it arrives with nothing delivered meanwhile,
    // that the loop was idle then.
    void aboutToBlock();
    void endStep(qint64 idleNs);
    void answer(QWidget* dialog);
    void report(const QString& line);

    Outcome press(QWidget* widget);
    Outcome clickNamed(const QString& name);
    Outcome clickRibbon(const QString& name);
    // The row `pick` gives (-1: none) clicked in the grid of that name.
    Outcome clickRow(const QString& grid,
                     const std::function<int(class QAbstractItemModel&)>& pick);
    Outcome visit(int number, const QString& key);
    Outcome typeFillUp();

    int reportFd_;
    int ackFd_;
    std::deque<Action> actions_;
    Action current_;
    QString step_ = QStringLiteral("start-up");
    bool waiting_ = true; // for the login panel first
    bool startup_ = true;
    bool sentinelOut_ = false;
    int deliveredMeanwhile_ = 0;
    int rounds_ = 0;
    qint64 candidateNs_ = 0;
    qint64 candidateMonotonicNs_ = 0;
    bool failed_ = false;
    bool progressShown_ = false;
    QStringList notes_;
    QElapsedTimer clock_;
    StallWatch* stalls_ = nullptr;
    QSet<QObject*> answered_;
    QStringList visited_;      // the rows of the visits, by their key
    QStringList seenVehicles_; // the vehicles shown, by the toolbar's text
    double odometer_ = -1;
};
