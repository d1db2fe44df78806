/*
 * Starts the program with the probe preloaded and turns the probe's report lines into a
 * ProgramRun. Two pipes join the processes: reports flow from the child to the parent, and single
 * answer bytes flow back after a memory reading. runProgram() collects bytes into lines and hands
 * each to Session, which fills in the figures and remembers the current step for failure messages.
 * The loop ends when the script is done, the child exits or a deadline passes, after which a child
 * still running is killed and reaped.
 */
#include "processrun.h"

#include "probeprotocol.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

// Counts from an arbitrary start shared by the processes of one machine, so stamps of parent and
// child can be subtracted, and changes of the wall clock do not matter.
qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A field of /proc/<pid>/status in MB ("VmRSS", "VmHWM").
double statusMb(pid_t pid, const char* field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

std::vector<std::string> childEnvironment(const ProcessSetup& setup, const QString& home,
                                          const QString& script, const QString& trace, int reportFd,
                                          int ackFd) {
    // These replace inherited variables of the same name. The old entries are dropped below, as a
    // name listed twice would leave it open which value the child sees.
    const std::vector<std::pair<std::string, std::string>> set = {
        {"QT_QPA_PLATFORM", setup.platform.toStdString()},
        {"RODAVO_HOME", home.toStdString()},
        {probe::kScriptVariable, script.toStdString()},
        {probe::kOutVariable, trace.toStdString()},
        {probe::kReportFdVariable, std::to_string(reportFd)},
        {probe::kAckFdVariable, std::to_string(ackFd)},
    };
    std::vector<std::string> env;
    // The probe goes first and libraries already preloaded follow after a blank, so an inherited
    // "LD_PRELOAD=a.so" becomes the probe's path, then a.so.
    std::string preload = setup.probe.toStdString();
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "LD_PRELOAD") {
            preload += ' ' + entry.substr(name.size() + 1);
            continue;
        }
        bool replaced = false;
        for (const auto& s : set)
            replaced = replaced || s.first == name;
        if (!replaced)
            env.push_back(entry);
    }
    for (const auto& [name, value] : set)
        env.push_back(name + '=' + value);
    env.push_back("LD_PRELOAD=" + preload);
    return env;
}

class Session {
public:
    // Keeps a reference to the run, which must outlive the session.
    Session(ProgramRun& run, pid_t pid, qint64 forkNs, int ackFd)
        : run_(run), pid_(pid), forkNs_(forkNs), ackFd_(ackFd) {}

    // Handles one report line; false when the script is done.
    bool handle(const QString& line) {
        const QStringList f = line.split(QLatin1Char('\t'));
        const QString& kind = f.value(0);
        if (kind == QLatin1String("ready")) {
            // The stamp must come from the monotonic clock. One taken 850000000 ns after the fork
            // gives 850 ms.
            run_.startupMs = static_cast<double>(f.value(1).toLongLong() - forkNs_) / 1e6;
        } else if (kind == QLatin1String("begin")) {
            current = f.value(1);
        } else if (kind == QLatin1String("end")) {
            const QString step = f.value(1);
            StepFigure& s = run_.steps[step];
            // A step reported again overwrites its figures but keeps its first place in the order.
            if (!run_.order.contains(step))
                run_.order << step;
            // The start-up step takes the time counted from the fork, so "ready" has to arrive
            // before its "end"; otherwise the -1 is copied.
            s.ms =
                step == QLatin1String(probe::kStartupStep) ? run_.startupMs : f.value(2).toDouble();
            s.ok = f.value(3) == QLatin1String("ok");
            s.stallMs = f.value(4).toDouble();
            s.progress = f.value(5) == QLatin1String("1");
            s.note = f.value(6);
            // A crash between two steps is then blamed on the gap and not on the finished step.
            current = QStringLiteral("after ") + step;
        } else if (kind == QLatin1String("rss")) {
            // The memory is read before the answer is written, so that a program waiting for the
            // byte is measured at exactly this point.
            run_.residentMb[f.value(1)] = statusMb(pid_, "VmRSS");
            const char answer = '\n';
            (void)::write(ackFd_, &answer, 1);
        } else if (kind == QLatin1String("done")) {
            // Read now because the caller kills the process once this returns false.
            run_.peakMb = statusMb(pid_, "VmHWM");
            return false;
        }
        return true;
    }

