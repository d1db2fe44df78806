/*
 * Sets the visibility of the window's mesimg button from the current user's unread count; with no
 * such button or no connection, nothing changes.
 */
#include "app/messagesign.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "messages/messages.h"

#include <QToolButton>

void CheckNewMessage(AppContext& app, QWidget& window) {
    guarded(app.report, "CheckNewMessage", [&] {
        auto* sign = window.findChild<QToolButton*>(QStringLiteral("mesimg"));
        if (!sign || !app.db.connected())
            return;
        sign->setVisible(messages::unreadCount(app.db.connection(), app.session.CurrentUser) > 0);
    });
}
