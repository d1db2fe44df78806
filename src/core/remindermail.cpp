#include "core/remindermail.h"

#include "core/reminderfile.h"

MailContent dueListMail(const std::vector<DueRow>& rows, const QDateTime& now,
                        const FormatSettings& fs) {
    std::vector<QStringList> cells;
    cells.reserve(rows.size());
    for (const DueRow& row : rows)
        cells.emplace_back(row.begin(), row.end());
    return reminderMail(reminderFileText(cells), now, fs);
}
