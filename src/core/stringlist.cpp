/*
 * Looks up a string in a list by a front-to-back scan.
 */
#include "core/stringlist.h"

int FindItemIndex(const QStringList& items, const QString& text) {
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}
