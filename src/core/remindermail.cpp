/*
 * Builds the due list's text from its table and wraps it as mail.
 */
#include "core/remindermail.h"

#include "core/reminderfile.h"

MailContent dueListMail(const DueList& list, const QDateTime& now, const FormatSettings& fs) {
    return reminderMail(reminderFileText(list.table()), now, fs);
}
