/*
 * Spares the tab widget a new placement of its parts when a layout request finds them all where
 * the style wants them. A hidden widget or one misplaced part sends the event the normal way.
 */
#include "ui/widgets/tabpages.h"

#include <QEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

TabPages::TabPages(QWidget* parent) : QTabWidget(parent) {}

bool TabPages::event(QEvent* event) {
    // Its own size hint may still have changed: the layout it stands in
    // is told, as the platform's page control tells it.
    if (event->type() == QEvent::LayoutRequest && isVisible() && inPlace()) {
        updateGeometry();
        // Goes past QTabWidget::event, whose answer to this request is the placement being
        // avoided.
        return QWidget::event(event);
    }
    return QTabWidget::event(event);
}

bool TabPages::inPlace() const {
    const auto* pages = findChild<const QStackedWidget*>(
        QStringLiteral("qt_tabwidget_stackedwidget"), Qt::FindDirectChildrenOnly);
    // The stack is found by Qt's internal object name; without it, false falls back to the normal
    // handling.
    if (!pages)
        return false;
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    const QStyle* s = style();
    const auto placed = [&](const QWidget* w, QStyle::SubElement element) {
        return !w || w->geometry() == s->subElementRect(element, &option, this);
    };
    return placed(tabBar(), QStyle::SE_TabWidgetTabBar) &&
           placed(pages, QStyle::SE_TabWidgetTabContents) &&
           placed(cornerWidget(Qt::TopLeftCorner), QStyle::SE_TabWidgetLeftCorner) &&
           placed(cornerWidget(Qt::TopRightCorner), QStyle::SE_TabWidgetRightCorner);
}
