#pragma once

#include "core/wheelpositions.h"

#include <QWidget>

#include <optional>

// The vehicle seen from above with its wheel configuration: per enabled
// axle the axle bar and the tires of the positions it has (numbered), the
// engine box of a driven axle, the steer box of a steered one, and the red
// marker on the tire that is selected in the mounted list. One widget drawn
// from the configuration; nothing of it is a control of its own.
class WheelPlan : public QWidget {
    Q_OBJECT
public:
    explicit WheelPlan(QWidget* parent = nullptr);

    void setConfiguration(const wheels::Configuration& config);
    const wheels::Configuration& configuration() const { return config_; }
    // The position the marker stands on; none hides it.
    void setMarked(std::optional<int> position);
    std::optional<int> marked() const { return marked_; }

    // Where things are drawn, for the page and its tests.
    static QRect tireRect(int position);
    static QRect engineRect(int axle);
    static QRect steerRect(int axle);
    static QRect markRect(int position);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    wheels::Configuration config_{};
    std::optional<int> marked_;
};
