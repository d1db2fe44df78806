#include "ui/widgets/celltextstyle.h"

#include "ui/widgets/panelcache.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QStaticText>
#include <QStyleFactory>
#include <QStyleOptionViewItem>

#include <array>
#include <optional>

namespace {

// A text as one font lays it out.
struct LayoutKey {
    QString text;
    QFont font;
    bool operator==(const LayoutKey&) const = default;
};

size_t qHash(const LayoutKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.text, key.font);
}

// A cell's size hint as the platform's style works it out: its text, font
// and decoration position, and for a wrapping cell the place it wraps in.
struct SizeKey {
    LayoutKey layout;
    int decorationPosition;
    int wrapWidth; // -1: does not wrap (or has no place yet)
    bool operator==(const SizeKey&) const = default;
};

size_t qHash(const SizeKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.layout, key.decorationPosition, key.wrapWidth);
}

// A list title's size as the platform's style works it out: its text, the
// metrics of the font it is measured in (the list's, made bold), and what
// of the title's look adds to the text.
struct HeaderKey {
    QString text;
    QFont font;
    std::array<int, 6> metrics;
    int sortIndicator;
    int orientation;
    int alignment;
    QSize place;
    bool operator==(const HeaderKey&) const = default;
};

size_t qHash(const HeaderKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.text, key.font, key.metrics[0], key.metrics[1], key.metrics[2],
                      key.sortIndicator, key.orientation);
}

std::optional<HeaderKey> headerKey(const QStyleOption* option, const QWidget* widget) {
    const auto* title = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (!title || !title->icon.isNull() || !widget)
        return std::nullopt;
    const QFontMetrics& m = title->fontMetrics;
    return HeaderKey{title->text,
                     widget->font(),
                     {m.height(), m.ascent(), m.averageCharWidth(), m.maxWidth(), m.leading(),
                      m.xHeight()},
                     int(title->sortIndicator),
                     int(title->orientation),
                     int(title->textAlignment),
                     title->rect.size()};
}

// The layouts of the texts met last: when this many were laid out, the
// older ones are kept for one more round, and those not met again by then
// are dropped.
constexpr qsizetype kMostLayouts = 4096;

// One line of text that is laid out and drawn alike wherever it stands.
bool isPlainLine(const QString& text) {
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c == u'\t' || c == u'\x9c' ||
            c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
            return false;
    }
    return true;
}

bool isPlainCell(const QStyleOptionViewItem& cell) {
    // A wrapping cell whose text fits its width shows it on one line as
    // any other; one that does not fit is left to the platform's style.
    if (cell.features &
        (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration))
        return false;
    if (cell.state & (QStyle::State_Editing | QStyle::State_HasFocus))
        return false;
    return cell.direction == Qt::LeftToRight && isPlainLine(cell.text);
}

// A row or cell panel the platform's style leaves blank: neither selected
// nor under the mouse, no alternate row colour, no background of its own.
bool isBlankPanel(const QStyleOption* option) {
    const auto* cell = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    return cell && !(cell->state & (QStyle::State_Selected | QStyle::State_MouseOver)) &&
           !(cell->features & QStyleOptionViewItem::Alternate) &&
           cell->backgroundBrush.style() == Qt::NoBrush;
}

// The styles whose item view panels are the common ones: a fill of the
// selection, the alternate row colour or the cell's background, else nothing.
bool drawsCommonPanels(const QStyle* style) {
    const QString name = style ? style->name() : QString();
    return name.compare(u"fusion", Qt::CaseInsensitive) == 0 ||
           name.compare(u"windows", Qt::CaseInsensitive) == 0;
}

// The styles whose line edit frames (smoothed curves), scroll bars (tall
// fills) and header titles (gradients under text) are worth keeping as
// pictures.
bool drawsCostlyPictures(const QStyle* style) {
    return style && style->name().compare(u"fusion", Qt::CaseInsensitive) == 0;
}

} // namespace

// A text laid out in a font, the height of the font's line box and the
// text's advance (the layout's own box may be rounded: a text placed by it
// would stand up to half a pixel apart from the platform's, whose fonts may
// set letters at fractions of a pixel). The advance places a text right
// of or centred in its place only, and is measured when that first asks.
struct LaidOut {
    QStaticText text;
    qreal lineHeight;
    mutable std::optional<qreal> advance;

    qreal advanceIn(const QFont& font) const {
        if (!advance)
            advance = QFontMetricsF(font).horizontalAdvance(text.text());
        return *advance;
    }
};

