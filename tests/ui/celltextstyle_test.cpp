#include "ui/widgets/celltextstyle.h"

#include <QCheckBox>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

struct CellCase {
    const char* what;
    QString text;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QColor foreground = {};
    QColor background = {};
    bool bold = false;
    bool checkable = false;
};

// One row per case, in a grid wide and tall enough for all of them but the
// texts meant to be too wide; the first row is the selected one.
QImage drawn(const std::vector<CellCase>& cases, QStyle& style, bool wordWrap, bool alternate) {
    QStandardItemModel model(int(cases.size()), 2);
    for (int row = 0; row < int(cases.size()); ++row) {
        const CellCase& c = cases[std::size_t(row)];
        for (int column = 0; column < 2; ++column) {
            auto* item = new QStandardItem(c.text);
            item->setTextAlignment(c.align);
            if (c.foreground.isValid())
                item->setForeground(c.foreground);
            if (c.background.isValid())
                item->setBackground(c.background);
            if (c.bold) {
                QFont bold;
                bold.setBold(true);
                item->setFont(bold);
            }
            if (c.checkable) {
                item->setCheckable(true);
                item->setCheckState(Qt::Checked);
            }
            model.setItem(row, column, item);
        }
    }
    QTableView view;
    view.setStyle(&style);
    view.setWordWrap(wordWrap);
    view.setAlternatingRowColors(alternate);
    view.setModel(&model);
    view.setColumnWidth(0, 90);
    view.setColumnWidth(1, 160);
    view.resize(300, 40 + 30 * int(cases.size()));
    view.selectRow(0);
    view.clearFocus();
    return view.grab().toImage();
}

// Whether the kept layouts drew every pixel as the platform's style did; on
// the first difference both drawings are saved beside the test as
// <name>-actual.png and <name>-expected.png.
::testing::AssertionResult sameDrawing(const QImage& actual, const QImage& expected,
                                       const QString& name) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << "drawn " << actual.width() << "x" << actual.height() << ", expected "
               << expected.width() << "x" << expected.height();
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                actual.save(name + QStringLiteral("-actual.png"));
                expected.save(name + QStringLiteral("-expected.png"));
                return ::testing::AssertionFailure()
                       << "first difference at " << x << "," << y
                       << " (both drawings are saved beside the test)";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// The kept layouts must draw each cell as the platform's style draws it:
// the same place, colour and font of the text, the same elision, whatever
// the alignment, the selection, the wrapping or the cell's make-up.
TEST(CellTextStyle, DrawsCellsAsThePlatformStyle) {
    const QString tooWide = QStringLiteral("A part name far too long for its column, cut short");
    const std::vector<CellCase> cases = {
        {"selected row", QStringLiteral("Selected")},
        {"left", QStringLiteral("Diesel")},
        {"right-aligned number", QStringLiteral("1,234.56"), Qt::AlignRight | Qt::AlignVCenter},
        {"centred", QStringLiteral("Yes"), Qt::AlignHCenter | Qt::AlignVCenter},
        {"top", QStringLiteral("Top"), Qt::AlignLeft | Qt::AlignTop},
        {"bottom right", QStringLiteral("99"), Qt::AlignRight | Qt::AlignBottom},
        {"coloured", QStringLiteral("Overdue"), Qt::AlignLeft | Qt::AlignVCenter, Qt::red,
         QColor(0xAA, 0x73, 0x00)},
        {"bold",
         QStringLiteral("Bold white"),
         Qt::AlignLeft | Qt::AlignVCenter,
         Qt::white,
         {},
         true},
        {"accents and symbols", QStringLiteral("Größe € ½ Ωmega"),
         Qt::AlignLeft | Qt::AlignVCenter},
        {"too wide: elided", tooWide},
        {"too wide, right-aligned", tooWide, Qt::AlignRight | Qt::AlignVCenter},
        {"too wide, centred", tooWide, Qt::AlignHCenter | Qt::AlignVCenter},
        {"too wide, bottom", tooWide, Qt::AlignLeft | Qt::AlignBottom},
        {"too wide, bold", tooWide, Qt::AlignLeft | Qt::AlignVCenter, Qt::white, {}, true},
        {"too wide, spaces around", QStringLiteral("  ") + tooWide + QStringLiteral("  ")},
        {"a long number cut short", QStringLiteral("2001234567"),
         Qt::AlignRight | Qt::AlignVCenter},
        {"two lines", QStringLiteral("first\nsecond")},
        {"check box",
         QStringLiteral("Full"),
         Qt::AlignLeft | Qt::AlignVCenter,
         {},
         {},
         false,
         true},
        {"empty", QString()},
        {"empty, coloured",
         QString(),
         Qt::AlignLeft | Qt::AlignVCenter,
         {},
         QColor(0xAA, 0x73, 0x00)},
    };
    for (const auto& [wordWrap, alternate] :
         {std::pair{true, false}, std::pair{false, false}, std::pair{false, true}}) {
        SCOPED_TRACE(wordWrap ? "wrapping grid" : "grid without wrapping");
        SCOPED_TRACE(alternate ? "alternate row colours" : "one row colour");
        std::unique_ptr<QStyle> platform(QStyleFactory::create(QStringLiteral("Fusion")));
        CellTextStyle kept(QStyleFactory::create(QStringLiteral("Fusion")));
        const QImage expected = drawn(cases, *platform, wordWrap, alternate);
        const QImage actual = drawn(cases, kept, wordWrap, alternate);
        ASSERT_TRUE(sameDrawing(actual, expected, QStringLiteral("celltextstyle")));
        // The plain cells went through the kept layouts, not the platform's.
        EXPECT_GT(kept.keptLayouts(), 0);
    }
}

