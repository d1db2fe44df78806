/*
 * Builds the ribbon from a layout table and, beside it, the panel with the active module, the
 * vehicle, its picture and two signs. Tabs, panes and buttons are found again by their object
 * names, which come from the layout, and a click travels as a signal carrying that name, from the
 * button through Ribbon to RibbonPanel. Captions come from the text table or from the design
 * captions, and an item belongs to just one of the two sources. Ampersands are doubled whenever a
 * caption is set and undone when it is read.
 */
#include "app/ribbon.h"

#include "base/mainini.h"
#include "base/settingskeys.h"
#include "base/translation.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// Captions are shown as written: an ampersand ("Calculators & Reports") is a
// character, not a keyboard mnemonic.
QString literal(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Undoes literal(): "Calculators && Reports" is read back as "Calculators & Reports", so callers
// never see the doubled form.
QString shown(QString text) {
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

// A tab's row of panes. Where the window is narrower than the row (a larger
// font, the longer captions of a language, a small screen) the row scrolls
// sideways under a scroll bar of its own, so that the ribbon never makes the
// window wider than the screen; the bar takes room only while it is needed.
class RibbonTabArea final : public QScrollArea {
public:
    RibbonTabArea(QWidget* row, QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setWidget(row);
        // Comes after setWidget(), which turns on the row's own background fill. With the fill
        // off, the background of the tab shows through between the panes.
        viewport()->setAutoFillBackground(false);
        row->setAutoFillBackground(false);
        row->installEventFilter(this);
    }

    QSize sizeHint() const override {
        return widget()->sizeHint() + QSize(0, barRoom());
    }
    // A minimum width of 0 is what lets the window become narrower than the row. The height is
    // still claimed in full, with the bar's room added while it is needed, as there is no vertical
    // scroll bar to reach a part cut off.
    QSize minimumSizeHint() const override {
        return QSize(0, widget()->minimumSizeHint().height() + barRoom());
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        followRow();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A pane shown or hidden, or captions of another language.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            followRow();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    int barRoom() const { return needsBar_ ? horizontalScrollBar()->sizeHint().height() : 0; }

    // A row that needs 900 pixels in an area of 800 sets needsBar_, and both size hints grow by
    // the height of the bar. At 900 or more the room is given back. The parent layout is told only
    // when the answer changes, not on each resize.
    void followRow() {
        const bool needed = width() < widget()->minimumSizeHint().width();
        if (needed == needsBar_)
            return;
        needsBar_ = needed;
        updateGeometry();
    }

    // Whether the size hints include the scroll bar's height; changed only by followRow().
    bool needsBar_ = false;
};

// The vehicle's name in large letters beside the ribbon: it asks for room
// for about ten of them, so that the ribbon keeps the rest of the width.
class VehicleBox final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    QSize sizeHint() const override {
        QSize hint = QLineEdit::sizeHint();
        // The usual hint is only ever reduced. With a minimum of 30 pixels and letters 12 wide the
        // limit is 30 + 10 * 12 = 150, so a hint of 230 becomes 150 and one of 120 stays.
        hint.setWidth(std::min(hint.width(), minimumSizeHint().width() +
                                                 10 * fontMetrics().averageCharWidth()));
        return hint;
    }
};

// A large button: at least 56 pixels square and never narrower than its
// caption, so that a long caption ("Kraftstoffpreis") widens the button
// instead of running into its neighbour. A caption wider than the smallest
// button is shown over two lines where it has a blank or a hyphen to break
// at ("Wiederkehrende / Aufgaben"); text() keeps the caption as it is.
class RibbonButton final : public QToolButton {
public:
    using QToolButton::QToolButton;

    // Measures the text as it will be painted, line break included, so it has to use shownText()
    // just as paintEvent() does. A caption 40 pixels wide with blanks of 4 counts as 48; under an
    // icon of 24 by 24 and with a line height of 16, the contents are 48 by 44. The style adds its
    // margins, and the result is raised to 56 on either side where it is smaller.
    QSize sizeHint() const override {
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        const QFontMetrics fm = fontMetrics();
        QSize text = fm.size(Qt::TextShowMnemonic, shownText());
        text.rwidth() += fm.horizontalAdvance(QLatin1Char(' ')) * 2;
        const QSize contents(std::max(opt.iconSize.width(), text.width()),
                             opt.iconSize.height() + 4 + text.height());
        opt.rect.setSize(contents);
        return style()
            ->sizeFromContents(QStyle::CT_ToolButton, &opt, contents, this)
            .expandedTo({kSide, kSide});
    }
    // The same as the hint, so that a layout short of room cannot squeeze the button below its
    // caption.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        // Only the copy in the style option gets the line break; the button's text property is not
        // touched.
        opt.text = shownText();
        painter.drawComplexControl(QStyle::CC_ToolButton, opt);
    }

private:
    static constexpr int kSide = 56;

    // Tries each possible break and keeps the one whose longer line is shortest. "Wiederkehrende
    // Aufgaben" breaks at the blank at index 14 into left(14) and mid(15), which drops the blank.
    // In "E-Mail" the break would come at index 2, after the hyphen, which stays on the first
    // line. A caption with nowhere to break is returned whole and widens the button.
    QString shownText() const {
        const QString caption = text();
        const QFontMetrics fm = fontMetrics();
        const auto width = [&](const QString& s) {
            return fm.size(Qt::TextShowMnemonic, s).width();
        };
        int best = width(caption);
        // The same two blanks of padding as in sizeHint(): a caption that fits the smallest button
        // with them stays on one line.
        if (best + fm.horizontalAdvance(QLatin1Char(' ')) * 2 <= kSide)
            return caption;
        QString shown = caption;
        for (qsizetype i = 1; i < caption.size(); ++i) {
            const bool blank = caption[i] == QLatin1Char(' ');
            if (!blank && caption[i - 1] != QLatin1Char('-'))
                continue;
            const QString first = caption.left(i);
            const QString second = caption.mid(blank ? i + 1 : i);
            const int longer = std::max(width(first), width(second));
            // Strictly shorter, so of two equally good breaks the first is kept, and a break that
            // gains nothing over the single line is not used.
            if (!first.isEmpty() && !second.isEmpty() && longer < best) {
                best = longer;
                shown = first + QLatin1Char('\n') + second;
            }
        }
        return shown;
    }
};

// background, pane face, border, text, hover
struct Palette {
    const char* background;
    const char* pane;
    const char* border;
    const char* text;
    const char* hover;
};

// Silver leaves the switch and takes the colours of the last return, which also serve a value that
// matches no case.
Palette paletteOf(RibbonStyle style) {
    switch (style) {
    case RibbonStyle::Office2007Blue:
        return {"#bfdbff", "#dbe8f8", "#8db2e3", "#15428b", "#ffe79a"};
    case RibbonStyle::Office2007Silver:
        break;
    case RibbonStyle::Office2007SilverTurquoise:
        return {"#dfe7e9", "#eef3f4", "#7fb5bf", "#2e5f66", "#bfe6ea"};
    case RibbonStyle::MetroLight:
        return {"#f5f5f5", "#ffffff", "#d5d5d5", "#444444", "#cde6f7"};
    case RibbonStyle::MetroDark:
        return {"#2d2d30", "#3e3e42", "#5a5a5e", "#f1f1f1", "#007acc"};
    }
    return {"#e3e6ea", "#f1f2f4", "#a5acb5", "#4c535c", "#ffe79a"};
}

// The markers %1 to %5 stand for the fields of Palette in their order, so a change to one has to
// be made in the other. The border colour doubles as the text colour of disabled buttons. The
// first rule applies only to a tab widget named maintoolbar, the name the Ribbon constructor sets.
QString styleSheetOf(RibbonStyle style) {
    const Palette p = paletteOf(style);
    return QStringLiteral("QTabWidget#maintoolbar::pane { background: %1; border: 1px solid %3; }"
                          "QTabBar::tab { background: %1; color: %4; padding: 3px 12px; }"
                          "QTabBar::tab:selected { background: %2; }"
                          "QGroupBox { background: %2; color: %4; border: 1px solid %3;"
                          " margin-top: 2px; padding-bottom: 14px; }"
                          "QGroupBox::title { subcontrol-origin: padding;"
                          " subcontrol-position: bottom center; }"
                          "QToolButton { color: %4; background: transparent; border: none; }"
                          "QToolButton:hover { background: %5; }"
                          "QToolButton:disabled { color: %3; }")
        .arg(QLatin1String(p.background), QLatin1String(p.pane), QLatin1String(p.border),
             QLatin1String(p.text), QLatin1String(p.hover));
}

} // namespace

