#pragma once

#include "ui/moduledefs.h"

#include <QAnyStringView>
#include <QString>
#include <QStringList>

#include <vector>

class TextTable;
struct PageRegistration;

// A caption the text table gives a tab, pane or button, by its object name.
struct Caption {
    QString control;
    QString text;
};

// What the ribbon shows: its tabs, their panes and the panes' large buttons
// in order, each with its design caption and the text-table entry that
// captions it in the current language (none: the design caption, which a
// language file may translate).
struct RibbonLayout {
    struct Button {
        const char* name;
        const char* caption;
        const char* textId;
        bool enabled; // false: waits for the login
        int slot;     // its place in its pane, 1 the leftmost
    };
    struct Pane {
        const char* name;
        const char* caption;
        const char* textId;
        std::vector<Button> buttons;
    };
    struct Tab {
        const char* name;
        const char* caption;
        const char* textId;
        std::vector<Pane> panes;
    };
    std::vector<Tab> tabs;

    // The button with that object name, or nullptr.
    const Button* findButton(QAnyStringView name) const;
    // Every button's name, tab by tab, pane by pane.
    QStringList buttonNames() const;
};

// The window's ribbon: its tabs and panes and the buttons of the window
// itself (Logout, Settings, Exit, the support links), with the buttons the
// pages register standing in their panes at their places. A pane no tab
// holds, a place taken twice and a button placed twice are named in
// `problems`.
RibbonLayout ribbonLayout(const std::vector<PageRegistration>& pages,
                          QStringList* problems = nullptr);

// The captions the text table gives: the tabs', then the panes', then the
// buttons' that have an entry, in the current language.
std::vector<Caption> ribbonCaptions(const RibbonLayout& layout, const TextTable& texts);
