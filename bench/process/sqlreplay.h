#pragma once

#include <QString>

#include <map>
#include <vector>

// The anchors of the process benchmark: the statements the program ran,
// with their values, replayed through the bare engine.

struct TracedStatement {
    QString step;
    QByteArray sql;
    long rows = 0; // that the program stepped through
};

// The statements the probe wrote, in the order the program ran them.
std::vector<TracedStatement> readTrace(const QString& path);

struct ReplayedStep {
    double ms = 0;
    int statements = 0;
    int failed = 0; // statements the engine refused
};

// Replays `trace` on a new connection to `database` (a copy of the fleet as
// it was before the program started), with the program's pragmas: every
// statement prepared and stepped through the rows the program stepped
// through and one more (which tells a list whether more follow; with
// `allRows` through every row), every column read. Each
// step is timed; the steps whose names start with '-' run untimed. The
// login's time includes the derivation of the key of `password` against the
// administrator's stored hash, as a login checks it.
std::map<QString, ReplayedStep> replay(const std::vector<TracedStatement>& trace,
                                       const QString& database, const QString& password,
                                       bool allRows);
