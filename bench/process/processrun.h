#pragma once

#include <QString>
#include <QStringList>

#include <map>

// One start of the program as a process with the probe preloaded, driven by
// a script over a prepared program folder.

struct StepFigure {
    double ms = 0;
    bool ok = true;
    double stallMs = 0;
    bool progress = false; // a progress window was shown
    QString note;          // what failed, the dialogs met
};

struct ProgramRun {
    double startupMs = -1; // fork to the login panel shown and idle
    std::map<QString, StepFigure> steps;
    QStringList order;                    // of the steps' first reports
    std::map<QString, double> residentMb; // VmRSS by the script's labels
    double peakMb = 0;                    // VmHWM at the end
    QString failure;                      // an exit, a crash or a time-out, and in which step
};

struct ProcessSetup {
    QString program;
    QString probe;
    QString platform; // QT_QPA_PLATFORM
    int stepTimeoutS = 120;
    int runTimeoutS = 1800;
};

// Starts the program with RODAVO_HOME=`home`, runs `script` in it, and
// kills it at the end. The probe writes the SQL to `trace`; the program's
// output goes to `log`.
ProgramRun runProgram(const ProcessSetup& setup, const QString& home, const QString& script,
                      const QString& trace, const QString& log);
