#include "ui/widgets/panelcache.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOptionFrame>

#include <cmath>
#include <functional>

namespace {

bool keepablePainter(const QPainter& painter) {
    const QTransform& t = painter.transform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
        t.dy() != std::floor(t.dy()))
        return false;
    if (painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    return painter.device() && painter.device()->devicePixelRatio() == 1.0;
}

bool solidPalette(const QPalette& palette) {
    for (const QPalette::ColorRole role :
         {QPalette::Base, QPalette::Window, QPalette::Button, QPalette::Highlight})
        if (palette.brush(role).style() != Qt::SolidPattern)
            return false;
    return true;
}

// The picture kept under `key`, drawn by `draw` at the origin when there is
// none yet; `opaque` pictures cover their whole place.
QPixmap keptPicture(const QString& key, QSize size, bool opaque,
                    const std::function<void(QPainter&)>& draw) {
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = QPixmap(size);
    // An opaque picture is laid down as it is; one with see-through parts
    // is blended over what lies beneath.
    picture.fill(opaque ? QColor(Qt::black) : QColor(Qt::transparent));
    QPainter p(&picture);
    draw(p);
    p.end();
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace

bool drawKeptLineEditPanel(const QStyle* style, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (!frame || !painter || !keepablePainter(*painter) || !frame->rect.isValid() ||
        !solidPalette(frame->palette))
        return false;
    const QString key = QStringLiteral("rodavo-lineedit-%1x%2-%3-%4-%5-%6-%7")
                            .arg(frame->rect.width())
                            .arg(frame->rect.height())
                            .arg(uint(frame->state))
                            .arg(frame->lineWidth)
                            .arg(int(frame->palette.currentColorGroup()))
                            .arg(frame->palette.cacheKey())
                            .arg(quintptr(style));
    const QFont font = painter->font();
    const QPixmap picture = keptPicture(key, frame->rect.size(), false, [&](QPainter& p) {
        QStyleOptionFrame atOrigin(*frame);
        atOrigin.rect.moveTo(0, 0);
        p.setFont(font);
        style->drawPrimitive(QStyle::PE_PanelLineEdit, &atOrigin, &p, widget);
    });
    painter->drawPixmap(frame->rect.topLeft(), picture);
    return true;
}

bool drawKeptScrollBar(const QStyle* style, const QStyleOptionComplex* option, QPainter* painter,
                       const QWidget* widget) {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!bar || !painter || !keepablePainter(*painter) || !bar->rect.isValid() ||
        !solidPalette(bar->palette))
        return false;
    const QString key = QStringLiteral("rodavo-scrollbar-%1x%2-%3-%4-%5-%6-%7-%8-%9")
                            .arg(bar->rect.width())
                            .arg(bar->rect.height())
                            .arg(uint(bar->state))
                            .arg(int(bar->orientation))
                            .arg(bar->minimum)
                            .arg(bar->maximum)
                            .arg(bar->sliderPosition)
                            .arg(bar->pageStep)
                            .arg(bar->singleStep) +
                        QStringLiteral("-%1-%2-%3-%4-%5-%6-%7-%8")
                            .arg(int(bar->upsideDown))
                            .arg(uint(bar->subControls))
                            .arg(uint(bar->activeSubControls))
                            .arg(int(bar->direction))
                            .arg(int(bar->palette.currentColorGroup()))
                            .arg(bar->palette.cacheKey())
                            .arg(quintptr(style))
                            .arg(bar->sliderValue);
    const QPixmap picture = keptPicture(key, bar->rect.size(), true, [&](QPainter& p) {
        QStyleOptionSlider atOrigin(*bar);
        atOrigin.rect.moveTo(0, 0);
        style->drawComplexControl(QStyle::CC_ScrollBar, &atOrigin, &p, widget);
    });
    painter->drawPixmap(bar->rect.topLeft(), picture);
    return true;
}