namespace {

// A strip of the controls that draw their texts through the style, each in
// the given style.
QImage controlsDrawn(QStyle& style) {
    QWidget strip;
    strip.setStyle(&style);
    strip.resize(640, 200);
    std::vector<std::unique_ptr<QWidget>> parts;
    const auto place = [&](QWidget* w, QRect at) {
        w->setParent(&strip);
        w->setStyle(&style);
        w->setGeometry(at);
        parts.emplace_back(w);
    };
    const struct {
        const char* text;
        Qt::Alignment align;
        QRect at;
    } labels[] = {
        {"Covered Distance", Qt::AlignLeft | Qt::AlignVCenter, {0, 0, 150, 24}},
        {"source:  Fuel", Qt::AlignLeft | Qt::AlignTop, {0, 24, 150, 30}},
        {"1,234.56", Qt::AlignRight | Qt::AlignVCenter, {150, 0, 120, 23}},
        {"Reliability Index:", Qt::AlignHCenter | Qt::AlignBottom, {150, 24, 150, 31}},
        {"Größe € ½ Ωmega", Qt::AlignHCenter | Qt::AlignVCenter, {300, 0, 150, 25}},
        {"A label far too long for its place", Qt::AlignLeft | Qt::AlignVCenter, {300, 25, 80, 20}},
        {"trailing space ", Qt::AlignRight | Qt::AlignVCenter, {450, 0, 150, 22}},
        {"two\nlines", Qt::AlignLeft | Qt::AlignVCenter, {450, 22, 150, 40}},
    };
    for (const auto& l : labels) {
        auto* label = new QLabel(QString::fromUtf8(l.text));
        label->setAlignment(l.align);
        place(label, l.at);
    }
    auto* disabled = new QLabel(QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    place(disabled, {0, 60, 100, 24});
    auto* bold = new QLabel(QStringLiteral("VAN-1"));
    QFont big = bold->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    bold->setFont(big);
    place(bold, {100, 60, 150, 30});
    place(new QPushButton(QStringLiteral("Save")), {250, 60, 90, 28});
    place(new QPushButton(QStringLiteral("&Refresh")), {340, 60, 90, 27});
    place(new QCheckBox(QStringLiteral("show active reminders")), {430, 60, 200, 24});
    auto* tabs = new QTabBar;
    for (const char* t : {"Reminder", "Messages", "Cost Data I."})
        tabs->addTab(QString::fromLatin1(t));
    place(tabs, {0, 100, 400, 30});
    auto* header = new QHeaderView(Qt::Horizontal);
    auto* titles = new QStandardItemModel(0, 3, header);
    titles->setHorizontalHeaderLabels({"ID", "Date", "Odometer"});
    header->setModel(titles);
    place(header, {0, 140, 400, 26});
    header->resizeSection(0, 40);
    return strip.grab().toImage();
}

} // namespace

// Labels, buttons, check boxes, tabs and list titles draw their one-line
// texts through the kept layouts exactly where and as the platform's style
// draws them; the rest (disabled, mnemonics, too long, several lines) is
// left to it.
TEST(CellTextStyle, DrawsControlTextsAsThePlatformStyle) {
    std::unique_ptr<QStyle> platform(QStyleFactory::create(QStringLiteral("Fusion")));
    CellTextStyle kept(QStyleFactory::create(QStringLiteral("Fusion")));
    const QImage expected = controlsDrawn(*platform);
    const QImage actual = controlsDrawn(kept);
    ASSERT_TRUE(sameDrawing(actual, expected, QStringLiteral("controltexts")));
    EXPECT_GT(kept.keptLayouts(), 0);
}

// Years of records shown page after page meet ever new texts: the kept
// layouts stay bounded, and a text met again after many others still draws
// as the platform's style draws it.
TEST(CellTextStyle, KeepsABoundedNumberOfLayouts) {
    CellTextStyle kept(QStyleFactory::create(QStringLiteral("Fusion")));
    std::unique_ptr<QStyle> platform(QStyleFactory::create(QStringLiteral("Fusion")));
    const QRect place(0, 0, 120, 24);
    const auto draw = [&place](QStyle& style, const QString& text) {
        QImage image(place.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        style.drawItemText(&painter, place, Qt::AlignRight | Qt::AlignVCenter, QPalette(), true,
                           text, QPalette::WindowText);
        return image;
    };
    for (int n = 0; n < 20000; ++n)
        draw(kept, QString::number(n));
    EXPECT_LE(kept.keptLayouts(), 2 * 4096);
    EXPECT_GT(kept.keptLayouts(), 0);
    for (const QString& text : {QStringLiteral("0"), QStringLiteral("19999")})
        EXPECT_EQ(draw(kept, text), draw(*platform, text)) << text.toStdString();
}

// Column fits and row heights ask every cell for its size: the sizes the
// style keeps must be those the platform's style gives, asked for the
// first time and again, in each cell's font.
TEST(CellTextStyle, GivesCellSizesAsThePlatformStyle) {
    QFont large;
    large.setPointSize(16);
    QFont bold;
    bold.setBold(true);
    const std::vector<std::pair<QString, QFont>> cells = {
        {QStringLiteral("Diesel"), QFont()},
        {QStringLiteral("1,234.56"), QFont()},
        {QStringLiteral("A part name far too long for its column"), QFont()},
        {QStringLiteral("A part name far too long, wrapped"), QFont()},
        {QStringLiteral("Größe € ½ Ωmega"), QFont()},
        {QStringLiteral("Diesel"), large},
        {QStringLiteral("Diesel"), bold},
        {QStringLiteral("first\nsecond"), QFont()},
        {QString(), QFont()},
        {QStringLiteral("  spaced  "), QFont()},
    };
    const auto fitted = [&](QStyle& style, bool wordWrap) {
        QStandardItemModel model(int(cells.size()), int(cells.size()));
        // Each column holds one cell's text and font on the diagonal, so
        // that its fitted width is that cell's.
        for (int i = 0; i < int(cells.size()); ++i) {
            auto* item = new QStandardItem(cells[std::size_t(i)].first);
            item->setFont(cells[std::size_t(i)].second);
            model.setItem(i, i, item);
        }
        QTableView view;
        view.setStyle(&style);
        view.setWordWrap(wordWrap);
        view.setModel(&model);
        std::vector<int> sizes;
        for (int round = 0; round < 2; ++round) {
            view.resizeColumnsToContents();
            // A narrow column wraps its text into more lines.
            view.setColumnWidth(3, 60);
            view.resizeRowsToContents();
            for (int i = 0; i < int(cells.size()); ++i) {
                sizes.push_back(view.columnWidth(i));
                sizes.push_back(view.rowHeight(i));
            }
        }
        return sizes;
    };
    for (const bool wordWrap : {false, true}) {
        SCOPED_TRACE(wordWrap ? "wrapping grid" : "grid without wrapping");
        std::unique_ptr<QStyle> platform(QStyleFactory::create(QStringLiteral("Fusion")));
        CellTextStyle kept(QStyleFactory::create(QStringLiteral("Fusion")));
        EXPECT_EQ(fitted(kept, wordWrap), fitted(*platform, wordWrap));
    }
}

// Each cell's size as the style itself is asked for it, in the desktop fonts
// the program meets, plain, bold, italic and sized in points and pixels,
// with and without wrapping (in widths the text fits in, nearly fills or
// overflows): the same as the platform's style, asked first and again.
TEST(CellTextStyle, MeasuresCellsInEveryFontAsThePlatformStyle) {
    const QStringList texts = {QStringLiteral("Diesel"),
                               QStringLiteral("1,234.56"),
                               QStringLiteral("12.345,67 €"),
                               QStringLiteral("31.12.2026"),
                               QStringLiteral("Größe € ½ Ωmega"),
                               QStringLiteral("Öl- und Filterwechsel fällig"),
                               QStringLiteral("fi ffl AV To Wa"),
                               QStringLiteral("  spaced  "),
                               QStringLiteral("x"),
                               QStringLiteral("汉字 and Latin"),
                               QString(),
                               QStringLiteral("first\nsecond")};
    std::vector<QFont> fonts;
    for (const char* family :
         {"Noto Sans", "Liberation Sans", "DejaVu Sans", "Liberation Serif", "Times New Roman"}) {
        QFont font(QString::fromLatin1(family));
        fonts.push_back(font);
        font.setBold(true);
        fonts.push_back(font);
        font.setBold(false);
        font.setItalic(true);
        font.setPointSizeF(10.5);
        fonts.push_back(font);
        font.setItalic(false);
        font.setPixelSize(13);
        fonts.push_back(font);
    }
    std::unique_ptr<QStyle> platform(QStyleFactory::create(QStringLiteral("Fusion")));
    CellTextStyle kept(QStyleFactory::create(QStringLiteral("Fusion")));
    QTableView view;
    view.setStyle(&kept);
    for (int round = 0; round < 2; ++round) {
        for (const QFont& font : fonts) {
            for (const QString& text : texts) {
                QStyleOptionViewItem cell;
                cell.initFrom(&view);
                cell.widget = &view;
                cell.font = font;
                cell.fontMetrics = QFontMetrics(font);
                cell.text = text;
                cell.features = QStyleOptionViewItem::HasDisplay;
                cell.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
                const int natural =
                    platform->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), &view)
                        .width();
                for (const int wrapWidth : {-1, natural + 40, natural + 2, natural, natural - 3,
                                            natural / 2}) {
                    SCOPED_TRACE(text.toStdString() + " in " + font.toString().toStdString() +
                                 ", wrapped in " + std::to_string(wrapWidth));
                    QStyleOptionViewItem measured = cell;
                    if (wrapWidth >= 0) {
                        measured.features |= QStyleOptionViewItem::WrapText;
                        measured.rect = QRect(0, 0, wrapWidth, 30);
                    } else {
                        measured.rect = QRect();
                    }
                    EXPECT_EQ(kept.sizeFromContents(QStyle::CT_ItemViewItem, &measured, QSize(),
                                                    &view),
                              platform->sizeFromContents(QStyle::CT_ItemViewItem, &measured,
                                                         QSize(), &view));
                }
            }
        }
    }
}

