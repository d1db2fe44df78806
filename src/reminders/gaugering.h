#pragma once

#include <QWidget>

// A gauge of the Main page: a ring 10 pixels wide whose filled part (lime)
// shows the value from 0 to 100 and whose rest is red, the value written
// inside.
class GaugeRing : public QWidget {
    Q_OBJECT
public:
    explicit GaugeRing(QWidget* parent = nullptr);

    int value() const { return value_; }
    // Kept between 0 and 100.
    void setValue(int value);

    QSize sizeHint() const override { return {90, 90}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int value_ = 0;
};