// Builds the widgets first and captions them last, because applyCaptions() finds its targets by
// object name. The layout is moved into layout_ and read from there, as the parameter is empty
// after that.
Ribbon::Ribbon(RibbonLayout layout, const TextTable& texts, QWidget* parent)
    : QTabWidget(parent), layout_(std::move(layout)) {
    setObjectName(QStringLiteral("maintoolbar"));
    setDocumentMode(true);
    for (const RibbonLayout::Tab& t : layout_.tabs) {
        auto* tabPage = new QWidget;
        auto* row = new QHBoxLayout(tabPage);
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(4);
        for (const RibbonLayout::Pane& p : t.panes) {
            auto* pane = new QGroupBox(literal(QString::fromLatin1(p.caption)), tabPage);
            pane->setObjectName(QString::fromLatin1(p.name));
            auto* buttons = new QHBoxLayout(pane);
            buttons->setContentsMargins(2, 2, 2, 2);
            buttons->setSpacing(0);
            for (const RibbonLayout::Button& b : p.buttons) {
                auto* button = new RibbonButton(pane);
                const QString name = QString::fromLatin1(b.name);
                button->setObjectName(name);
                button->setText(literal(QString::fromLatin1(b.caption)));
                button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
                button->setEnabled(b.enabled);
                connect(button, &QToolButton::clicked, this,
                        [this, name] { emit buttonClicked(name); });
                buttons->addWidget(button);
            }
            row->addWidget(pane);
        }
        // The stretch takes up the spare width, so the panes stay together at the left.
        row->addStretch(1);
        auto* area = new RibbonTabArea(tabPage, this);
        // The scroll area gets the tab's name, not the row inside it, since tab() compares the
        // names of the widgets that were added as tabs.
        area->setObjectName(QString::fromLatin1(t.name));
        addTab(area, literal(QString::fromLatin1(t.caption)));
    }
    // Remembers which items the text table captions, so that applyDesignCaptions() leaves them
    // alone.
    for (const Caption& c : ribbonCaptions(layout_, texts))
        textCaptioned_.insert(c.control);
    setRibbonStyle(RibbonStyle::Office2007Silver);
    applyCaptions(texts);
}

