/*
 * Draws a round lamp whose colour follows the state of the database. Once start has armed the
 * timer, which it does only for an enabled lamp, each timeout lets the lamp update itself and
 * requests a repaint, and paintEvent fetches the current colour.
 */
#include "app/changelampwidget.h"

#include "base/errorreport.h"
#include "core/exceptions.h"

#include <QPainter>

namespace {

// $00BBGGRR to a Qt colour.
QColor fromBgr(std::uint32_t bgr) {
    // Red sits in the lowest byte, so 0x0000FF becomes QColor(255, 0, 0).
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

} // namespace

ChangeLampWidget::ChangeLampWidget(Tdbmodule& db, ErrorReport& report, QWidget* parent)
    : QWidget(parent), db_(db), report_(report) {
    setObjectName(QStringLiteral("dbstatus"));
    timer_.setObjectName(QStringLiteral("Timer1"));
    timer_.setInterval(5000);
    connect(&timer_, &QTimer::timeout, this, &ChangeLampWidget::Timer1Timer);
    setFixedSize(sizeHint());
}

void ChangeLampWidget::start() {
    if (lamp_.enabled())
        timer_.start();
}

void ChangeLampWidget::Timer1Timer() {
    try {
        lamp_.tick(db_);
    } catch (...) {
        // Stopped before reporting, because an open error dialog can keep processing events and
        // further ticks would fail behind it.
        timer_.stop();
        const CaughtError e = currentError();
        report_.ShowError(e.className, e.message, QStringLiteral("Timer1Timer"));
    }
    update();
}

void ChangeLampWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::darkGray);
    p.setBrush(fromBgr(lamp_.colour()));
    p.drawEllipse(rect().adjusted(1, 1, -2, -2));
}
