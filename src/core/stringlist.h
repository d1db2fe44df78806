#pragma once

#include <QString>
#include <QStringList>

// Index from 0 of the first item equal to `text` (exact, case-sensitive), or -1.
int FindItemIndex(const QStringList& items, const QString& text);