QToolButton* Ribbon::button(const QString& name) const {
    // The check for an empty name is needed because findChild() without a name returns any child
    // of the type.
    return name.isEmpty() ? nullptr : findChild<QToolButton*>(name);
}

QWidget* Ribbon::pane(const QString& name) const {
    return name.isEmpty() ? nullptr : findChild<QGroupBox*>(name);
}

QWidget* Ribbon::tab(const QString& name) const {
    for (int i = 0; i < count(); ++i) {
        if (widget(i)->objectName() == name)
            return widget(i);
    }
    return nullptr;
}

QStringList Ribbon::buttonNames() const {
    return layout_.buttonNames();
}

// Looks among the tabs, then the panes, then the buttons, and gives an empty string for a name
// that is none of them.
QString Ribbon::caption(const QString& item) const {
    if (QWidget* t = tab(item))
        return shown(tabText(indexOf(t)));
    if (auto* p = qobject_cast<QGroupBox*>(pane(item)))
        return shown(p->title());
    if (QToolButton* b = button(item))
        return shown(b->text());
    return {};
}

void Ribbon::applyCaptions(const TextTable& texts) {
    for (const Caption& c : ribbonCaptions(layout_, texts)) {
        if (QWidget* t = tab(c.control))
            setTabText(indexOf(t), literal(c.text));
        else if (auto* p = qobject_cast<QGroupBox*>(pane(c.control)))
            p->setTitle(literal(c.text));
        else if (QToolButton* b = button(c.control))
            b->setText(literal(c.text));
    }
}

// Translates the items the text table does not cover. It starts from the layout's own caption each
// time and not from the text on screen, so the language can be changed repeatedly. An item without
// a translation falls back to the layout's caption and does not keep the previous language.
void Ribbon::applyDesignCaptions(const DesignCaptions& captions) {
    const auto place = [&](const char* name, const char* design) {
        const QString item = QString::fromLatin1(name);
        if (textCaptioned_.contains(item))
            return;
        const QString english = QString::fromLatin1(design);
        const QString translated = captions.translate(item, english);
        const QString text = translated.isEmpty() ? english : translated;
        if (QWidget* t = tab(item))
            setTabText(indexOf(t), literal(text));
        else if (auto* p = qobject_cast<QGroupBox*>(pane(item)))
            p->setTitle(literal(text));
        else if (QToolButton* b = button(item))
            b->setText(literal(text));
    };
    for (const RibbonLayout::Tab& t : layout_.tabs) {
        place(t.name, t.caption);
        for (const RibbonLayout::Pane& p : t.panes) {
            place(p.name, p.caption);
            for (const RibbonLayout::Button& b : p.buttons)
                place(b.name, b.caption);
        }
    }
}

// Works on buttons and panes; the name of a tab, or an unknown one, changes nothing. Hiding a pane
// alters the row's width, which RibbonTabArea notices through the layout request.
void Ribbon::setItemVisible(const QString& item, bool visible) {
    if (QToolButton* b = button(item))
        b->setVisible(visible);
    else if (QWidget* p = pane(item))
        p->setVisible(visible);
}

bool Ribbon::itemVisible(const QString& item) const {
    if (QToolButton* b = button(item))
        return !b->isHidden();
    if (QWidget* p = pane(item))
        return !p->isHidden();
    return false;
}

