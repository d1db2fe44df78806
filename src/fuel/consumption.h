#pragma once

// The consumption computation is shared with the trips and lives in base.
#include "base/consumption.h"
