#include "app/workarea.h"

#include <array>

namespace {

struct PageDef {
    const char* name;
    const char* caption;
};

// In index order: index 7 is the Message page tab8, index 8 the About page tab7.
constexpr std::array<PageDef, 48> kPages{{
    {"tab0", "Main"},
    {"tab1", "Vehicle"},
    {"tab2", "Fuel"},
    {"tab3", "Querymaker"},
    {"tab4", "Administration"},
    {"tab5", "Settings"},
    {"tab6", "SQL"},
    {"tab8", "Message"},
    {"tab7", "About"},
    {"tab9", "Service"},
    {"tab10", "Expense"},
    {"tab11", "Document"},
    {"tab12", "People"},
    {"tab13", "Part"},
    {"tab14", "Odometer"},
    {"tab15", "Trip"},
    {"tab16", "Tire"},
    {"tab17", "Income"},
    {"tab18", "Reminder"},
    {"tab19", "Calculator"},
    {"tab20", "Accident"},
    {"tab21", "Partner"},
    {"tab22", "Breakdown"},
    {"tab23", "Variables"},
    {"tab24", "Work Order"},
    {"tab25", "Note"},
    {"tab26", "Purchase Order"},
    {"tab27", "Part Inventory"},
    {"tab28", "Recurring Tasks"},
    {"tab29", "Tasks"},
    {"tb30", "Parts Used"},
    {"tab31", "Material"},
    {"tab32", "DB Import"},
    {"tab33", "Report"},
    {"tab34", "Depreciation"},
    {"tab35", "Reliability Index"},
    {"tab36", "Loan"},
    {"tab37", "Fuel Price"},
    {"tab38", "Sites"},
    {"tab39", "Movement"},
    {"tab40", "Tires"},
    {"tab41", "Online Data"},
    {"tab42", "Search"},
    {"tab43", "Comparison"},
    {"tab44", "Fleet"},
    {"tab45", "Travel Order"},
    {"tab46", "Fuel Content"},
    {"TabSheet81", "Consumptions"},
}};

} // namespace

Workarea::Workarea(QWidget* parent) : QStackedWidget(parent) {
    setObjectName(QStringLiteral("workarea"));
    for (const PageDef& p : kPages) {
        auto* page = new QWidget(this);
        page->setObjectName(QString::fromLatin1(p.name));
        addWidget(page);
    }
    shown_ = currentWidget();
    connect(this, &QStackedWidget::currentChanged, this, &Workarea::pageShown);
}

void Workarea::pageShown(int index) {
    QWidget* page = widget(index);
    if (page == shown_)
        return;
    if (page)
        page->setUpdatesEnabled(true);
    if (shown_)
        shown_->setUpdatesEnabled(false);
    shown_ = page;
}

QWidget* Workarea::page(const QString& name) const {
    for (int i = 0; i < count(); ++i) {
        if (widget(i)->objectName() == name)
            return widget(i);
    }
    return nullptr;
}

void Workarea::replacePage(QWidget* replacement) {
    QWidget* old = page(replacement->objectName());
    if (!old)
        return;
    const int index = indexOf(old);
    const bool wasCurrent = currentIndex() == index;
    if (!wasCurrent)
        replacement->setUpdatesEnabled(false);
    insertWidget(index, replacement);
    removeWidget(old);
    old->deleteLater();
    if (wasCurrent)
        setCurrentIndex(index);
}

int Workarea::pageIndex(QAnyStringView name) {
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        if (QAnyStringView::equal(name, QLatin1String(kPages[i].name)))
            return static_cast<int>(i);
    }
    return -1;
}

QString Workarea::caption(int index) {
    return index >= 0 && index < static_cast<int>(kPages.size())
               ? QString::fromLatin1(kPages[static_cast<std::size_t>(index)].caption)
               : QString();
}

QSize Workarea::minimumSizeHint() const {
    const QWidget* page = currentWidget();
    if (!page)
        return QStackedWidget::minimumSizeHint();
    return page->minimumSizeHint().expandedTo(page->minimumSize());
}

int Workarea::heightForWidth(int width) const {
    // The page area asks a stack with wrapped texts for its height at a
    // width; the least height of the shown page answers, so that the area
    // scrolls only when the window is lower than that.
    if (!currentWidget())
        return QStackedWidget::heightForWidth(width);
    return minimumSizeHint().height();
}
