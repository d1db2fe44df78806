#pragma once

#include "core/downloadedtable.h"

// The maker's news file: a table (core/downloadedtable.h) whose header holds
// "id,sub,date" and whose records have six fields: ID, the topic's ID,
// date, author, subject and text.

inline constexpr int kNewsFields = 6;
// What a news file may weigh: posts are short texts.
inline constexpr qint64 kNewsFileBytes = 2 * 1024 * 1024;

// Reads a news file, downloaded or kept; refused as readDownloadedTable
// refuses.
TableRead readNewsFile(const QByteArray& bytes);
