#pragma once

#include <string>

// The SQL the program runs on its database, statement after statement with
// the values bound, gathered while the probe is active (the connections the
// program opens are traced from their opening on).
namespace probe {

// The step the following statements belong to.
void setTraceStep(const std::string& step);
// Appends what was gathered since the last call to the file named by
// kOutVariable. A statement's rows count until then: a list that reads its
// rows as they are scrolled to steps on after its step.
void flushTrace();

} // namespace probe
