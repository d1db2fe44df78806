#pragma once

#include "core/duerow.h"
#include "core/mailmessage.h"

// The reminder e-mail of a due-item list: reminder.txt made of the cells of
// `list` as they are shown (see reminderFileText) is its body, after the
// introductory line and an empty line, and its attachment (see reminderMail). No rows give a body
// of the introductory line and an empty line, and an empty attachment. The file's content to store
// in the program's folder is the mail's attachment.
MailContent dueListMail(const DueList& list, const QDateTime& now, const FormatSettings& fs);
