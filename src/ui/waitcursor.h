#pragma once

#include <QApplication>

// The hourglass for as long as a handler works. release() ends it before a
// dialog that ends the handler; hold() brings it back after a dialog when
// the handler goes on.
class WaitCursor {
public:
    WaitCursor() { hold(); }
    ~WaitCursor() { release(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void release() {
        if (on_)
            QApplication::restoreOverrideCursor();
        on_ = false;
    }
    void hold() {
        if (!on_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        on_ = true;
    }

private:
    bool on_ = false;
};
