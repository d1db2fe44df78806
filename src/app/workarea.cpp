/*
 * Keeps the program's pages in one stack, each found by its object name. workareaPages works out
 * the order, the constructor makes an empty placeholder for each entry, and replacePage later
 * swaps in the built page at the same index. Every change of the current page passes through
 * pageShown, which uses shown_ to know which page to silence. The size hints ask the current page
 * alone.
 */
#include "app/workarea.h"

#include "ui/pageregistry.h"

namespace {

// The pages the window builds itself.
const WorkareaPage kMainPage{QStringLiteral("tab0"), QStringLiteral("Main")};
// Needs at least four registered pages: with four there are six places, 0 to 5, and with three
// this index is out of range and the Settings page is left out.
constexpr int kSettingsIndex = 5;
const WorkareaPage kSettingsPage{QStringLiteral("tab5"), QStringLiteral("Settings")};

} // namespace

std::vector<WorkareaPage> workareaPages(const std::vector<PageRegistration>& pages,
                                        QStringList* problems) {
    std::vector<WorkareaPage> places(pages.size() + 2);
    const auto place = [&](int index, const WorkareaPage& page) {
        if (index < 0 || index >= static_cast<int>(places.size())) {
            if (problems)
                *problems << QStringLiteral("page %1 has place %2, outside workarea's %3 pages")
                                 .arg(page.name)
                                 .arg(index)
                                 .arg(places.size());
            return;
        }
        WorkareaPage& slot = places[static_cast<std::size_t>(index)];
        // An empty name marks a free place, and the first page to claim a place keeps it.
        if (!slot.name.isEmpty()) {
            if (problems)
                *problems << QStringLiteral("place %1 of workarea is given to %2 and %3")
                                 .arg(index)
                                 .arg(slot.name, page.name);
            return;
        }
        slot = page;
    };
    // The window's own pages go first, so a registered page that claims 0 or 5 is the one turned
    // away.
    place(0, kMainPage);
    place(kSettingsIndex, kSettingsPage);
    for (const PageRegistration& r : pages)
        place(r.place.index, {r.page, QString::fromLatin1(r.place.caption)});
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i].name.isEmpty() && problems)
            *problems << QStringLiteral("place %1 of workarea holds no page").arg(i);
    }
    // Dropping empty places moves later pages down: with place 2 empty, the page of place 3 ends
    // up at index 2.
    std::erase_if(places, [](const WorkareaPage& p) { return p.name.isEmpty(); });
    return places;
}

Workarea::Workarea(const std::vector<WorkareaPage>& pages, QWidget* parent)
    : QStackedWidget(parent) {
    setObjectName(QStringLiteral("workarea"));
    for (const WorkareaPage& p : pages) {
        auto* page = new QWidget(this);
        page->setObjectName(p.name);
        page->setWindowTitle(p.caption);
        addWidget(page);
    }
    // The first page added became current before the signal was connected, so it is recorded by
    // hand; null without pages.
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
    // Looked up before the insertion, while only the placeholder carries this name in the stack.
    // Without a match the replacement is left untouched.
    QWidget* old = page(replacement->objectName());
    if (!old)
        return;
    const int index = indexOf(old);
    const bool wasCurrent = currentIndex() == index;
    // pageShown touches just the page left and the page entered, so a page placed out of sight
    // must have its updates turned off here.
    if (!wasCurrent)
        replacement->setUpdatesEnabled(false);
    replacement->setWindowTitle(old->windowTitle());
    insertWidget(index, replacement);
    removeWidget(old);
    old->deleteLater();
    // Removing the current page can make the stack move to a neighbour, so the index is set again.
    if (wasCurrent)
        setCurrentIndex(index);
}

QString Workarea::caption(int index) const {
    const QWidget* page = widget(index);
    return page ? page->windowTitle() : QString();
}

QSize Workarea::minimumSizeHint() const {
    const QWidget* page = currentWidget();
    if (!page)
        return QStackedWidget::minimumSizeHint();
    // Taken per dimension: a hint of 300x200 and a set minimum of 400x100 give 400x200.
    return page->minimumSizeHint().expandedTo(page->minimumSize());
}

QSize Workarea::sizeHint() const {
    const QWidget* page = currentWidget();
    if (!page)
        return QStackedWidget::sizeHint();
    return page->sizeHint().expandedTo(minimumSizeHint());
}

int Workarea::heightForWidth(int width) const {
    // The page area asks a stack with wrapped texts for its height at a
    // width; the least height of the shown page answers, so that the area
    // scrolls only when the window is lower than that.
    if (!currentWidget())
        return QStackedWidget::heightForWidth(width);
    return minimumSizeHint().height();
}
