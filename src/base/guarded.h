#pragma once

#include <functional>

class ErrorReport;

// Runs a handler body; any exception it throws is reported through ShowError
// under `calledBy` (the handler's own name) and goes no further, so no
// exception ever leaves a Qt slot. A refusal the user can mend (ERefused:
// another user's change of the record ..., or a write the tables' rules
// refused: a value that must be unique, a link between records) is told as
// a plain message instead. Returns false when the body threw.
bool guarded(ErrorReport& report, const char* calledBy, const std::function<void()>& body) noexcept;
