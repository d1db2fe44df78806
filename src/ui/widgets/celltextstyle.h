#pragma once

#include <QProxyStyle>

// The program's style over the platform's: it draws the plain text cells of
// item views (one line, no check box, no icon, not being edited, not the
// focus cell) and the one-line texts of labels, buttons, tabs and list
// titles from text layouts it keeps, instead of laying each text out again
// on every paint (a cell's three times), it skips the blank panels of
// rows and cells, and it draws line edit panels and scroll bars from kept
// pictures (panelcache.h), and it keeps the sizes of plain cells that
// column fits and row heights ask for. Each looks as the platform's style draws it; whatever is
// not such a plain text, and a text that does not fit its place, is drawn
// by the platform's style.
class CellTextStyle final : public QProxyStyle {
    Q_OBJECT
public:
    explicit CellTextStyle(QStyle* base = nullptr);
    ~CellTextStyle() override;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget = nullptr) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole = QPalette::NoRole) const override;

    // The layouts kept, for tests.
    int keptLayouts() const;

private:
    struct Cache;
    bool drawPlainCell(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    std::unique_ptr<Cache> cache_;
    bool commonPanels_;
    bool keptPictures_;
};

// Puts the program's style over the application's present one, once.
void useCellTextStyle();
