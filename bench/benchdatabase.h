#pragma once

#include <QString>

// The path of the large fleet database the benchmarks read. The first call
// makes it: at RODAVO_BENCH_DB when that is set and names no file yet (later
// runs reuse it), otherwise in a temporary folder removed at exit.
const QString& benchDatabase();

// The administrator's password of the fleets benchFleet() makes.
inline constexpr const char* kBenchFleetPassword = "bench fleet";

// A generated fleet of `vehicles` vehicles whose administrator has the
// password kBenchFleetPassword. With RODAVO_BENCH_DB set it is kept beside
// that file, named after it and the size ("fleet.db3" gives "fleet-200v.db3"),
// made when missing and reused by later runs; otherwise it is made in a
// temporary folder removed at exit. A benchmark that writes works on a copy.
// With RODAVO_BENCH_DUE_ITEMS set (to anything) each vehicle also carries
// what the due-item scan and the reminder pages read (datagen --due-items),
// kept as "fleet-200v-due.db3".
QString benchFleet(int vehicles);
