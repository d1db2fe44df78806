#pragma once

#include "data/dataset.h"

#include <QString>

// The Movement list narrowed to one item: a row is shown when its ITEM is
// exactly the text (a part number matches no item that only begins with
// it); an empty text shows the rows without an item.
Dataset::Filter movementItemFilter(const QString& item);
