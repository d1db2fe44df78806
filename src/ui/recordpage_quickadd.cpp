// The "+" buttons beside the page's lookup combo boxes: each adds a list
// value, a person, a partner or a site and refills the page's combo boxes.
#include "ui/recordpage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/quickadd.h"
#include "ui/widgets/quickaddbutton.h"

#include <QComboBox>

void RecordPage::placeQuickAddButtons() {
    std::vector<QWidget*> areas{this};
    areas.insert(areas.end(), formAreas_.begin(), formAreas_.end());
    for (const QuickAddButton& b : quickAddButtons()) {
        for (QWidget* area : areas) {
            auto* combo = area->findChild<QComboBox*>(QString::fromLatin1(b.combo));
            if (!combo || area->findChild<QuickAddToolButton*>(QString::fromLatin1(b.button)))
                continue;
            auto* button = new QuickAddToolButton(b, combo->parentWidget());
            placeBeside(combo, button);
            connect(button, &QToolButton::clicked, this, [this, &b] { quickAddClick(b); });
        }
    }
}

void RecordPage::addFormArea(QWidget& area) {
    formAreas_.push_back(&area);
    placeQuickAddButtons();
}

// The new value is offered at once; the record being edited stays as it
// is, and the new value is not picked for it. A value the database refuses
// (one that stands already) leaves no row behind.
void RecordPage::quickAddClick(const QuickAddButton& b) {
    const QByteArray handler = quickAddHandler(b).toLatin1();
    guarded(app_.report, handler.constData(), [this, &b] {
        if (!app_.rightGranted('N', "msg_25"))
            return;
        const bool list = b.target == QuickAddTarget::List;
        const std::optional<QString> answer =
            app_.dialogs().input(app_.texts.text(list ? "msg_67" : "msg_24"),
                                 app_.texts.text(list ? "msg_68" : "msg_34"), QString());
        if (!answer || answer->isEmpty())
            return;
        quickAdd(app_.db.connection(), b, *answer, {app_.session.StatusUser, app_.clock().now()},
                 app_.texts);
        runListLoader(QString::fromLatin1(b.loader));
        if (!list)
            app_.dialogs().showMessage(app_.texts, "msg_24", "msg_233", Dialogs::Kind::Information,
                                       Dialogs::Ok);
    });
}
