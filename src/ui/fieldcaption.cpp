/*
 * Finds the label whose buddy is the field, strips its marks and puts the title of the surrounding
 * group box in front.
 */
#include "ui/fieldcaption.h"

#include <QGroupBox>
#include <QLabel>

QString fieldCaption(const QWidget* field) {
    QString text = field->objectName();
    const QWidget* parent = field->parentWidget();
    if (!parent)
        return text;
    // The label sits beside the field, or beside the box that took the field
    // in with its buttons.
    const QLabel* caption = nullptr;
    // Each step up searches a larger subtree, so the nearest enclosing widget that holds the label
    // wins.
    for (const QWidget* around = parent; around && !caption; around = around->parentWidget()) {
        for (const QLabel* label : around->findChildren<QLabel*>()) {
            if (label->buddy() == field) {
                caption = label;
                break;
            }
        }
    }
    if (caption) {
        text = caption->text().remove(QLatin1Char('&')).trimmed();
        // The star goes before the colon: "&Speed: *" becomes "Speed:" and then "Speed".
        if (text.endsWith(QLatin1Char('*')))
            text = text.chopped(1).trimmed();
        if (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        // The title is taken from the label's box, as the field may sit in an inner one.
        parent = caption->parentWidget();
    } else if (!field->accessibleName().isEmpty()) {
        text = field->accessibleName();
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(parent);
        frame && !frame->title().isEmpty())
        text = frame->title() + QStringLiteral(" - ") + text;
    return text;
}
