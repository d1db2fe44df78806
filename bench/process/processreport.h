#pragma once

#include "processfleet.h"
#include "processrun.h"
#include "sqlreplay.h"

#include <map>
#include <vector>

// The figures of the process benchmark's runs and how they are printed.

struct Measured {
    ProgramRun run;
    std::map<QString, ReplayedStep> anchors;
    QString log; // the end of the program's output, when the run failed
};

class Results {
public:
    void add(const FleetKind& kind, Measured m) { runs_[kind.label()].push_back(std::move(m)); }
    const std::vector<Measured>& of(const FleetKind& kind) const;

private:
    std::map<QString, std::vector<Measured>> runs_;
};

// A line a step of one run, with its anchor, stall, progress window and notes.
void printRun(const FleetKind& kind, const Measured& m);

// The medians over the rounds as a markdown table: step | figure per size |
// anchor per size | ratio at the largest | frozen (longest stall).
void printTable(const std::vector<FleetKind>& kinds, const Results& results);
