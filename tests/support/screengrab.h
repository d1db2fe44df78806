#pragma once

// What the screen holds of a widget against what it draws afresh: a widget
// that draws again only a part of itself after a change must leave on the
// screen what a whole new drawing shows.

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstring>
#include <functional>

inline QImage onScreen(const QWidget& widget) {
    const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
    return widget.screen()
        ->grabWindow(widget.window()->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

inline QImage drawnAfresh(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What holds the pixel lines whose screen pixels differ from a fresh
// drawing, each named once by `where` (given the line's y); none when the
// screen is right.
inline QStringList staleLines(QWidget& widget, const std::function<QString(int)>& where) {
    const QImage screen = onScreen(widget);
    const QImage fresh = drawnAfresh(widget);
    if (screen.size() != fresh.size())
        return {QStringLiteral("the screen's %1x%2 against %3x%4")
                    .arg(screen.width())
                    .arg(screen.height())
                    .arg(fresh.width())
                    .arg(fresh.height())};
    QStringList stale;
    for (int y = 0; y < screen.height(); ++y) {
        if (std::memcmp(screen.constScanLine(y), fresh.constScanLine(y),
                        static_cast<std::size_t>(screen.bytesPerLine())) == 0)
            continue;
        const QString name = where(y);
        if (!stale.contains(name))
            stale << name;
    }
    return stale;
}