void Ribbon::setRibbonStyle(RibbonStyle style) {
    style_ = style;
    setStyleSheet(styleSheetOf(style));
}

// The index is a position in toolbarStyleItems(). One outside the list, such as -1 for no
// selection, leaves the present style in place and returns false.
bool Ribbon::applyToolbarStyle(int index) {
    const auto items = toolbarStyleItems();
    if (index < 0 || index >= static_cast<int>(items.size()))
        return false;
    setRibbonStyle(items[static_cast<std::size_t>(index)].style);
    return true;
}

void Ribbon::toolbarstyleChange(int index, MainIni& ini) {
    applyToolbarStyle(index);
    // What is stored is the position in the list and not the style, so reordering
    // toolbarStyleItems() would give a stored number another meaning.
    ini.set(keys::ToolbarStyle, index);
}

// ---- the panel --------------------------------------------------------------

RibbonPanel::RibbonPanel(RibbonLayout layout, const TextTable& texts, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pnlToolbar"));
    maintoolbar = new Ribbon(std::move(layout), texts, this);
    // Passes the ribbon's clicks on as the panel's own signal. The two signs emit the same signal,
    // so a listener needs to connect to the panel only.
    connect(maintoolbar, &Ribbon::buttonClicked, this, &RibbonPanel::buttonClicked);

    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(4, 2, 4, 2);
    lbactivemodule = new QLabel(QStringLiteral("Main"), area);
    lbactivemodule->setObjectName(QStringLiteral("lbactivemodule"));
    vehicle = new VehicleBox(area);
    vehicle->setObjectName(QStringLiteral("vehicle"));
    // The field only displays the vehicle and takes no typing. Its text is also what
    // currentVehicle() returns, so whatever is written here becomes the current vehicle.
    vehicle->setEnabled(false);
    vehicle->setReadOnly(true);
    QFont big = vehicle->font();
    big.setBold(true);
    // Scaled from the font in use, so a 10 point font gives 16 points and the name grows with the
    // user's font size.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    vehicle->setFont(big);
    auto* cover = new QFrame(area);
    cover->setObjectName(QStringLiteral("hidevehicle"));
    cover->setAutoFillBackground(true);
    cover->setVisible(false);
    hidevehicle = cover;
    tbpicturepanel = new QWidget(area);
    tbpicturepanel->setObjectName(QStringLiteral("tbpicturepanel"));
    auto* pictureRow = new QHBoxLayout(tbpicturepanel);
    pictureRow->setContentsMargins(0, 0, 0, 0);
    toolbarpicture = new PictureField(tbpicturepanel);
    toolbarpicture->setObjectName(QStringLiteral("toolbarpicture"));
    toolbarpicture->setAlignment(Qt::AlignCenter);
    toolbarpicture->setFixedSize(96, 64);
    pictureRow->addWidget(toolbarpicture);

    // Makes a sign as a hidden button that reports its clicks by name like a ribbon button. The
    // hint serves as both tool tip and text.
    const auto sign = [&](const char* name, const char* hint) {
        auto* b = new QToolButton(area);
        const QString n = QString::fromLatin1(name);
        b->setObjectName(n);
        b->setToolTip(QString::fromLatin1(hint));
        b->setText(QString::fromLatin1(hint));
        b->setVisible(false);
        connect(b, &QToolButton::clicked, this, [this, n] { emit buttonClicked(n); });
        return b;
    };
    mesimg = sign("mesimg", "Message arrived");
    alarm = sign("alarm", "Due item");

    grid->addWidget(lbactivemodule, 0, 0);
    grid->addWidget(vehicle, 1, 0);
    grid->addWidget(hidevehicle, 1, 0); // lies over the vehicle's name
    // Spans both rows, so the picture stands beside the module caption and the vehicle's name.
    grid->addWidget(tbpicturepanel, 0, 1, 2, 1);
    grid->addWidget(mesimg, 0, 2);
    grid->addWidget(alarm, 1, 2);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the spare width to the ribbon, while the vehicle area keeps to the
    // width it asks for.
    row->addWidget(maintoolbar, 1);
    row->addWidget(area);
}

QToolButton* RibbonPanel::button(const QString& name) const {
    return name.isEmpty() ? nullptr : findChild<QToolButton*>(name);
}

QString RibbonPanel::currentVehicle() const {
    return vehicle->text();
}

// Covers the name without clearing it, so currentVehicle() still returns the vehicle while it is
// covered. The cover shares a grid cell with the name and is raised each time, as it hides the
// name only while it is on top.
void RibbonPanel::setVehicleCovered(bool covered) {
    hidevehicle->setVisible(covered);
    if (covered)
        hidevehicle->raise();
}

void RibbonPanel::showVehiclePicture(const QByteArray& bytes) {
    toolbarpicture->showBytes(bytes);
}
