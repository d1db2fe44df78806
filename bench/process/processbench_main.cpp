// What a user waits for, measured from outside: the program started as a
// process (build/bin/rodavo) with a probe preloaded (LD_PRELOAD) that drives
// its real window with mouse and key events, over copies of fleets made by
// datagen (with due items). Per run, in a fresh program folder:
//
//   start-up          the fork to the login panel shown and idle;
//   login             the administrator's first login;
//   visit 1 ... 5     five vehicles never visited before, clicked in the
//                     Main page's list; revisit: the first of them again;
//   fuel page         the Fuel page through its ribbon button;
//   save 1 ... 4      a new fill-up typed and saved (the first, then more);
//   reminder page     the Reminder page through its ribbon button;
//   comparison        the Comparison page opened and its Refresh;
//   report            the Report page opened, a stored report run and its
//                     chart (the report is stored in the copy beforehand);
//
// each from the click to the moment the program's event loop is idle again,
// with the longest wait of the event loop during it (a step that kept it
// waiting over half a second is frozen) and whether a progress window showed.
// The resident memory (VmRSS) is read after the login and at the end.
//
// Each step's anchor: the statements the program ran during it, with their
// values, replayed in order on a new connection to a fresh copy of the
// fleet through the bare engine, each through the rows the program stepped
// through and one more (every row with RODAVO_BENCH_REPLAY_ALL_ROWS set),
// every column read (the login's with the key derivation of the password). Printed: per run a line
// a step, then a markdown table of the medians over the rounds (the sizes take turns).
//
// Run: build/bin/rodavo_process_bench [sizes ...]   (default 20 200 1000;
//      "200n" is a neglected fleet: datagen --neglected)
// Environment: RODAVO_BENCH_DB keeps the fleets beside that path;
// RODAVO_BENCH_ROUNDS (3); RODAVO_BENCH_DATAGEN_FLAGS (e.g. "--today
// 2026-01-10"); RODAVO_BENCH_QPA=xcb to use the display (offscreen else);
// RODAVO_BENCH_STEP_TIMEOUT (120 s) and RODAVO_BENCH_RUN_TIMEOUT (1800 s);
// RODAVO_BENCH_KEEP keeps each run's folder and prints its path.

#include "benchdatabase.h"
#include "benchwindow.h"
#include "core/exceptions.h"
#include "processfleet.h"
#include "processreport.h"
#include "processrun.h"
#include "sqlreplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <signal.h>

#include <cstdio>

namespace {

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).trimmed();
}

QString script() {
    return QStringLiteral("login\tadmin\t%1\n"
                          "rss\tafter login\n"
                          "visit\t5\n"
                          "revisit\n"
                          "page\tmbtn31\tfuel page\n"
                          "save\t4\n"
                          "page\tmbtn20\treminder page\n"
                          "page\tbtnComparison\tcomparison page\n"
                          "click\tbtnRefreshComparison\tcomparison refresh\n"
                          "page\tmbtn45\treport page\n"
                          "choose\tDBGrid43\t%2\n"
                          "click\tbtnRunReport\treport run\n"
                          "check\tchartbar\n"
                          "click\tbtnCreateGraph\treport chart\n"
                          "rss\tend\n")
        .arg(QString::fromLatin1(kBenchFleetPassword), QString::fromLatin1(kReportName));
}

