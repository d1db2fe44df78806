#include "ui/widgets/panelcache.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOptionFrame>
#include <QStyleOptionHeaderV2>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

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

// Whether `option` may be drawn from a picture by `painter`.
bool keepable(const QStyleOption* option, QPainter* painter) {
    return option && painter && keepablePainter(*painter) && option->rect.isValid() &&
           solidPalette(option->palette);
}

// What a picture of `kind` depends on: its size, state, direction and
// palette, the style that draws it, the values of its kind and then `tail`.
// Each number takes four characters of its bits, so that a key is built
// without writing numbers out: a header builds one for each title it draws.
QString pictureKey(const char* kind, const QStyle* style, const QStyleOption& option,
                   std::initializer_list<qint64> values, QStringView tail = {}) {
    const std::initializer_list<qint64> common = {qint64(option.rect.width()),
                                                  qint64(option.rect.height()),
                                                  qint64(option.state),
                                                  qint64(option.direction),
                                                  qint64(option.palette.currentColorGroup()),
                                                  qint64(option.palette.cacheKey()),
                                                  qint64(quintptr(style))};
    QString key = QStringLiteral("rodavo-") + QLatin1String(kind) + u'-';
    key.reserve(key.size() + 4 * qsizetype(common.size() + values.size()) + tail.size());
    const auto append = [&key](qint64 v) {
        const auto bits = quint64(v);
        for (int shift = 0; shift < 64; shift += 16)
            key += QChar(char16_t(bits >> shift));
    };
    for (const qint64 v : common)
        append(v);
    for (const qint64 v : values)
        append(v);
    key += tail;
    return key;
}

// The rows of a picture drawn at once. The toolkit shares out a fill of
// about a hundred rows or more among its pool's threads and waits for them,
// and waking them costs far more than the fill: a scroll bar took half a
// millisecond to draw, most of it in waits. A band drawn on a picture of
// its own is clipped by that picture's edges, whatever clip the style sets.
// Only rows are split: the toolkit fills row by row, so a band's pixels are
// the whole picture's, while a picture cut across its rows comes out a few
// shades apart where a smoothed line meets the cut.
constexpr int kBandRows = 64;

// An empty picture of `size`: an opaque picture is laid down as it is, one
// with see-through parts is blended over what lies beneath.
QPixmap blankPicture(QSize size, bool opaque) {
    QPixmap picture(size);
    picture.fill(opaque ? QColor(Qt::black) : QColor(Qt::transparent));
    return picture;
}

// The picture kept under `key`, drawn by `draw` at the origin when there is
// none yet; `opaque` pictures cover their whole place. A tall picture is
// drawn band by band, each band as `draw` draws it moved up to its row.
QPixmap keptPicture(const QString& key, QSize size, bool opaque,
                    const std::function<void(QPainter&)>& draw) {
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = blankPicture(size, opaque);
    QPainter p(&picture);
    if (size.height() <= kBandRows) {
        draw(p);
    } else {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (int top = 0; top < size.height(); top += kBandRows) {
            QPixmap band =
                blankPicture({size.width(), std::min(kBandRows, size.height() - top)}, opaque);
            QPainter b(&band);
            b.translate(0, -top);
            draw(b);
            b.end();
            p.drawPixmap(0, top, band);
        }
    }
    p.end();
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace

bool drawKeptLineEditPanel(const QStyle* style, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (!keepable(frame, painter))
        return false;
    const QString key = pictureKey("lineedit", style, *frame, {frame->lineWidth});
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
    if (!keepable(bar, painter))
        return false;
    QStyleOptionSlider atOrigin(*bar);
    atOrigin.rect.moveTo(0, 0);
    // The handle is drawn where the style places it, so a list that grows
    // by a row while its handle stays on the same pixels keeps its picture;
    // the ends of the range are kept apart, as a style may mark them.
    const QRect handle =
        style->subControlRect(QStyle::CC_ScrollBar, &atOrigin, QStyle::SC_ScrollBarSlider, widget);
    const int ends = (bar->minimum == bar->maximum) | (bar->sliderValue == bar->minimum) << 1 |
                     (bar->sliderValue == bar->maximum) << 2 |
                     (bar->sliderPosition == bar->minimum) << 3 |
                     (bar->sliderPosition == bar->maximum) << 4;
    const QString key = pictureKey("scrollbar", style, *bar,
                                   {int(bar->orientation), handle.x(), handle.y(), handle.width(),
                                    handle.height(), ends, int(bar->upsideDown),
                                    qint64(bar->subControls), qint64(bar->activeSubControls)});
    const QPixmap picture = keptPicture(key, bar->rect.size(), true, [&](QPainter& p) {
        style->drawComplexControl(QStyle::CC_ScrollBar, &atOrigin, &p, widget);
    });
    painter->drawPixmap(bar->rect.topLeft(), picture);
    return true;
}

bool drawKeptHeader(const QStyle* style, const QStyleOption* option, QPainter* painter,
                    const QWidget* widget) {
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (!keepable(header, painter) || !header->icon.isNull())
        return false;
    const auto* v2 = qstyleoption_cast<const QStyleOptionHeaderV2*>(option);
    // The title is written in the painter's font (a header makes it bold
    // for a selected column) with the painter's hints and direction.
    const QFont font = painter->font();
    const QPainter::RenderHints hints = painter->renderHints();
    const Qt::LayoutDirection direction = painter->layoutDirection();
    // The font's key holds no NUL, so it and the title cannot run into each other.
    const QString key = pictureKey(
        "header", style, *header,
        {int(header->orientation), int(header->position), int(header->selectedPosition),
         int(header->sortIndicator), qint64(header->textAlignment), qint64(hints), int(direction),
         v2 ? int(v2->textElideMode) : -1, v2 ? int(v2->isSectionDragTarget) : -1},
        QString(font.key() + QChar(u'\0') + header->text));
    const QPixmap picture = keptPicture(key, header->rect.size(), true, [&](QPainter& p) {
        p.setFont(font);
        p.setRenderHints(hints);
        p.setLayoutDirection(direction);
        const auto drawAtOrigin = [&](auto atOrigin) {
            atOrigin.rect.moveTo(0, 0);
            style->drawControl(QStyle::CE_Header, &atOrigin, &p, widget);
        };
        if (v2)
            drawAtOrigin(*v2);
        else
            drawAtOrigin(*header);
    });
    painter->drawPixmap(header->rect.topLeft(), picture);
    return true;
}
