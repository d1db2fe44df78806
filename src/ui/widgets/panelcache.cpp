#include "ui/widgets/panelcache.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOptionFrame>

#include <cmath>

namespace {

bool keepable(const QStyleOptionFrame& frame, const QPainter& painter) {
    const QTransform& t = painter.transform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
        t.dy() != std::floor(t.dy()))
        return false;
    if (painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    if (!painter.device() || painter.device()->devicePixelRatio() != 1.0)
        return false;
    return frame.rect.isValid() && frame.palette.base().style() == Qt::SolidPattern &&
           frame.palette.window().style() == Qt::SolidPattern;
}

} // namespace

bool drawKeptLineEditPanel(const QStyle* style, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (!frame || !painter || !keepable(*frame, *painter))
        return false;
    const QString key = QStringLiteral("rodavo-lineedit-%1x%2-%3-%4-%5-%6-%7")
                            .arg(frame->rect.width())
                            .arg(frame->rect.height())
                            .arg(uint(frame->state))
                            .arg(frame->lineWidth)
                            .arg(int(frame->palette.currentColorGroup()))
                            .arg(frame->palette.cacheKey())
                            .arg(quintptr(style));
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(frame->rect.size());
        picture.fill(Qt::transparent);
        QStyleOptionFrame atOrigin(*frame);
        atOrigin.rect.moveTo(0, 0);
        QPainter p(&picture);
        p.setFont(painter->font());
        style->drawPrimitive(QStyle::PE_PanelLineEdit, &atOrigin, &p, widget);
        p.end();
        QPixmapCache::insert(key, picture);
    }
    painter->drawPixmap(frame->rect.topLeft(), picture);
    return true;
}
