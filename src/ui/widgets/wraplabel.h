#pragma once

#include <QLabel>
#include <QString>

#include <array>

// A label whose text wraps onto as many lines as its width needs.
//
// A layout asks a wrapping label for its height at a width many times per
// pass (for the minimum and for the hint, in every layout above it, and for
// every page of a tab or stack it sits in), and the label lays its text out
// anew for each question. This one keeps the answers for a few widths until
// its text or font changes, so a pass that moves nothing costs no text
// layout.
class WrapLabel : public QLabel {
public:
    explicit WrapLabel(const QString& text = QString(), QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Answer {
        int width = -1;
        int height = 0;
    };
    mutable QString text_; // the text the answers are for
    mutable std::array<Answer, 4> answers_{};
    mutable std::size_t next_ = 0;
};
