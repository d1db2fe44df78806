/*
 * Measures event loop delay: a background thread posts time-stamped pings, and event() keeps the
 * longest delay and clears the flag that holds back the next ping.
 */
#include "probestalls.h"

#include <QCoreApplication>
#include <QEvent>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

const QEvent::Type kPing = static_cast<QEvent::Type>(QEvent::registerEventType());

class Ping : public QEvent {
public:
    Ping() : QEvent(kPing), posted(Clock::now()) {}
    Clock::time_point posted;
};

} // namespace

StallWatch::StallWatch(QObject* parent) : QObject(parent) {
    pinger_ = std::thread([this] {
        while (!stop_.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // A loop blocked for 500 ms finds one ping, not 25, and its age gives the wait.
            if (!pending_.exchange(true))
                QCoreApplication::postEvent(this, new Ping, Qt::HighEventPriority);
        }
    });
}

StallWatch::~StallWatch() {
    stop_.store(true);
    // Destroying a thread still joinable would terminate the program; the join may take one last
    // 20 ms sleep.
    pinger_.join();
}

bool StallWatch::event(QEvent* event) {
    if (event->type() != kPing)
        return QObject::event(event);
    const auto waited = Clock::now() - static_cast<Ping*>(event)->posted;
    const double ms = std::chrono::duration<double, std::milli>(waited).count();
    if (ms > longest_)
        longest_ = ms;
    pending_.store(false);
    return true;
}
