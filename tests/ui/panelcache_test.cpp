#include "ui/widgets/celltextstyle.h"

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSemaphore>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QStyleOptionHeaderV2>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

// The platform's style, and the same style drawing from kept pictures.
class PanelCache : public ::testing::Test {
protected:
    std::unique_ptr<QStyle> platform{QStyleFactory::create(QStringLiteral("Fusion"))};
    CellTextStyle kept{QStyleFactory::create(QStringLiteral("Fusion"))};
};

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
    QImage image(QSize(140, 40).expandedTo(QSize(c.at.right() + 20, c.at.bottom() + 16)),
                 QImage::Format_ARGB32_Premultiplied);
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
TEST_F(PanelCache, DrawsLineEditPanelsAsThePlatformStyle) {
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
        // Drawn in bands, each blended over what lies beneath as the whole.
        {"taller than a band", window, {}, QStyle::State_Enabled, 1, {3, 2, 120, 150}},
        {"taller, on a dark ground",
         QColor(30, 60, 200),
         {},
         QStyle::State_Enabled,
         1,
         {3, 2, 120, 150}},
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
TEST_F(PanelCache, AFieldDrawnAgainAfterItsColourChangedShowsTheNewColour) {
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
TEST_F(PanelCache, DrawsScrollBarsAsThePlatformStyle) {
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

// A tall scroll bar's picture is drawn on the drawing thread alone. The
// toolkit shares a tall fill out among its pool's threads and waits for
// them: with the pool's only thread held busy, such a drawing would wait
// until it is let go.
TEST_F(PanelCache, DrawsATallScrollBarWithoutWaitingForThePoolsThreads) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QSemaphore busy;
    QSemaphore letGo;
    pool->start([&] {
        busy.release();
        letGo.acquire();
    });
    busy.acquire();
    std::atomic<bool> drawn{false};
    std::atomic<bool> waitedFor{false};
    std::thread watch([&] {
        for (int i = 0; i < 300 && !drawn; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        waitedFor = !drawn;
        letGo.release();
    });
    // A size no other case draws, so that its picture is drawn anew.
    const BarCase tall{"tall", Qt::Vertical, {17, 777}, 1000, 70};
    const QImage image = barDrawn(kept, tall);
    drawn = true;
    watch.join();
    pool->waitForDone();
    pool->setMaxThreadCount(threads);
    EXPECT_FALSE(waitedFor);
    EXPECT_EQ(image, barDrawn(*platform, tall));
}

namespace {

struct HeaderCase {
    const char* what;
    const char* text = "Odometer";
    QSize size = {90, 22};
    Qt::Orientation orientation = Qt::Horizontal;
    QStyle::State state = QStyle::State_Enabled | QStyle::State_Raised;
    QStyleOptionHeader::SectionPosition position = QStyleOptionHeader::Middle;
    QStyleOptionHeader::SortIndicator sort = QStyleOptionHeader::None;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor button = {};
};

QImage headerDrawn(QStyle& style, const HeaderCase& c) {
    QHeaderView header(c.orientation);
    header.setStyle(&style);
    QStyleOptionHeaderV2 option;
    option.initFrom(&header);
    option.rect = QRect(QPoint(4, 3), c.size);
    option.state = c.state;
    option.orientation = c.orientation;
    option.position = c.position;
    option.sortIndicator = c.sort;
    option.text = QString::fromUtf8(c.text);
    option.textAlignment = c.alignment;
    if (c.button.isValid())
        option.palette.setColor(QPalette::Button, c.button);
    QImage image(c.size + QSize(8, 6), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    QPainter painter(&image);
    QFont font = header.font();
    font.setBold(c.bold);
    painter.setFont(font);
    style.drawControl(QStyle::CE_Header, &option, &painter, &header);
    return image;
}

} // namespace

// A column or row title drawn from a kept picture is the platform's drawing
// pixel for pixel, whatever its title, font, place, sort mark and state, and
// a picture kept for one title is never shown for another.
TEST_F(PanelCache, DrawsHeaderTitlesAsThePlatformStyle) {
    using H = QStyleOptionHeader;
    const QStyle::State enabled = QStyle::State_Enabled | QStyle::State_Raised;
    const HeaderCase cases[] = {
        {"plain"},
        {"another title, same size", "Quantity"},
        {.what = "bold, for a selected column", .bold = true},
        {"first", "Odometer", {90, 22}, Qt::Horizontal, enabled, H::Beginning},
        {"last", "Odometer", {90, 22}, Qt::Horizontal, enabled, H::End},
        {"sorted up", "Odometer", {90, 22}, Qt::Horizontal, enabled, H::Middle, H::SortUp},
        {"sorted down", "Odometer", {90, 22}, Qt::Horizontal, enabled, H::Middle, H::SortDown},
        {"pressed", "Odometer", {90, 22}, Qt::Horizontal, enabled | QStyle::State_Sunken},
        {"hovered", "Odometer", {90, 22}, Qt::Horizontal, enabled | QStyle::State_MouseOver},
        {"disabled", "Odometer", {90, 22}, Qt::Horizontal, QStyle::State_Raised},
        {"narrower than its title", "Odometer", {30, 22}},
        {.what = "right aligned", .alignment = Qt::AlignRight | Qt::AlignVCenter},
        {"no title", ""},
        {.what = "another colour", .button = QColor(200, 220, 255)},
        {"a row number", "12", {35, 20}, Qt::Vertical},
        {"another row number", "13", {35, 20}, Qt::Vertical},
        // Centred at a fraction of a pixel: a font set at fractions of a
        // pixel (Noto Sans) places its letters there only when drawn in place.
        {.what = "centred", .text = "Quantity", .size = {100, 21}, .alignment = Qt::AlignCenter},
        {.what = "centred, narrower",
         .text = "Quantity",
         .size = {99, 21},
         .alignment = Qt::AlignCenter},
    };
    for (int round = 0; round < 2; ++round) {
        for (const HeaderCase& c : cases)
            EXPECT_EQ(headerDrawn(kept, c), headerDrawn(*platform, c))
                << c.what << ", round " << round;
    }
}

// A list's header, with a row selected and sorted by a column, looks the
// same drawn from kept pictures.
TEST_F(PanelCache, AListHeaderLooksAsThePlatformDrawsIt) {
    QStandardItemModel model(3, 3);
    model.setHorizontalHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Odometer"), QStringLiteral("Quantity")});
    const auto grabbed = [&](QStyle& style, int selectedRow) {
        QTableView view;
        view.setStyle(&style);
        view.horizontalHeader()->setStyle(&style);
        view.verticalHeader()->setStyle(&style);
        view.setModel(&model);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.horizontalHeader()->setSortIndicatorShown(true);
        view.horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
        view.resize(320, 140);
        if (selectedRow >= 0)
            view.selectRow(selectedRow);
        return std::pair{view.horizontalHeader()->grab().toImage(),
                         view.verticalHeader()->grab().toImage()};
    };
    for (const int row : {-1, 1, -1, 2}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(grabbed(kept, row), grabbed(*platform, row));
    }
}
