#pragma once

#include "base/platform.h"

// Starts the program's own executable with the same arguments and ends the
// event loop of this run; throws EOSError, ending nothing, when the new
// process cannot be started.
class ProcessRestarter final : public Restarter {
public:
    void restart() override;
};
