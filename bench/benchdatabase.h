#pragma once

#include <QString>

// The path of the large fleet database the benchmarks read. The first call
// makes it: at RODAVO_BENCH_DB when that is set and names no file yet (later
// runs reuse it), otherwise in a temporary folder removed at exit.
const QString& benchDatabase();
