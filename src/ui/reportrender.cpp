/*
 * Draws a report template, measured in millimetres, onto any painter by scaling it to the target's
 * width. Both print and savePdf set the device to the template's page without margins, open a
 * painter and pass the full page rectangle in device pixels to paint, which does all the drawing.
 * The PDF is first collected in memory and then handed to replaceFile. A painter that cannot start
 * raises an exception before anything is drawn.
 */
#include "ui/reportrender.h"

#include "core/exceptions.h"
#include "core/safefile.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>

#include <cmath>

namespace report {

namespace {

// Font sizes come in points while the rest is in millimetres: 10 points are about 3.53 mm.
constexpr double kMillimetresPerPoint = 25.4 / 72.0;
constexpr double kFrameWidth = 0.2; // millimetres

int textFlags(const Memo& m) {
    int flags = 0;
    switch (m.align) {
    case Align::Left:
        flags |= Qt::AlignLeft;
        break;
    case Align::Center:
        flags |= Qt::AlignHCenter;
        break;
    case Align::Right:
        flags |= Qt::AlignRight;
        break;
    }
    switch (m.valign) {
    case VAlign::Top:
        flags |= Qt::AlignTop;
        break;
    case VAlign::Center:
        flags |= Qt::AlignVCenter;
        break;
    case VAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    }
    // Without this flag a long line is not broken at words, though line breaks in the text itself
    // still count.
    if (m.wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

QPageLayout pageLayout(const Template& layout) {
    // A page size is given upright; a wider page is that size turned.
    const QSizeF size = layout.pageSize;
    // A page of 297 x 210 is passed on as 210 x 297 with Landscape, which gives a full page 297
    // wide again. A square page counts as portrait.
    const bool landscape = size.width() > size.height();
    return QPageLayout(QPageSize(landscape ? size.transposed() : size, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void paint(QPainter& painter, const Template& layout, const Values& values, const QRectF& target) {
    // Device units per millimetre; the page keeps its proportions.
    const double scale = target.width() / layout.pageSize.width();
    // With a 210 mm page on a target 2100 units wide the scale is 10, so a point at 20 mm lies 200
    // units from the target's left edge.
    const auto at = [&](QPointF mm) { return target.topLeft() + mm * scale; };
    const auto box = [&](const QRectF& mm) { return QRectF(at(mm.topLeft()), mm.size() * scale); };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Lines go first, so memo frames and text lie over them where they meet.
    for (const Line& line : layout.lines) {
        painter.setPen(QPen(Qt::black, line.width * scale));
        painter.drawLine(at(line.from), at(line.to));
    }
    for (const Memo& memo : layout.memos) {
        const QRectF rect = box(memo.rect);
        if (memo.frame) {
            painter.setPen(QPen(Qt::black, kFrameWidth * scale));
            painter.drawRect(rect);
        }
        QFont font(memo.font.family.isEmpty() ? QStringLiteral("DejaVu Sans") : memo.font.family);
        // At scale 10 a 10 point font becomes 35 pixels. The lower bound matters on small targets,
        // because Qt refuses a pixel size of zero.
        font.setPixelSize(std::max(
            1, static_cast<int>(std::lround(memo.font.size * kMillimetresPerPoint * scale))));
        font.setBold(memo.font.bold);
        font.setItalic(memo.font.italic);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // A little room inside a frame.
        const double pad = memo.frame ? 0.8 * scale : 0;
        painter.drawText(rect.adjusted(pad, 0, -pad, 0), textFlags(memo),
                         printedText(memo, values));
    }
    painter.restore();
}

void print(QPrinter& printer, const Template& layout, const Values& values) {
    // The layout has to be set before the painter begins, as the page rectangle used below is
    // taken from it.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(layout));
    QPainter painter;
    if (!painter.begin(&printer))
        throw EPrinter(QStringLiteral("the printer cannot be painted on"));
    paint(painter, layout, values, printer.pageLayout().fullRectPixels(printer.resolution()));
    painter.end();
}

// The printout is made in memory (a page or two) and replaces a file of that
// name only when all of it is on the disk.
void savePdf(const QString& path, const Template& layout, const Values& values) {
    QByteArray pdf;
    {
        // The block ends the painter, writer and buffer, in that order, before the bytes are used;
        // ending the painter is what completes the PDF.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(pageLayout(layout));
        writer.setTitle(layout.name);
        QPainter painter;
        if (!painter.begin(&writer))
            throw EInOutError(QStringLiteral("%1: the PDF cannot be written").arg(path));
        paint(painter, layout, values, writer.pageLayout().fullRectPixels(writer.resolution()));
        painter.end();
    }
    replaceFile(path, pdf);
}

} // namespace report
