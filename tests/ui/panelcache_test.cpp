#include "ui/widgets/celltextstyle.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The largest difference of one colour channel between two drawings of the
// same size; -1 when their sizes differ. A kept picture is laid over what
// lies beneath it, so the smoothed corners of a frame may come out one step
// of a channel apart from drawing them in place; anything misplaced or of
// another colour differs by far more.
int largestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

struct PanelCase {
    const char* what;
    QColor beneath;
    QColor base = {};
    QStyle::State state = QStyle::State_Enabled;
    int lineWidth = 1;
    QRect at = {3, 2, 120, 24};
    QTransform turned = {};
};

QImage panelDrawn(QStyle& style, const PanelCase& c) {
    QImage image(140, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(c.beneath);
    QLineEdit edit;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = c.at;
    option.state = c.state;
    option.lineWidth = c.lineWidth;
    if (c.base.isValid())
        option.palette.setColor(QPalette::Base, c.base);
    QPainter painter(&image);
    painter.setTransform(c.turned);
    style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &edit);
    return image;
}

} // namespace

// A line edit's panel drawn from a kept picture looks as the platform's
// style draws it in place, in every state and colour, wherever it stands,
// and a picture kept for one look is never shown for another.
TEST(PanelCache, DrawsLineEditPanelsAsThePlatformStyle) {
    std::unique_ptr<QStyle> platform(QStyleFactory::create(QStringLiteral("Fusion")));
    CellTextStyle kept(QStyleFactory::create(QStringLiteral("Fusion")));
    const QColor window(239, 239, 239);
    const PanelCase cases[] = {
        {"plain", window},
        {"on a dark ground", QColor(30, 60, 200)},
        {"a key field's colour", window, QColor(255, 255, 200)},
        {"the same size, another colour", window, QColor(200, 0, 0)},
        {"focused", window, {}, QStyle::State_Enabled | QStyle::State_HasFocus},
        {"focused, coloured", window, QColor(255, 255, 200),
         QStyle::State_Enabled | QStyle::State_HasFocus},
        {"disabled", window, {}, QStyle::State_None},
        {"read-only look, active", window, {}, QStyle::State_Enabled | QStyle::State_Active},
        {"without a frame", window, {}, QStyle::State_Enabled, 0},
        {"another size", window, {}, QStyle::State_Enabled, 1, {0, 0, 60, 30}},
        {"moved by a fraction",
         window,
         {},
         QStyle::State_Enabled,
         1,
         {3, 2, 120, 24},
         QTransform::fromTranslate(0.5, 0.25)},
        {"scaled",
         window,
         {},
         QStyle::State_Enabled,
         1,
         {3, 2, 60, 12},
         QTransform::fromScale(2, 2)},
    };
    // Twice each: the second time from the kept picture.
    for (int round = 0; round < 2; ++round) {
        for (const PanelCase& c : cases) {
            EXPECT_LE(largestDifference(panelDrawn(kept, c), panelDrawn(*platform, c)), 1)
                << c.what << ", round " << round;
        }
    }
}

// A field whose colour changes after it was drawn (a key field while a new
// record is made) is drawn in its new colour.
TEST(PanelCache, AFieldDrawnAgainAfterItsColourChangedShowsTheNewColour) {
    std::unique_ptr<QStyle> platform(QStyleFactory::create(QStringLiteral("Fusion")));
    CellTextStyle kept(QStyleFactory::create(QStringLiteral("Fusion")));
    const auto grabbed = [](QStyle& style, const QColor& base) {
        QLineEdit edit(QStringLiteral("12,345"));
        edit.setStyle(&style);
        edit.resize(120, 24);
        QPalette palette = edit.palette();
        if (base.isValid())
            palette.setColor(QPalette::Base, base);
        edit.setPalette(palette);
        return edit.grab().toImage();
    };
    for (const QColor& base : {QColor(), QColor(255, 255, 200), QColor(), QColor(200, 0, 0)})
        EXPECT_LE(largestDifference(grabbed(kept, base), grabbed(*platform, base)), 1)
            << base.name().toStdString();
}

namespace {

struct BarCase {
    const char* what;
    Qt::Orientation orientation = Qt::Vertical;
    QSize size = {16, 300};
    int maximum = 100;
    int value = 30;
    QStyle::State extra = QStyle::State_None;
    QStyle::SubControls active = QStyle::SC_None;
    bool enabled = true;
};

QImage barDrawn(QStyle& style, const BarCase& c) {
    QScrollBar bar(c.orientation);
    bar.setStyle(&style);
    bar.resize(c.size);
    bar.setRange(0, c.maximum);
    bar.setPageStep(10);
    bar.setValue(c.value);
    bar.setEnabled(c.enabled);
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = c.active;
    option.orientation = c.orientation;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.state |= c.extra;
    if (c.orientation == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    QImage image(c.size + QSize(6, 6), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    QPainter painter(&image);
    painter.translate(3, 3);
    // As the scroll bar's own paint: nothing beyond its place.
    painter.setClipRect(QRect(QPoint(0, 0), c.size));
    style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
    return image;
}

} // namespace

// A scroll bar drawn from a kept picture is the platform's drawing pixel for
// pixel, whatever its direction, length, place of the handle and state, and
// a list that scrolls or grows shows its new handle.
TEST(PanelCache, DrawsScrollBarsAsThePlatformStyle) {
    std::unique_ptr<QStyle> platform(QStyleFactory::create(QStringLiteral("Fusion")));
    CellTextStyle kept(QStyleFactory::create(QStringLiteral("Fusion")));
    const BarCase cases[] = {
        {"vertical"},
        {"scrolled", Qt::Vertical, {16, 300}, 100, 70},
        {"a longer list", Qt::Vertical, {16, 300}, 1000, 70},
        {"at the end", Qt::Vertical, {16, 300}, 1000, 1000},
        {"horizontal", Qt::Horizontal, {300, 16}},
        {"another length", Qt::Vertical, {16, 120}},
        {"handle hovered",
         Qt::Vertical,
         {16, 300},
         100,
         30,
         QStyle::State_MouseOver,
         QStyle::SC_ScrollBarSlider},
        {"handle pressed",
         Qt::Vertical,
         {16, 300},
         100,
         30,
         QStyle::State_Sunken,
         QStyle::SC_ScrollBarSlider},
        {"arrow pressed",
         Qt::Vertical,
         {16, 300},
         100,
         30,
         QStyle::State_Sunken,
         QStyle::SC_ScrollBarAddLine},
        {"disabled", Qt::Vertical, {16, 300}, 100, 30, QStyle::State_None, QStyle::SC_None, false},
        // A list that grows by a row keeps its handle on the same pixels.
        {"a row more, at the end", Qt::Vertical, {16, 300}, 1001, 1001},
        {"a longer list, at the start", Qt::Vertical, {16, 300}, 1000, 0},
        {"a row more, at the start", Qt::Vertical, {16, 300}, 1001, 0},
        {"a row more, scrolled", Qt::Vertical, {16, 300}, 1001, 70},
        {"one before the end", Qt::Vertical, {16, 300}, 1001, 1000},
        {"nothing to scroll", Qt::Vertical, {16, 300}, 0, 0},
        {"a short list", Qt::Vertical, {16, 300}, 1, 0},
    };
    for (int round = 0; round < 2; ++round) {
        for (const BarCase& c : cases)
            EXPECT_EQ(barDrawn(kept, c), barDrawn(*platform, c)) << c.what << ", round " << round;
    }
}
