#pragma once

#include <functional>

class ErrorReport;

// Runs a handler body; any exception it throws is reported through ShowError
// under `calledBy` (the handler's own name) and goes no further, so no
// exception ever leaves a Qt slot. Returns false when the body threw.
bool guarded(ErrorReport& report, const char* calledBy, const std::function<void()>& body) noexcept;
