#pragma once

#include <QPointer>
#include <QStackedWidget>

// The page area `workarea`: the Main page and the module pages in their
// fixed index order. Pages that are not built yet are empty placeholders
// with their name, so the index of every page is right from the start.
class Workarea : public QStackedWidget {
    Q_OBJECT
public:
    explicit Workarea(QWidget* parent = nullptr);

    // The page shown sets the least size, not the tallest page: in the
    // window's page area a page taller than the window scrolls.
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    // The page with that object name ("tab0", "tab7", "TabSheet81"), or nullptr.
    QWidget* page(const QString& name) const;
    // Puts `page` in the place of the placeholder of the same object name.
    void replacePage(QWidget* page);
    // The caption a page carries (its tab text in the design).
    static QString caption(int index);
    // The index of the page with that object name; -1 for none.
    static int pageIndex(QAnyStringView name);

private:
    // The pages not shown keep their updates off: a change of page then
    // walks the widgets of the page left and of the page shown, not every
    // page's (the stack turns its children's updates off and on again on
    // every change).
    void pageShown(int index);

    QPointer<QWidget> shown_;
};
