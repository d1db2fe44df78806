#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <QStringList>

#include <vector>

struct PageRegistration;

// A page of workarea: its object name and the caption it carries.
struct WorkareaPage {
    QString name;
    QString caption;
};

// The pages of workarea in index order: the Main and Settings pages, which
// the window builds itself, and each registered page at its place (0 up to
// the number of pages). A place given twice, left empty or out of that range
// is named in `problems`.
std::vector<WorkareaPage> workareaPages(const std::vector<PageRegistration>& pages,
                                        QStringList* problems = nullptr);

// The page area `workarea`: the Main page and the module pages in their
// fixed index order. Pages that are not built yet are empty placeholders
// with their name and caption, so the index of every page is right from the
// start.
class Workarea : public QStackedWidget {
    Q_OBJECT
public:
    explicit Workarea(const std::vector<WorkareaPage>& pages, QWidget* parent = nullptr);

    // The page shown sets the least size, not the tallest page: in the
    // window's page area a page taller than the window scrolls.
    QSize minimumSizeHint() const override;
    // The page shown sets the size it asks for as well. The stack would ask
    // every page it holds, built or not shown, each time a label of the page
    // shown changes its size (a pick of a vehicle on the Main page), and the
    // page area and the window ask again after it.
    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

    // The page with that object name ("tab0", "tab7", "TabSheet81"), or nullptr.
    QWidget* page(const QString& name) const;
    // Puts `page` in the place of the placeholder of the same object name;
    // it carries the placeholder's caption.
    void replacePage(QWidget* page);
    // The caption of the page at `index` (its tab text in the design).
    QString caption(int index) const;

private:
    // The pages not shown keep their updates off: a change of page then
    // walks the widgets of the page left and of the page shown, not every
    // page's (the stack turns its children's updates off and on again on
    // every change).
    void pageShown(int index);

    QPointer<QWidget> shown_;
};
