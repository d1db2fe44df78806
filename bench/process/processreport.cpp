/*
 * Condenses the measured runs into text: one block per run, and one markdown table over all rounds
 * and fleets. For the table, each row description selects step names or a memory figure, pool()
 * gathers the matching values from a fleet's runs, and cell() reduces them to a median with counts
 * of failures. Results groups the runs by fleet label, so the table finds them with the same kinds
 * that were used to add them. Replayed SQL times, called anchors, stand beside the program's own
 * times to give a ratio.
 */
#include "processreport.h"

#include "probeprotocol.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Takes a copy because it sorts. An even count yields the upper of the two middle values: 1, 2, 3,
// 4 gives 3. No values give 0, so callers test for empty where 0 would mislead.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One decimal below 10, none from there on: 3.14 prints as 3.1 and 12.4 as 12. The choice is made
// before rounding, so 9.96 prints as 10.0.
QString figure(double ms) {
    return ms < 10 ? QString::number(ms, 'f', 1) : QString::number(ms, 'f', 0);
}

struct Row {
    QString title;
    // Names must equal the step names in the runs exactly; a name that is not found counts as
    // missing, not as an error.
    QStringList steps; // pooled; empty for the rows of their own below
    enum Kind { Steps, Startup, Resident, Peak } kind = Steps;
    QString label = {}; // of the resident memory
};

// The order here is the order of the printed table. A row with several steps puts all their times
// into one median, so five visits over three rounds give up to 15 values.
std::vector<Row> rows() {
    return {
        {QStringLiteral("start-up to the login panel (goal < 1 s)"), {}, Row::Startup},
        {QStringLiteral("first login"), {QStringLiteral("login")}},
        {QStringLiteral("first visit of a vehicle (the 1st)"), {QStringLiteral("visit 1")}},
        {QStringLiteral("first visits of 5 vehicles (median)"),
         {QStringLiteral("visit 1"), QStringLiteral("visit 2"), QStringLiteral("visit 3"),
          QStringLiteral("visit 4"), QStringLiteral("visit 5")}},
        {QStringLiteral("second visit of a vehicle"), {QStringLiteral("revisit")}},
        {QStringLiteral("Fuel page opened"), {QStringLiteral("fuel page")}},
        {QStringLiteral("first save of a fill-up"), {QStringLiteral("save 1")}},
        {QStringLiteral("later saves (median of 3)"),
         {QStringLiteral("save 2"), QStringLiteral("save 3"), QStringLiteral("save 4")}},
        {QStringLiteral("Reminder page opened"), {QStringLiteral("reminder page")}},
        {QStringLiteral("Comparison page opened"), {QStringLiteral("comparison page")}},
        {QStringLiteral("Comparison refresh"), {QStringLiteral("comparison refresh")}},
        {QStringLiteral("Report page opened"), {QStringLiteral("report page")}},
        {QStringLiteral("stored report run"), {QStringLiteral("report run")}},
        {QStringLiteral("its chart"), {QStringLiteral("report chart")}},
        {QStringLiteral("resident memory after login (MB)"),
         {},
         Row::Resident,
         QStringLiteral("after login")},
        {QStringLiteral("resident memory at the end (MB)"),
         {},
         Row::Resident,
         QStringLiteral("end")},
        {QStringLiteral("peak resident memory (MB)"), {}, Row::Peak},
    };
}

struct Pooled {
    // Only steps that succeeded add to these two, and an anchor is added only beside its step's
    // time, so there can be fewer anchors than times.
    std::vector<double> ms, anchor;
    int failed = 0;
    int missing = 0;
    // The longest stall met, not a sum or a median: one freeze in one round is enough to show.
    double stall = 0;
    bool progress = false;
};

