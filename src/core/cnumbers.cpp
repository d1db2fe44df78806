#include "core/cnumbers.h"

void useCNumbersInCLibraries() {
    std::setlocale(LC_NUMERIC, "C");
}

CNumbersScope::CNumbersScope() {
    // The thread's other categories (texts, character set) stay as they are.
    locale_t base = duplocale(uselocale(nullptr));
    if (!base)
        return;
    numbers_ = newlocale(LC_NUMERIC_MASK, "C", base);
    if (!numbers_) {
        freelocale(base);
        return;
    }
    previous_ = uselocale(numbers_);
}

CNumbersScope::~CNumbersScope() {
    if (!numbers_)
        return;
    uselocale(previous_);
    freelocale(numbers_);
}
