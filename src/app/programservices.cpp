#include "app/programservices.h"

#include "app/mailsending.h"
#include "app/messagesign.h"
#include "base/appcontext.h"
#include "base/guarded.h"
#include "core/remindermail.h"
#include "maker/newspanel.h"
#include "maker/supportpage.h"
#include "maker/updatecheck.h"
#include "messages/messagepage.h"
#include "reminders/duelist.h"
#include "ui/waitcursor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

QWidget* ProgramServices::window() const {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("mainfrm"))
            return w;
    return nullptr;
}

void ProgramServices::btnReminderRefreshClick() {
    if (QWidget* w = window())
        if (auto* refresh = w->findChild<QAbstractButton*>(QStringLiteral("btnReminderRefresh")))
            refresh->click();
}

// The list sent is the Reminder page's, kept in the session by the last
// scan of the whole database; after a scan that read only what the Main
// page shows, the whole database is scanned first.
void ProgramServices::btnReminderEmailClick() {
    guarded(app_.report, "btnReminderEmailClick", [this] {
        MailContent mail;
        {
            WaitCursor wait;
            mail = dueListMail(duelist::currentList(app_), app_.clock().now(), app_.formats);
        }
        writeReminderFile(app_.programFolder(), mail.attachment);
        sendMailWaiting(app_, QApplication::activeWindow(), mailAccount(app_.ini), mail);
    });
}

void ProgramServices::CheckNewMessage() {
    if (QWidget* w = window())
        ::CheckNewMessage(app_, *w);
}

void ProgramServices::CheckUpdates() {
    UpdateCheck::CheckUpdates(app_, window(), QStringLiteral(RODAVO_VERSION));
}

void ProgramServices::showSupportPage() {
    guarded(app_.report, "showSupportPage", [this] { ::showSupportPage(app_, window()); });
}

void ProgramServices::startNewsTimer() {
    if (QWidget* w = window())
        if (auto* news = w->findChild<NewsPanel*>(QStringLiteral("TabSheet85")))
            news->startNewsTimer();
}