Pooled pool(const Row& row, const std::vector<Measured>& runs) {
    Pooled p;
    for (const Measured& m : runs) {
        if (row.kind == Row::Startup) {
            // startupMs stays at -1 until the program reports ready, so a negative value means the
            // login panel was never reached.
            if (m.run.startupMs >= 0)
                p.ms.push_back(m.run.startupMs);
            else
                ++p.missing;
            // The start-up time comes from the run itself, but its stall and progress window are
            // recorded under the start-up step. No anchor is pooled for this row, so its anchor
            // and ratio columns show a dash.
            const auto s = m.run.steps.find(QString::fromLatin1(probe::kStartupStep));
            if (s != m.run.steps.end()) {
                p.stall = std::max(p.stall, s->second.stallMs);
                p.progress = p.progress || s->second.progress;
            }
            continue;
        }
        // Absent memory figures are skipped without being counted as missing; a row without any
        // value shows a dash. A peak of 0 means that it was not read.
        if (row.kind == Row::Resident || row.kind == Row::Peak) {
            const auto r = m.run.residentMb.find(row.label);
            if (row.kind == Row::Peak && m.run.peakMb > 0)
                p.ms.push_back(m.run.peakMb);
            else if (row.kind == Row::Resident && r != m.run.residentMb.end())
                p.ms.push_back(r->second);
            continue;
        }
        for (const QString& step : row.steps) {
            const auto s = m.run.steps.find(step);
            if (s == m.run.steps.end()) {
                ++p.missing;
                continue;
            }
            // Taken before the check of ok, so that a step which froze and then failed still
            // counts towards the stall.
            p.stall = std::max(p.stall, s->second.stallMs);
            p.progress = p.progress || s->second.progress;
            if (!s->second.ok) {
                ++p.failed;
                continue;
            }
            p.ms.push_back(s->second.ms);
            const auto a = m.anchors.find(step);
            if (a != m.anchors.end())
                p.anchor.push_back(a->second.ms);
        }
    }
    return p;
}

QString cell(const Pooled& p) {
    // Without a single time, a failure outranks a missing step. With times 40, 50 and 60 and one
    // failure the cell reads "50 (1 failed)", the median covering the successes alone.
    if (p.ms.empty())
        return p.failed    ? QStringLiteral("failed")
               : p.missing ? QStringLiteral("not reached")
                           : QStringLiteral("-");
    QString text = figure(median(p.ms));
    if (p.failed)
        text += QStringLiteral(" (%1 failed)").arg(p.failed);
    if (p.missing)
        text += QStringLiteral(" (%1 missing)").arg(p.missing);
    return text;
}

} // namespace

const std::vector<Measured>& Results::of(const FleetKind& kind) const {
    // Gives the returned reference something lasting to point at when the fleet has no runs.
    static const std::vector<Measured> none;
    const auto r = runs_.find(kind.label());
    return r == runs_.end() ? none : r->second;
}

void printRun(const FleetKind& kind, const Measured& m) {
    std::printf("  %s v | start-up %.0f ms", qPrintable(kind.label()), m.run.startupMs);
    for (const auto& [label, mb] : m.run.residentMb)
        std::printf(" | RSS %s %.0f MB", qPrintable(label), mb);
    std::printf(" | peak %.0f MB\n", m.run.peakMb);
    std::printf("  %-22s | %9s | %9s | %8s | %s\n", "step", "ms", "anchor ms", "stall ms",
                "progress window, notes");
    for (const QString& step : m.run.order) {
        // at() throws on an unknown name, so each name in order must have its entry in steps.
        const StepFigure& s = m.run.steps.at(step);
        const auto a = m.anchors.find(step);
        // Steps whose name starts with '-' are replayed untimed, so their anchor would be a
        // meaningless 0.
        const QString anchor = a == m.anchors.end() || step.startsWith(QLatin1Char('-'))
                                   ? QStringLiteral("-")
                                   : figure(a->second.ms);
        QString notes = s.progress ? QStringLiteral("progress window") : QString();
        // Refused statements did not do their work in the replay, so the anchor may be too low;
        // the note says how many there were.
        if (a != m.anchors.end() && a->second.failed)
            notes += QStringLiteral(" %1 of %2 statements refused in the replay")
                         .arg(a->second.failed)
                         .arg(a->second.statements);
        if (!s.note.isEmpty())
            notes += QLatin1Char(' ') + s.note;
        std::printf("  %-22s | %9s | %9s | %8.0f | %s%s\n", qPrintable(step),
                    qPrintable(s.ok ? figure(s.ms) : QStringLiteral("FAILED")), qPrintable(anchor),
                    s.stallMs, s.stallMs > probe::kFrozenMs ? "FROZEN " : "",
                    qPrintable(notes.trimmed()));
    }
    if (!m.run.failure.isEmpty()) {
        std::printf("  RUN FAILED: %s\n", qPrintable(m.run.failure));
        if (!m.log.isEmpty())
            std::printf("  the program's last output:\n%s\n", qPrintable(m.log));
    }
    std::fflush(stdout);
}