struct CellTextStyle::Cache {
    QHash<LayoutKey, LaidOut> recent, older;
    // The sizes the platform's style gave plain cells (by text, font and
    // where a decoration would stand), kept the same way.
    QHash<SizeKey, QSize> recentSizes, olderSizes;
    // The sizes of list titles, which a list's column fit asks for each
    // column every time, though titles seldom change.
    QHash<HeaderKey, QSize> headerSizes;

    // Valid until the next call.
    const LaidOut& layout(const QString& text, const QFont& font) {
        LayoutKey key{text, font};
        if (auto it = recent.constFind(key); it != recent.cend())
            return *it;
        if (recent.size() >= kMostLayouts) {
            older = std::move(recent);
            recent.clear();
        }
        if (auto it = older.constFind(key); it != older.cend())
            return *recent.insert(std::move(key), *it);
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font);
        const QFontMetricsF metrics(font);
        return *recent.insert(std::move(key), LaidOut{std::move(laidOut), metrics.height(), {}});
    }
};

CellTextStyle::CellTextStyle(QStyle* base)
    : QProxyStyle(base), cache_(std::make_unique<Cache>()),
      commonPanels_(drawsCommonPanels(baseStyle())),
      keptPictures_(drawsCostlyPictures(baseStyle())) {}

// The kept pictures name the style that drew them by its address, which a
// style made later may take: they go with it.
CellTextStyle::~CellTextStyle() {
    if (keptPictures_)
        QPixmapCache::clear();
}

// A plain cell's size depends on its text and font, and for a wrapping cell
// on the width it wraps in, not on its state: the platform's style lays its
// text out for each column fit and row height and gives the same size
// every time.
QSize CellTextStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                      const QSize& contents, const QWidget* widget) const {
    if (type == CT_HeaderSection && commonPanels_) {
        if (auto key = headerKey(option, widget)) {
            if (auto it = cache_->headerSizes.constFind(*key); it != cache_->headerSizes.cend())
                return *it;
            if (cache_->headerSizes.size() >= kMostLayouts)
                cache_->headerSizes.clear();
            const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
            cache_->headerSizes.insert(std::move(*key), size);
            return size;
        }
    }
    const auto* cell = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (type != CT_ItemViewItem || !commonPanels_ || !cell ||
        (cell->features &
         (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration)) ||
        cell->direction != Qt::LeftToRight || !isPlainLine(cell->text))
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    const bool wraps =
        (cell->features & QStyleOptionViewItem::WrapText) && cell->rect.isValid();
    SizeKey key{LayoutKey{cell->text, cell->font}, int(cell->decorationPosition),
                wraps ? cell->rect.width() : -1};
    if (auto it = cache_->recentSizes.constFind(key); it != cache_->recentSizes.cend())
        return *it;
    if (cache_->recentSizes.size() >= kMostLayouts) {
        cache_->olderSizes = std::move(cache_->recentSizes);
        cache_->recentSizes.clear();
    }
    QSize size;
    if (auto it = cache_->olderSizes.constFind(key); it != cache_->olderSizes.cend())
        size = *it;
    else
        size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    cache_->recentSizes.insert(std::move(key), size);
    return size;
}

int CellTextStyle::keptLayouts() const {
    return int(cache_->recent.size() + cache_->older.size());
}

void CellTextStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    if (element == CE_ItemViewItem && drawPlainCell(option, painter, widget))
        return;
    if (keptPictures_ && element == CE_Header &&
        drawKeptHeader(baseStyle(), option, painter, widget))
        return;
    QProxyStyle::drawControl(element, option, painter, widget);
}

// Every cell asks for its row's panel and its own; most are blank, and the
// platform's style works out its frame colours for each before it finds so.
void CellTextStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    if (commonPanels_ && (element == PE_PanelItemViewRow || element == PE_PanelItemViewItem) &&
        isBlankPanel(option))
        return;
    if (keptPictures_ && element == PE_PanelLineEdit &&
        drawKeptLineEditPanel(baseStyle(), option, painter, widget))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void CellTextStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    if (keptPictures_ && control == CC_ScrollBar &&
        drawKeptScrollBar(baseStyle(), option, painter, widget))
        return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// What the platform's style does for such a cell: the panel, then the text
