/*
 * Draws a value from 0 to 100 as a ring: a full red circle first, a lime arc over part of it, then
 * the number in the middle.
 */
#include "reminders/gaugering.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {
constexpr int kRingWidth = 10;
} // namespace

GaugeRing::GaugeRing(QWidget* parent) : QWidget(parent) {
    setMinimumSize(70, 70);
}

void GaugeRing::setValue(int value) {
    value_ = std::clamp(value, 0, 100);
    update();
}

void GaugeRing::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the ellipse's outline, so the square is smaller by one ring width plus
    // two pixels; a widget of 80 by 80 gives a side of 68.
    const int side = std::min(width(), height()) - kRingWidth - 2;
    const QRectF ring((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    QPen pen(QColor(Qt::red), kRingWidth, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    painter.drawEllipse(ring);
    // At 25 the span is -25 * 360 * 16 / 100 = -1440, a quarter turn.
    if (value_ > 0) {
        pen.setColor(QColor(0x00, 0xFF, 0x00)); // lime
        painter.setPen(pen);
        // From the top, clockwise; Qt counts sixteenths of a degree.
        painter.drawArc(ring, 90 * 16, -value_ * 360 * 16 / 100);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignCenter, QString::number(value_));
}
