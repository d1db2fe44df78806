#pragma once

#include <QScrollArea>

#include <utility>

class QTableView;

class QAbstractItemView;
class QBoxLayout;
class QPlainTextEdit;
class QTabWidget;

// How a page shares its height between its form and its grid: the grid takes
// all the spare height and keeps a few rows at least; the form keeps its
// natural height and scrolls when the window is lower than the form and
// those rows. One set of helpers, used by every page that has a form.
namespace pagelayout {

// The rows a grid shows at least, however low the window.
inline constexpr int kGridRows = 5;
// The height a scrolling form keeps at least, in lines of text.
inline constexpr int kFormLines = 6;

// A scroll area that asks for its content's natural size (Qt's own caps it
// to a few hundred pixels) and lets that height shrink to kFormLines lines,
// scrolling vertically then. It grows no higher than that natural height.
class FormScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit FormScrollArea(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// The window's page area around the stack of pages: a page fills it and
// nothing scrolls while the window is at least as high as the page needs;
// below that (a low screen, a large system font) the page keeps its least
// size and scrolls as a whole. The area asks for kPageLines lines of height
// (and four times as many characters of width) only, so the window's least
// size does not follow its largest page. It is shown and hidden with the
// stack it holds.
class PageScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit PageScrollArea(QWidget* pages, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pages' size and least size as last followed.
    std::pair<QSize, QSize> pagesSizes_;
};

// The height the page area keeps at least, in lines of text.
inline constexpr int kPageLines = 12;

// The push buttons directly on `bar` take their usual width when there is
// room and give way down to their caption's width, never further, as their
// captions and font change (a language or a font chosen later).
void keepCaptionWidths(QWidget* bar);

// Selects the tabs that hold `w` and scrolls every scroll area around it,
// the innermost first, so that `w` is in view.
void bringIntoView(QWidget* w);

// Puts every page of `tabs` into a FormScrollArea, keeping its index,
// caption and tool tip; the tab bar stays in view while a page scrolls.
void scrollTabPages(QTabWidget* tabs);

// Adds the form part of a page (a widget, a tab widget whose pages scroll
// or a FormScrollArea) to the page's column: it never grows beyond its
// natural height. A plain widget is put into a FormScrollArea first.
void addForm(QBoxLayout* column, QWidget* form);

// Adds a grid to the page's column: it takes the spare height, and no less
// than `rows` rows under its header (fewer on a page with a panel below).
void addGrid(QBoxLayout* column, QAbstractItemView* grid, int rows = kGridRows);

// The rows `grid` shows at least from now on (a grid in a low panel keeps
// fewer than kGridRows).
void setGridRows(QAbstractItemView* grid, int rows);

// Adds the panel under a page's grid (its sub-lists, lines or costs) to the
// page's column: it shares the spare height with the grid, half each, and
// keeps `minHeight` pixels at least (0: as low as its content can be), and
// never less than its content needs (a larger font, a taller list title).
void addPanel(QBoxLayout* column, QWidget* panel, int minHeight = 0);

// A memo as high as `lines` lines of text in a form.
void setMemoLines(QPlainTextEdit* memo, int lines);

// A read-only list named `name`: whole rows are chosen, no row numbers.
QTableView* listGrid(QWidget* parent, const char* name);

} // namespace pagelayout
