#pragma once

#include <QObject>

#include <atomic>
#include <thread>

// How long the event loop keeps the user waiting: a thread posts a ping to
// this object every 20 ms (one at a time) and its delivery on the main
// thread tells how long the loop took to get to it.
class StallWatch : public QObject {
public:
    explicit StallWatch(QObject* parent);
    ~StallWatch() override;

    // The longest wait since the last reset, in ms.
    double longestMs() const { return longest_; }
    void reset() { longest_ = 0; }

protected:
    bool event(QEvent* event) override;

private:
    std::atomic_bool stop_{false};
    std::atomic_bool pending_{false};
    double longest_ = 0;
    std::thread pinger_;
};
