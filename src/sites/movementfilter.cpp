/*
 * Makes a row test that holds its own copy of the text, so it can outlive the caller's string.
 */
#include "sites/movementfilter.h"

Dataset::Filter movementItemFilter(const QString& item) {
    return [item](const Row& row) { return row.value(u"ITEM").toString() == item; };
}
