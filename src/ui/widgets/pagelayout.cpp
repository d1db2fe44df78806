#include "ui/widgets/pagelayout.h"
#include "ui/widgets/gridview.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>

#include <algorithm>

namespace pagelayout {

namespace {

// Keeps a grid's minimum height at its rows under its header as its
// font or style changes.
class GridRows : public QObject {
public:
    GridRows(QAbstractItemView* grid, int rows) : QObject(grid), grid_(grid), rows_(rows) {
        grid->installEventFilter(this);
        if (const auto* table = qobject_cast<const QTableView*>(grid))
            table->horizontalHeader()->installEventFilter(this);
        apply();
    }

    void setRows(int rows) {
        rows_ = rows;
        apply();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        // The grid's or its titles' font or style: the titles' line may have
        // grown (a font taller than the one the rows were counted with).
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            apply();
        return false;
    }

private:
    void apply() { grid_->setMinimumHeight(heightForRows(*grid_, rows_)); }

    QAbstractItemView* grid_;
    int rows_;
};

// Keeps a panel at least as high as its design height and as its content
// needs, whichever is more: a fixed height alone would cut its list under a
// larger font.
class PanelLeast : public QObject {
public:
    PanelLeast(QWidget* panel, int design) : QObject(panel), panel_(panel), design_(design) {
        panel->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == panel_ && (event->type() == QEvent::LayoutRequest ||
                                  event->type() == QEvent::FontChange ||
                                  event->type() == QEvent::StyleChange))
            apply();
        return false;
    }

private:
    void apply() {
        const int content = panel_->layout() ? panel_->layout()->minimumSize().height()
                                              : panel_->minimumSizeHint().height();
        panel_->setMinimumHeight(std::max(design_, content));
    }

    QWidget* panel_;
    int design_;
};

// Tells the scroll area when its content's natural size may have changed.
class ContentWatch : public QObject {
public:
    explicit ContentWatch(FormScrollArea* area) : QObject(area), area_(area) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == area_->widget() && event->type() == QEvent::LayoutRequest)
            area_->updateGeometry();
        return false;
    }

private:
    FormScrollArea* area_;
};

// Keeps the least width of a bar's buttons at their caption's: a caption
// placed later asks a shown bar for a new layout, a hidden one is looked at
// again when it is shown, and a font change reaches the bar too.
class CaptionWidths : public QObject {
public:
    explicit CaptionWidths(QWidget* bar) : QObject(bar), bar_(bar) {
        bar->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == bar_ &&
            (event->type() == QEvent::LayoutRequest || event->type() == QEvent::FontChange ||
             event->type() == QEvent::Show))
            apply();
        return false;
    }

private:
    void apply() {
        for (QPushButton* b : bar_->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
            // The caption with the style's margins and frame on both sides.
            const QStyle* style = b->style();
            const int edges = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                              style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
            const int caption =
                b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() + 2 * edges;
            const int width = std::min(caption, b->sizeHint().width());
            if (b->minimumWidth() != width)
                b->setMinimumWidth(width);
            if (b->sizePolicy().horizontalPolicy() != QSizePolicy::Preferred)
                b->setSizePolicy(QSizePolicy::Preferred, b->sizePolicy().verticalPolicy());
        }
    }

    QWidget* bar_;
};

} // namespace

FormScrollArea::FormScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setWidget(content);
    content->installEventFilter(new ContentWatch(this));
}

QSize FormScrollArea::sizeHint() const {
    const int frame = 2 * frameWidth();
    const QWidget* content = widget();
    if (!content)
        return {frame, frame};
    return content->sizeHint().expandedTo(content->minimumSizeHint()) + QSize(frame, frame);
}

QSize FormScrollArea::minimumSizeHint() const {
    const int frame = 2 * frameWidth();
    const QWidget* content = widget();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int width = (content ? content->minimumSizeHint().width() : 0) + frame + bar;
    const int lines = kFormLines * fontMetrics().lineSpacing() + frame;
    return {width, std::min(sizeHint().height(), lines)};
}