// in the cell less a margin on each side, aligned as the cell asks, in the
// text colour of its state.
bool CellTextStyle::drawPlainCell(const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    const auto* cell = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (!cell || !isPlainCell(*cell))
        return false;
    const int margin = proxy()->pixelMetric(PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = cell->rect.adjusted(margin, 0, -margin, 0);
    if (cell->text.isEmpty()) {
        // An empty cell is its panel alone.
        painter->save();
        painter->setClipRect(cell->rect);
        proxy()->drawPrimitive(PE_PanelItemViewItem, cell, painter, widget);
        painter->restore();
        return true;
    }
    const LaidOut* laidOut = &cache_->layout(cell->text, cell->font);
    if (laidOut->text.size().width() > textRect.width()) {
        // A cell that does not wrap shows its text cut short, as the
        // platform's style cuts it; a wrapping one is left to that style.
        if ((cell->features & QStyleOptionViewItem::WrapText) ||
            cell->textElideMode == Qt::ElideNone || cell->text.front().isSpace() ||
            cell->text.back().isSpace())
            return false;
        const QString elided =
            QFontMetrics(cell->font).elidedText(cell->text, cell->textElideMode, textRect.width());
        if (elided.isEmpty())
            return false; // not even the ellipsis fits
        laidOut = &cache_->layout(elided, cell->font);
    }
    const QStaticText& text = laidOut->text;
    const QSizeF size = text.size();

    painter->save();
    painter->setClipRect(cell->rect);
    proxy()->drawPrimitive(PE_PanelItemViewItem, cell, painter, widget);

    QPalette::ColorGroup group =
        cell->state & State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell->state & State_Active))
        group = QPalette::Inactive;
    painter->setPen(cell->palette.color(
        group, cell->state & State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(cell->font);

    const Qt::Alignment align = visualAlignment(cell->direction, cell->displayAlignment);
    qreal x = textRect.left();
    if (align & Qt::AlignRight)
        x += textRect.width() - size.width();
    else if (align & Qt::AlignHCenter)
        x += (textRect.width() - size.width()) / 2;
    const QRect line = alignedRect(cell->direction, align & Qt::AlignVertical_Mask,
                                   QSize(int(size.width()), int(size.height())), textRect);
    painter->drawStaticText(QPointF(x, line.top()), text);
    painter->restore();
    return true;
}

// What the platform's style does for an enabled one-line text that fits:
// the line laid out from the left of the place, moved by the alignment, in
// the colour of its role, its line box centred as the place asks.
void CellTextStyle::drawItemText(QPainter* painter, const QRect& rect, int flags,
                                 const QPalette& palette, bool enabled, const QString& text,
                                 QPalette::ColorRole textRole) const {
    // Tabs to expand are no plain line either (isPlainLine).
    constexpr int kNotPlain = Qt::TextWordWrap | Qt::TextWrapAnywhere |
                              Qt::TextJustificationForced | Qt::AlignJustify |
                              Qt::TextLongestVariant | Qt::TextDontPrint;
    const bool mnemonic = flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic);
    const bool plain = enabled && !(flags & kNotPlain) && !text.isEmpty() &&
                       !(mnemonic && text.contains(u'&')) && !text.front().isSpace() &&
                       !text.back().isSpace() && !(flags & Qt::TextForceRightToLeft) &&
                       painter->layoutDirection() != Qt::RightToLeft && isPlainLine(text);
    if (!plain) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    const LaidOut& laidOut = cache_->layout(text, painter->font());
    const QSizeF size = laidOut.text.size();
    if (size.width() > rect.width() || laidOut.lineHeight > rect.height()) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    const Qt::Alignment align = visualAlignment(Qt::LeftToRight, Qt::Alignment(flags));
    qreal x = rect.x();
    if (align & Qt::AlignRight)
        x += rect.width() - laidOut.advanceIn(painter->font());
    else if (align & Qt::AlignHCenter)
        x += (rect.width() - laidOut.advanceIn(painter->font())) / 2;
    const qreal height = laidOut.lineHeight;
    qreal y = rect.y();
    if (align & Qt::AlignBottom)
        y += rect.height() - height;
    else if (align & Qt::AlignVCenter)
        y += (rect.height() - height) / 2;
    const QPen pen = painter->pen();
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(palette.brush(textRole), pen.widthF()));
    painter->drawStaticText(QPointF(x, y), laidOut.text);
    painter->setPen(pen);
}

void useCellTextStyle() {
    QStyle* present = QApplication::style();
    if (qobject_cast<CellTextStyle*>(present))
        return;
    QStyle* base = QStyleFactory::create(present->name());
    if (!base)
        return;
    QApplication::setStyle(new CellTextStyle(base));
}
