#include "app/programservices.h"

#include "app/mailsending.h"
#include "app/messagesign.h"
#include "base/appcontext.h"
#include "base/guarded.h"
#include "core/mailmessage.h"
#include "core/reminderfile.h"
#include "maker/newspanel.h"
#include "maker/supportpage.h"
#include "maker/updatecheck.h"
#include "messages/messagepage.h"
#include "reminders/reminderpage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QWidget>

namespace {

constexpr int kReminderColumns = 10;

// The rows of the due-item list as its grid shows them; a grid that leaves
// out the fixed first column gets an empty one in front.
std::vector<QStringList> reminderRows(QWidget* window) {
    std::vector<QStringList> rows;
    auto* grid =
        window ? window->findChild<QAbstractItemView*>(QStringLiteral("remindertable")) : nullptr;
    const QAbstractItemModel* model = grid ? grid->model() : nullptr;
    if (!model)
        return rows;
    const int columns = model->columnCount();
    const int shift = columns < kReminderColumns ? 1 : 0;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        if (shift)
            row << QString();
        for (int c = 0; c < columns; ++c)
            row << model->index(r, c).data(Qt::DisplayRole).toString();
        rows.push_back(row);
    }
    return rows;
}

} // namespace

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

void ProgramServices::btnReminderEmailClick() {
    guarded(app_.report, "btnReminderEmailClick", [this] {
        QWidget* w = window();
        // The list sent is the whole one, not the Main page's vehicle's
        // items the last scan read while the list was not shown.
        if (auto* page = w ? w->findChild<ReminderPage*>() : nullptr)
            page->bringUpToDate();
        const QByteArray text = reminderFileText(reminderRows(w));
        writeReminderFile(app_.programFolder(), text);
        sendMailWaiting(app_, w, mailAccount(app_.ini),
                        reminderMail(text, app_.clock().now(), app_.formats));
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
