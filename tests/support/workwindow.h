#pragma once

// Presses Cancel in the window that running work shows (ui/backgroundwork.h)
// once it has been up for a while, as a user would, and tells when.

#include "ui/backgroundwork.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

class WorkCanceller {
public:
    // Cancel is pressed `afterMs` after the window showed.
    explicit WorkCanceller(int afterMs = 300) : afterMs_(afterMs) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
        poll_.start(20);
    }

    bool windowSeen() const { return seen_; }
    bool pressed() const { return pressed_; }
    // Milliseconds since Cancel was pressed (-1 before).
    qint64 sincePressed() const { return pressed_ ? sincePress_.elapsed() : -1; }
    // Timer ticks counted while the window was up: the program kept
    // answering.
    int ticks() const { return ticks_; }

private:
    void look() {
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(kWorkWindow) && w->isVisible())
                window = w;
        }
        if (!window)
            return;
        ++ticks_;
        if (!seen_) {
            seen_ = true;
            shown_.start();
        }
        if (pressed_ || shown_.elapsed() < afterMs_)
            return;
        auto* cancel = window->findChild<QPushButton*>(QString::fromLatin1(kWorkCancel));
        if (!cancel)
            return;
        pressed_ = true;
        sincePress_.start();
        cancel->click();
    }

    int afterMs_;
    QTimer poll_;
    QElapsedTimer shown_, sincePress_;
    bool seen_ = false, pressed_ = false;
    int ticks_ = 0;
};