int envInt(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// One run over a fresh program folder, with its anchors.
Measured measureOnce(const ProcessSetup& setup, const FleetKind& kind, const QString& fleet) {
    QTemporaryDir folder;
    // RODAVO_BENCH_KEEP keeps the run's folder (program folder, script, SQL, log).
    folder.setAutoRemove(qEnvironmentVariableIsEmpty("RODAVO_BENCH_KEEP"));
    const QString home = QDir(folder.path()).filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    prepareProgramFolder(home, fleet);
    storeReport(programDatabase(home));
    // The fleet as the program finds it, for the replay.
    const QString pristine = QDir(folder.path()).filePath(QStringLiteral("replay.db3"));
    if (!QFile::copy(programDatabase(home), pristine))
        throw EInOutError(QStringLiteral("cannot copy the fleet to ") + pristine);
    const QString scriptPath = QDir(folder.path()).filePath(QStringLiteral("script.txt"));
    QFile scriptFile(scriptPath);
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(script().toUtf8()) < 0)
        throw EInOutError(QStringLiteral("cannot write ") + scriptPath);
    scriptFile.close();
    const QString trace = QDir(folder.path()).filePath(QStringLiteral("trace.sql"));
    const QString log = QDir(folder.path()).filePath(QStringLiteral("program.log"));

    ProcessSetup run = setup;
    if (run.platform == QLatin1String("offscreen")) {
        // A screen as large as the program asks for (the plugin's own is
        // 800x600, for which the program warns at start-up).
        const QString screen = QDir(folder.path()).filePath(QStringLiteral("screen.json"));
        QFile file(screen);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, )"
                       R"("height": 1080, "logicalDpi": 96, "dpr": 1}]})") < 0)
            throw EInOutError(QStringLiteral("cannot write ") + screen);
        run.platform += QStringLiteral(":configfile=") + screen;
    }

    Measured m;
    m.run = runProgram(run, home, scriptPath, trace, log);
    if (!m.run.failure.isEmpty()) {
        QFile out(log);
        if (out.open(QIODevice::ReadOnly))
            m.log = QString::fromLocal8Bit(out.readAll().right(2000));
    }
    m.anchors = replay(readTrace(trace), pristine, QString::fromLatin1(kBenchFleetPassword),
                       !qEnvironmentVariableIsEmpty("RODAVO_BENCH_REPLAY_ALL_ROWS"));
    if (!folder.autoRemove())
        std::printf("  kept %s\n", qPrintable(folder.path()));
    printRun(kind, m);
    return m;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::signal(SIGPIPE, SIG_IGN);
    std::vector<FleetKind> kinds;
    for (int i = 1; i < argc; ++i) {
        const FleetKind kind = parseFleetKind(QString::fromLocal8Bit(argv[i]));
        if (kind.vehicles == 0) {
            std::fprintf(stderr, "usage: rodavo_process_bench [vehicles[n] ...]\n");
            return 2;
        }
        kinds.push_back(kind);
    }
    if (kinds.empty())
        kinds = {{20, false}, {200, false}, {1000, false}};

    ProcessSetup setup;
    setup.program = QStringLiteral(RODAVO_PROGRAM);
    setup.probe = QStringLiteral(RODAVO_PROBE);
    setup.platform = qEnvironmentVariable("RODAVO_BENCH_QPA") == QLatin1String("xcb") &&
                             !qEnvironmentVariableIsEmpty("DISPLAY")
                         ? QStringLiteral("xcb")
                         : QStringLiteral("offscreen");
    setup.stepTimeoutS = envInt("RODAVO_BENCH_STEP_TIMEOUT", 120);
    setup.runTimeoutS = envInt("RODAVO_BENCH_RUN_TIMEOUT", 1800);
    const int rounds = envInt("RODAVO_BENCH_ROUNDS", 3);

    std::printf("load at start: %s\n", qPrintable(loadAverage()));
    std::printf("platform %s, %d rounds, datagen flags: %s\n", qPrintable(setup.platform), rounds,
                qPrintable(extraDatagenFlags().join(QLatin1Char(' '))));
    std::fflush(stdout);
    Results results;
    try {
        std::vector<QString> fleets;
        for (const FleetKind& kind : kinds)
            fleets.push_back(datagenFleet(kind, QStringLiteral(RODAVO_DATAGEN)));
        for (int round = 1; round <= rounds; ++round) {
            for (std::size_t k = 0; k < kinds.size(); ++k) {
                std::printf("round %d of %d: %s vehicles\n", round, rounds,
                            qPrintable(kinds[k].label()));
                std::fflush(stdout);
                results.add(kinds[k], measureOnce(setup, kinds[k], fleets[k]));
            }
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "rodavo_process_bench: %s\n", qPrintable(e.message()));
        return 1;
    }
    printTable(kinds, results);
    std::printf("load at end: %s\n", qPrintable(loadAverage()));
    return 0;
}
