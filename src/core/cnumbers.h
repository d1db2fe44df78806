#pragma once

#include <clocale>
#include <locale.h>

// C libraries print and read numbers with printf and strtod, which follow
// the C library's numeric locale. The window's toolkit takes the desktop's
// locale for the whole process at start-up, so under a German desktop such
// a library would write 70.5 as "70,5" into a file format that knows only
// the point (a spreadsheet's XML, for one). Our own code formats numbers
// with the program's own format and never through the C library.

// Gives the whole process the C numbers back; called once, right after the
// application object is made, before any library is handed a number.
void useCNumbersInCLibraries();

// The C numbers for the calling thread while the scope lasts, whatever the
// process's locale is: wraps each call into a library that writes or reads
// numbers in a file format.
class CNumbersScope {
public:
    CNumbersScope();
    ~CNumbersScope();
    CNumbersScope(const CNumbersScope&) = delete;
    CNumbersScope& operator=(const CNumbersScope&) = delete;

private:
    locale_t numbers_ = nullptr;
    locale_t previous_ = nullptr;
};