    QString current = QString::fromLatin1(probe::kStartupStep);

private:
    ProgramRun& run_;
    pid_t pid_;
    qint64 forkNs_;
    int ackFd_;
};

} // namespace

ProgramRun runProgram(const ProcessSetup& setup, const QString& home, const QString& script,
                      const QString& trace, const QString& log) {
    ProgramRun run;
    int reports[2];
    int answers[2];
    if (::pipe(reports) != 0 || ::pipe(answers) != 0) {
        run.failure = QStringLiteral("no pipe");
        return run;
    }
    // Built before the fork, which leaves the child only plain system calls to make before it
    // becomes the program. The pointers in envp lead into these strings, so env must stay
    // unchanged until then.
    const std::vector<std::string> env =
        childEnvironment(setup, home, script, trace, reports[1], answers[0]);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string program = setup.program.toStdString();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const int logFd = ::open(log.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    const qint64 forkNs = monotonicNs();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(reports[0]);
        ::close(answers[1]);
        // If the log could not be opened, the program writes to the benchmark's own output.
        if (logFd >= 0) {
            ::dup2(logFd, 1);
            ::dup2(logFd, 2);
        }
        ::execve(program.c_str(), argv, envp.data());
        ::_exit(127);
    }
    ::close(reports[1]);
    ::close(answers[0]);
    if (logFd >= 0)
        ::close(logFd);
    // The parent has already closed its copies of the child's pipe ends. Without that, reading
    // would not see the end of the stream when the child dies.
    if (pid < 0) {
        run.failure = QStringLiteral("fork failed");
        ::close(reports[0]);
        ::close(answers[1]);
        return run;
    }

    Session session(run, pid, forkNs, answers[1]);
    QByteArray pending;
    const qint64 runDeadline = forkNs + qint64(setup.runTimeoutS) * 1000000000;
    // Pushed forward by every report line, while the run's deadline stays fixed.
    qint64 stepDeadline = forkNs + qint64(setup.stepTimeoutS) * 1000000000;
    bool done = false;
    int status = 0;
    bool exited = false;
    while (!done) {
        pollfd p{reports[0], POLLIN, 0};
        // Waking every 200 ms lets the loop notice an exit or a time-out while no reports come.
        const int ready = ::poll(&p, 1, 200);
        if (ready > 0) {
            char buffer[4096];
            const ssize_t n = ::read(reports[0], buffer, sizeof buffer);
            // The child's end is closed, normally because it exited, so this waits for its status.
            if (n <= 0) {
                exited = ::waitpid(pid, &status, 0) == pid;
                break;
            }
            pending.append(buffer, n);
            qsizetype end = 0;
            // One read may bring several lines or a part of one; the unfinished rest waits in
            // pending for the next read.
            while (!done && (end = pending.indexOf('\n')) >= 0) {
                const QString line = QString::fromUtf8(pending.left(end));
                pending.remove(0, end + 1);
                done = !session.handle(line);
                stepDeadline = monotonicNs() + qint64(setup.stepTimeoutS) * 1000000000;
            }
            continue;
        }
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        const qint64 now = monotonicNs();
        if (now > stepDeadline || now > runDeadline) {
            run.failure = QStringLiteral("time-out in step '%1'").arg(session.current);
            break;
        }
    }
    // An exit before "done" is a failure even with code 0. A failed execve shows up here as exit
    // code 127. In the other case the child has not been reaped, so its pid still refers to it
    // when it is killed.
    if (exited) {
        run.failure = WIFSIGNALED(status)
                          ? QStringLiteral("the program died of signal %1 in step '%2'")
                                .arg(WTERMSIG(status))
                                .arg(session.current)
                          : QStringLiteral("the program exited (%1) in step '%2'")
                                .arg(WEXITSTATUS(status))
                                .arg(session.current);
    } else {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ::close(reports[0]);
    ::close(answers[1]);
    return run;
}
