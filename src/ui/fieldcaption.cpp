#include "ui/fieldcaption.h"

#include <QGroupBox>
#include <QLabel>

QString fieldCaption(const QWidget* field) {
    QString text = field->objectName();
    const QWidget* parent = field->parentWidget();
    if (!parent)
        return text;
    for (const QLabel* label : parent->findChildren<QLabel*>()) {
        if (label->buddy() == field) {
            text = label->text().remove(QLatin1Char('&')).trimmed();
            if (text.endsWith(QLatin1Char('*')))
                text = text.chopped(1).trimmed();
            if (text.endsWith(QLatin1Char(':')))
                text.chop(1);
            break;
        }
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(parent);
        frame && !frame->title().isEmpty())
        text = frame->title() + QStringLiteral(" - ") + text;
    return text;
}