// Needs at least one kind, since the heading reads the last one. The last kind also supplies the
// ratio, so the largest fleet has to come last for the column to show it.
void printTable(const std::vector<FleetKind>& kinds, const Results& results) {
    // One title, two columns per fleet and two closing ones: two fleets make 7 columns. Each row
    // below must add its cells in this same order.
    QStringList head{QStringLiteral("step")};
    for (const FleetKind& k : kinds)
        head << QStringLiteral("%1 v ms").arg(k.label());
    for (const FleetKind& k : kinds)
        head << QStringLiteral("anchor %1 v").arg(k.label());
    head << QStringLiteral("ratio at %1 v").arg(kinds.back().label())
         << QStringLiteral("frozen (longest stall)");
    std::printf("\n| %s |\n|", qPrintable(head.join(QStringLiteral(" | "))));
    // The first column is left-aligned, the figures to the right.
    for (qsizetype i = 0; i < head.size(); ++i)
        std::printf("%s", i == 0 ? "---|" : "---:|");
    std::printf("\n");
    for (const Row& row : rows()) {
        QStringList line{row.title};
        QStringList anchors;
        double stall = 0;
        QString stallAt;
        bool progress = false;
        // Declared outside the loop because the ratio below needs the pool of the last fleet after
        // the loop ends.
        Pooled last;
        for (const FleetKind& k : kinds) {
            last = pool(row, results.of(k));
            line << cell(last);
            anchors << (last.anchor.empty() ? QStringLiteral("-") : figure(median(last.anchor)));
            // With >= a stall of 0 still names a fleet, which marks the row as measured, and on a
            // tie the later fleet is named. Fleets without a successful time are passed over.
            if (last.stall >= stall && !last.ms.empty()) {
                stall = last.stall;
                stallAt = k.label();
            }
            progress = progress || last.progress;
        }
        line << anchors;
        const double a = last.anchor.empty() ? 0 : median(last.anchor);
        // Anchors up to 0.05 ms are too small to divide by sensibly. A median of 120 ms over an
        // anchor of 8 ms prints as 15.0x.
        line << (a > 0.05 && !last.ms.empty()
                     ? QStringLiteral("%1x").arg(median(last.ms) / a, 0, 'f', 1)
                     : QStringLiteral("-"));
        QString frozen;
        // Memory rows and rows without any time keep an empty cell, as a stall has no meaning
        // there.
        if ((row.kind == Row::Steps || row.kind == Row::Startup) && !stallAt.isEmpty()) {
            // The limit is in ms but a freeze is printed in seconds: a stall of 2500 ms over the
            // limit reads "2.5 s".
            frozen = stall > probe::kFrozenMs ? QStringLiteral("**yes** (%1 s at %2 v)")
                                                    .arg(stall / 1000, 0, 'f', 1)
                                                    .arg(stallAt)
                                              : QStringLiteral("no (%1 ms)").arg(stall, 0, 'f', 0);
            if (progress)
                frozen += QStringLiteral(", progress window");
        }
        line << frozen;
        std::printf("| %s |\n", qPrintable(line.join(QStringLiteral(" | "))));
    }
    // What the program said and what failed, over every run.
    std::map<QString, int> met;
    for (const FleetKind& k : kinds)
        for (const Measured& m : results.of(k)) {
            if (!m.run.failure.isEmpty())
                ++met[QStringLiteral("%1 v: %2").arg(k.label(), m.run.failure)];
            // A note can hold several messages parted by "; ", each counted by itself per fleet
            // and step. The same message in three rounds becomes one line with 3x. Those starting
            // with "vehicle " are left out of the summary, though printRun still shows them.
            for (const auto& [step, s] : m.run.steps)
                for (const QString& note : s.note.split(QStringLiteral("; "), Qt::SkipEmptyParts))
                    if (!note.startsWith(QLatin1String("vehicle ")))
                        ++met[QStringLiteral("%1 v, %2: %3").arg(k.label(), step, note)];
        }
    if (!met.empty()) {
        std::printf("\nDialogs met and failures:\n");
        for (const auto& [what, times] : met)
            std::printf("- %dx %s\n", times, qPrintable(what));
    }
    std::printf("\nFigures: medians over the rounds, in ms from the click to the event loop idle "
                "again; anchors: the same steps' SQL replayed bare; frozen: the event loop kept "
                "waiting over %.1f s.\n",
                probe::kFrozenMs / 1000);
}
