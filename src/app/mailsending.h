#pragma once

#include "base/mailer.h"

class AppContext;
class QWidget;

// Sends one e-mail on a worker thread and returns when the send has ended;
// meanwhile the window goes on (its events are handled) and the status bar
// of `window` says that an e-mail is being sent. A failed send is told in a
// plain message (mail_1) with what the send found. True when the server took
// the mail.
bool sendMailWaiting(AppContext& app, QWidget* window, const MailAccount& account,
                     const MailContent& content);