PageScrollArea::PageScrollArea(QWidget* pages, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("pagescroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(pages);
    setVisible(!pages->isHidden());
    pages->installEventFilter(this);
    // A stack of pages whose least size is the shown page's: another page
    // brings its own scroll range.
    if (auto* stack = qobject_cast<QStackedWidget*>(pages))
        connect(stack, &QStackedWidget::currentChanged, this, [this, stack] {
            stack->updateGeometry();
            QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
        });
}

QSize PageScrollArea::sizeHint() const {
    const QWidget* pages = widget();
    return pages ? pages->sizeHint().expandedTo(pages->minimumSizeHint()) : QSize();
}

QSize PageScrollArea::minimumSizeHint() const {
    const QWidget* pages = widget();
    const QFontMetrics metrics = fontMetrics();
    const QSize least(kPageLines * 4 * metrics.averageCharWidth(),
                      kPageLines * metrics.lineSpacing());
    return pages ? least.boundedTo(pages->minimumSizeHint()) : least;
}

bool PageScrollArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget()) {
        switch (event->type()) {
        case QEvent::ShowToParent:
            show();
            break;
        case QEvent::HideToParent:
            hide();
            break;
        case QEvent::LayoutRequest: {
            // A page was built or changed its least size: the scroll range
            // and the area's own least width follow. A label or list that
            // took the size it had asks the window for nothing.
            auto* pages = static_cast<QWidget*>(watched);
            const std::pair sizes{pages->sizeHint(), pages->minimumSizeHint()};
            if (sizes == pagesSizes_)
                break;
            pagesSizes_ = sizes;
            updateGeometry();
            QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
            break;
        }
        default:
            break;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void keepCaptionWidths(QWidget* bar) {
    new CaptionWidths(bar);
}

void bringIntoView(QWidget* w) {
    // The tabs first: a widget on a hidden tab has no place to scroll to.
    for (QWidget* p = w; p && p->parentWidget(); p = p->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(p) >= 0)
            tabs->setCurrentWidget(p);
    }
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p))
            area->ensureWidgetVisible(w);
    }
}

void scrollTabPages(QTabWidget* tabs) {
    const QSignalBlocker quiet(tabs);
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget* page = tabs->widget(i);
        if (qobject_cast<QScrollArea*>(page))
            continue;
        const QString caption = tabs->tabText(i);
        const QIcon icon = tabs->tabIcon(i);
        const QString tip = tabs->tabToolTip(i);
        const bool enabled = tabs->isTabEnabled(i);
        const bool visible = tabs->isTabVisible(i);
        tabs->removeTab(i);
        tabs->insertTab(i, new FormScrollArea(page), icon, caption);
        tabs->setTabToolTip(i, tip);
        tabs->setTabEnabled(i, enabled);
        tabs->setTabVisible(i, visible);
    }
    tabs->setCurrentIndex(current);
}

void addForm(QBoxLayout* column, QWidget* form) {
    if (auto* tabs = qobject_cast<QTabWidget*>(form))
        scrollTabPages(tabs);
    else if (!qobject_cast<QScrollArea*>(form))
        form = new FormScrollArea(form);
    QSizePolicy policy = form->sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Maximum);
    form->setSizePolicy(policy);
    column->addWidget(form, 0);
}

void addGrid(QBoxLayout* column, QAbstractItemView* grid, int rows) {
    setGridRows(grid, rows);
    QSizePolicy policy = grid->sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Expanding);
    grid->setSizePolicy(policy);
    column->addWidget(grid, 1);
}

void setGridRows(QAbstractItemView* grid, int rows) {
    for (QObject* child : grid->children()) {
        if (auto* kept = dynamic_cast<GridRows*>(child)) {
            kept->setRows(rows);
            return;
        }
    }
    new GridRows(grid, rows);
}

void addPanel(QBoxLayout* column, QWidget* panel, int minHeight) {
    if (minHeight > 0)
        new PanelLeast(panel, minHeight);
    QSizePolicy policy = panel->sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Expanding);
    panel->setSizePolicy(policy);
    column->addWidget(panel, 1);
}

void setMemoLines(QPlainTextEdit* memo, int lines) {
    const int margins =
        2 * memo->frameWidth() + static_cast<int>(2 * memo->document()->documentMargin()) + 2;
    memo->setFixedHeight(lines * memo->fontMetrics().lineSpacing() + margins);
}

QTableView* listGrid(QWidget* parent, const char* name) {
    auto* grid = new GridView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    return grid;
}

} // namespace pagelayout
