// The page's lookup combo boxes and the "+" buttons beside them: a box
// offers what its form's line says, and its button adds a list value, a
// person, a partner or a site and refills the page's combo boxes.
#include "ui/recordpage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/modulerights.h"
#include "base/quickadd.h"
#include "core/refusal.h"
#include "ui/lookupfill.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/quickaddbutton.h"

namespace {

// The property that marks a "+" button whose click is connected.
constexpr char kConnected[] = "quickAddConnected";

// The record page a widget belongs to: the nearest one it lies in.
const QWidget* pageOf(const QWidget* widget) {
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const RecordPage*>(w))
            return w;
    return nullptr;
}

} // namespace

// Those under the page and its form areas, less those of a record page
// within them: that page fills and connects its own.
template <typename W> QList<W*> RecordPage::ownWidgets() const {
    QList<W*> own;
    for (W* w : findChildren<W*>())
        if (pageOf(w) == this)
            own.push_back(w);
    for (QWidget* area : formAreas_)
        for (W* w : area->findChildren<W*>()) {
            const QWidget* page = pageOf(w);
            if ((!page || page == this) && !own.contains(w))
                own.push_back(w);
        }
    return own;
}

void RecordPage::placeQuickAddButtons() {
    for (QuickAddToolButton* button : ownWidgets<QuickAddToolButton>()) {
        if (button->property(kConnected).toBool())
            continue;
        button->setProperty(kConnected, true);
        connect(button, &QToolButton::clicked, this,
                [this, definition = button->definition()] { quickAddClick(definition); });
    }
}

void RecordPage::addFormArea(QWidget& area) {
    formAreas_.push_back(&area);
    placeQuickAddButtons();
}

// A loader that fails is reported under its own name; the handler that ran
// it goes on.
void RecordPage::runListLoader(const QString& loader) {
    guarded(app_.report, loader.toLatin1().constData(),
            [this] { fillLookups(app_, ownWidgets<LookupCombo>()); });
}

// A value kept but not active (db_31, db_33) can be made active again on
// the page that keeps its table: that page is named (db_32, db_34) when the
// user may open it and save there. Otherwise, and for any other refusal,
// nothing: it is told as it is.
std::optional<ERefused> RecordPage::withPlaceToActivate(const ERefused& refused,
                                                        const QString& table) const {
    const bool listValue = qstrcmp(refused.textId(), "db_31") == 0;
    if (!listValue && qstrcmp(refused.textId(), "db_33") != 0)
        return std::nullopt;
    const Session& session = app_.session;
    for (const ModuleRight& right : shell_.moduleRights()) {
        if (!right.keeps || table != QLatin1String(right.keeps))
            continue;
        if (!moduleEnabled(right.number, session.UserModules, session.UserIsAdmin) ||
            !session.HasRight('S'))
            return std::nullopt;
        const QString place =
            right.textId ? app_.texts.text(right.textId) : QString::fromLatin1(right.caption);
        return ERefused(refused.message(), refused.captionId(),
                        listValue ? QByteArrayLiteral("db_32") : QByteArrayLiteral("db_34"),
                        refused.args() + QStringList{place});
    }
    return std::nullopt;
}

// The new value is offered at once; the record being edited stays as it
// is, and the new value is not picked for it. A value the database refuses
// (one that stands already) leaves no row behind.
void RecordPage::quickAddClick(const QuickAddButton& b) {
    const QByteArray handler = quickAddHandler(b).toLatin1();
    guarded(app_.report, handler.constData(), [this, &b] {
        if (!app_.rightGranted('N', "msg_25"))
            return;
        const bool list = b.adds.kind == listloaders::SourceKind::List;
        const std::optional<QString> answer =
            app_.dialogs().input(app_.texts.text(list ? "msg_67" : "msg_24"),
                                 app_.texts.text(list ? "msg_68" : "msg_34"), QString());
        if (!answer || answer->isEmpty())
            return;
        try {
            quickAdd(app_.db.connection(), b, *answer,
                     {app_.session.StatusUser, app_.clock().now()}, app_.texts);
        } catch (const ERefused& refused) {
            if (std::optional<ERefused> placed = withPlaceToActivate(refused, quickAddTable(b)))
                throw *placed;
            throw;
        }
        loadLists();
        if (!list)
            app_.dialogs().showMessage(app_.texts, "msg_24", "msg_233", Dialogs::Kind::Information,
                                       Dialogs::Ok);
    });
}
