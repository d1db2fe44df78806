#include "ui/widgets/celltextstyle.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QStyleFactory>
#include <QStyleOptionViewItem>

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

// More texts than a few screens of lists show: the layouts are dropped and
// laid out again as they are met.
constexpr qsizetype kMostLayouts = 4096;

bool isPlainCell(const QStyleOptionViewItem& cell) {
    // A wrapping cell whose text fits its width shows it on one line as
    // any other; one that does not fit is left to the platform's style.
    if (cell.features &
        (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration))
        return false;
    if (cell.state & (QStyle::State_Editing | QStyle::State_HasFocus))
        return false;
    if (cell.direction != Qt::LeftToRight || cell.text.isEmpty())
        return false;
    for (const QChar c : cell.text) {
        if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == u'\t' || c.direction() == QChar::DirR ||
            c.direction() == QChar::DirAL)
            return false;
    }
    return true;
}

} // namespace

struct CellTextStyle::Cache {
    QHash<LayoutKey, QStaticText> layouts;

    const QStaticText& layout(const QString& text, const QFont& font) {
        LayoutKey key{text, font};
        auto it = layouts.constFind(key);
        if (it != layouts.cend())
            return *it;
        if (layouts.size() >= kMostLayouts)
            layouts.clear();
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font);
        return *layouts.insert(std::move(key), std::move(laidOut));
    }
};

CellTextStyle::CellTextStyle(QStyle* base) : QProxyStyle(base), cache_(std::make_unique<Cache>()) {}

CellTextStyle::~CellTextStyle() = default;

int CellTextStyle::keptLayouts() const {
    return int(cache_->layouts.size());
}

void CellTextStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    if (element == CE_ItemViewItem && drawPlainCell(option, painter, widget))
        return;
    QProxyStyle::drawControl(element, option, painter, widget);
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
    const QStaticText& text = cache_->layout(cell->text, cell->font);
    const QSizeF size = text.size();
    if (size.width() > textRect.width())
        return false; // elided by the platform's style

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

void useCellTextStyle() {
    QStyle* present = QApplication::style();
    if (qobject_cast<CellTextStyle*>(present))
        return;
    QStyle* base = QStyleFactory::create(present->name());
    if (!base)
        return;
    QApplication::setStyle(new CellTextStyle(base));
}
