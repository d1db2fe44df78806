#pragma once

// Large blocks the program frees (a fleet's due items at login, a list's
// rows) stay in the process for the next ones. By default the C library
// maps each large block afresh and hands it back when it is freed, so the
// next page opened pays again for every fresh page of memory it touches
// (the system clears each one on first use): on a large fleet that is a
// good part of the time a list takes to open.
//
// Called once at start-up, before the first large block.
void reuseFreedMemory();
