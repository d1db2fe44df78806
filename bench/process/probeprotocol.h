#pragma once

// What the process benchmark's runner and the probe preloaded into the
// program tell each other.
//
// The runner starts the program with these variables set; without
// kScriptVariable the probe does nothing.
//
//   RODAVO_PROBE_SCRIPT  the steps to drive, one a line (see probedriver.h);
//   RODAVO_PROBE_OUT     the file the SQL of each step is written to;
//   RODAVO_PROBE_FD      a descriptor the probe writes its reports to;
//   RODAVO_PROBE_ACK_FD  a descriptor it reads the runner's answers from.
//
// Reports, one a line, fields separated by tabs:
//
//   ready <ns>                       the login panel shown and the event loop
//                                    idle, at CLOCK_MONOTONIC <ns>;
//   begin <step>                     a step's click is about to be sent;
//   end <step> <ms> <ok|failed> <stall ms> <progress 0|1> <note>
//                                    the step over: from its click to the
//                                    event loop idle again; the longest wait
//                                    of the event loop during it; whether a
//                                    progress window was shown; what failed
//                                    or what the dialogs said;
//   rss <label>                      the probe waits for one line on the
//                                    answer descriptor, meanwhile the runner
//                                    reads the program's resident memory;
//   done                             every step run and the SQL written.
//
// The SQL file, written when every step has run, holds statement after
// statement a line "<step>\t<rows>\t<bytes>" (the rows the program stepped
// through) and the statement's text with its bound values (that many bytes)
// and a newline. Steps whose names start with '-' are preparations between
// the timed steps: their SQL is replayed but not timed.

namespace probe {

inline constexpr char kScriptVariable[] = "RODAVO_PROBE_SCRIPT";
inline constexpr char kOutVariable[] = "RODAVO_PROBE_OUT";
inline constexpr char kReportFdVariable[] = "RODAVO_PROBE_FD";
inline constexpr char kAckFdVariable[] = "RODAVO_PROBE_ACK_FD";

// The step before the login panel, timed by the runner from its fork.
inline constexpr char kStartupStep[] = "start-up";

// A step whose event loop waited longer than this counts as frozen.
inline constexpr double kFrozenMs = 500;

} // namespace probe