// A column fitted to its title is as wide as the platform's style makes it,
// also when the list's font, a title or the sort indicator changes between
// fits (the kept sizes must not outlive what they were measured for).
TEST(CellTextStyle, GivesTitleSizesAsThePlatformStyle) {
    const QStringList titles = {QStringLiteral("Date"), QStringLiteral("Odometer"),
                                QStringLiteral("A title much longer than its cells"),
                                QStringLiteral("Größe €"), QString()};
    const auto fitted = [&](QStyle& style) {
        QStandardItemModel model(1, int(titles.size()));
        model.setHorizontalHeaderLabels(titles);
        QTableView view;
        view.setStyle(&style);
        view.horizontalHeader()->setStyle(&style);
        view.setModel(&model);
        std::vector<int> sizes;
        const auto fit = [&] {
            view.resizeColumnsToContents();
            for (int i = 0; i < int(titles.size()); ++i)
                sizes.push_back(view.columnWidth(i));
            sizes.push_back(view.horizontalHeader()->sizeHint().height());
        };
        fit();
        view.setSortingEnabled(true);
        fit();
        QFont large = view.font();
        large.setPointSize(large.pointSize() + 6);
        view.setFont(large);
        fit();
        model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Km"));
        fit();
        QFont italic;
        italic.setItalic(true);
        italic.setPointSize(20);
        model.setHeaderData(0, Qt::Horizontal, italic, Qt::FontRole);
        fit();
        return sizes;
    };
    std::unique_ptr<QStyle> platform(QStyleFactory::create(QStringLiteral("Fusion")));
    CellTextStyle kept(QStyleFactory::create(QStringLiteral("Fusion")));
    EXPECT_EQ(fitted(kept), fitted(*platform));
}
