#pragma once

// Large blocks the program frees (a fleet's due items at login, a list's
// rows) stay in the process for the next ones. By default the C library
// maps each large block afresh and hands it back when it is freed, so the
// next page opened pays again for every fresh page of memory it touches
// (the system clears each one on first use): on a large fleet that is a
// good part of the time a list takes to open.
//
// About the first 90 MB the heap grows by (the window built at start-up, the
// database pages and rows its first pages read) are marked for the
// system's large pages where the system gives them on request (Linux's
// transparent huge pages in their "madvise" mode, most desktops' default):
// a fresh 2 MB is then one page to clear and map instead of 512. Freed
// memory up to 128 MB stays at the top of the heap, where that place lies.
//
// Called once at start-up, before the first large block.
void reuseFreedMemory();
