/*
 * Leads the user to a field, and warns about missing ones by caption in one message before
 * focusing the first.
 */
#include "ui/fieldfocus.h"

#include "base/appcontext.h"
#include "ui/fieldcaption.h"
#include "ui/widgets/pagelayout.h"

#include <QStringList>
#include <QWidget>

// Null is accepted, so the result of FieldBinder::control() can be passed straight in.
void showField(QWidget* field) {
    if (!field)
        return;
    pagelayout::bringIntoView(field);
    field->setFocus();
}

void tellMissing(AppContext& app, const char* captionId, const std::vector<QWidget*>& fields) {
    QStringList names;
    for (const QWidget* field : fields)
        names << QStringLiteral("\"%1\"").arg(fieldCaption(field));
    QString text = app.texts.text("msg_39");
    // Without fields the general text stands alone.
    if (!names.isEmpty())
        text += QLatin1Char('\n') + app.texts.text("input_9").arg(names.join(QStringLiteral(", ")));
    app.dialogs().message(app.texts.text(captionId), text, Dialogs::Kind::Warning, Dialogs::Ok);
    if (!fields.empty())
        showField(fields.front());
}
