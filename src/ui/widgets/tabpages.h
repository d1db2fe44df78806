#pragma once

#include <QTabWidget>

// The program's page control. A change of a page's size (a box's or a
// label's text, a list's columns) asks the page control to place its tabs
// and pages again; the platform's page control then draws itself and all
// its pages anew even when nothing moved, so opening a form drew it twice.
// This one draws again only what moved.
class TabPages : public QTabWidget {
    Q_OBJECT
public:
    explicit TabPages(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    // Whether the tabs, the pages and the corner widgets stand where the
    // style places them.
    bool inPlace() const;
};
