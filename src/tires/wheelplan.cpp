/*
 * Paints the wheel plan from a copied configuration, with the places of tires, engine, steer box
 * and marker worked out by static functions from one set of pixel constants. The setters store
 * their value and ask for a repaint, which draws from the stored values. Axles count from 1, and
 * axle k has the positions 4k-3 to 4k, left outer to right outer.
 */
#include "tires/wheelplan.h"

#include <QPainter>

namespace {

constexpr int kTop = 12;
constexpr int kLeft = 8;
constexpr int kRowHeight = 40;
constexpr int kTireWidth = 16;
constexpr int kTireHeight = 38;
// The four places of a row, left outer to right outer.
constexpr int kPlaceX[] = {8, 36, 152, 180};
constexpr int kWidth = kLeft + 180 + kTireWidth + kLeft;

// Axle 1 starts at 12 and axle 2 at 52; a tire of 38 in a row of 40 leaves 2 pixels free.
int rowTop(int axle) {
    return kTop + (axle - 1) * kRowHeight;
}

const QColor kTireColour(96, 96, 96);
const QColor kBody(222, 226, 232);

} // namespace

WheelPlan::WheelPlan(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void WheelPlan::setConfiguration(const wheels::Configuration& config) {
    config_ = config;
    update();
}

void WheelPlan::setMarked(std::optional<int> position) {
    marked_ = position;
    update();
}

QRect WheelPlan::tireRect(int position) {
    const int axle = wheels::axleOf(position);
    if (axle == 0)
        return {};
    // Position 6 is on axle 2: (6 - 1) % 4 = 1 gives x 36, and the row starts at 52.
    return {kPlaceX[(position - 1) % 4], rowTop(axle), kTireWidth, kTireHeight};
}

QRect WheelPlan::engineRect(int axle) {
    // The box runs from x 76 to 128, midway between the inner tires (52 to 152), and its 20 pixels
    // of height sit midway in the tire's 38.
    return {kPlaceX[1] + kTireWidth + 24, rowTop(axle) + 9, 52, 20};
}

QRect WheelPlan::steerRect(int axle) {
    const QRect engine = engineRect(axle);
    return {engine.right() + 5, engine.top() + 5, 10, 10};
}

QRect WheelPlan::markRect(int position) {
    const QRect tire = tireRect(position);
    if (tire.isNull())
        return {};
    // The marker starts 24 pixels below the tire's top, which keeps it clear of the number painted
    // there.
    return {tire.left(), tire.bottom() - 13, 16, 10};
}

QSize WheelPlan::sizeHint() const {
    return {kWidth, kTop * 2 + wheels::kAxles * kRowHeight};
}

void WheelPlan::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The body of the vehicle under the axles.
    p.setPen(Qt::NoPen);
    p.setBrush(kBody);
    p.drawRoundedRect(QRect(kPlaceX[0] + 4, 2, kPlaceX[3] - kPlaceX[0] + 8, height() - 4), 18, 18);

    QFont number = font();
    number.setPixelSize(9);
    p.setFont(number);
    for (int k = 1; k <= wheels::kAxles; ++k) {
        const wheels::Axle& a = config_[static_cast<std::size_t>(k - 1)];
        if (a.enabled) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawRect(kPlaceX[0], rowTop(k) + kTireHeight / 2 - 2, kPlaceX[3] + kTireWidth - 8, 4);
        }
        if (a.drive) {
            p.setBrush(QColor(40, 160, 60));
            p.drawRect(engineRect(k));
        }
        if (a.steer) {
            p.setBrush(QColor(210, 40, 40));
            p.drawRect(steerRect(k));
        }
        for (int position = 4 * k - 3; position <= 4 * k; ++position) {
            if (!wheels::exists(config_, position))
                continue;
            const QRect tire = tireRect(position);
            p.setPen(Qt::NoPen);
            p.setBrush(kTireColour);
            p.drawRoundedRect(tire, 4, 4);
            p.setPen(Qt::white);
            p.drawText(tire.adjusted(0, 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                       QString::number(position));
        }
    }
    // Painted last so that it lies over the tire.
    if (marked_ && !markRect(*marked_).isNull()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 0, 0));
        p.drawEllipse(markRect(*marked_));
    }
}
