#pragma once

#include <QBoxLayout>
#include <QPushButton>
#include <QString>

// Controls are found by their object names (by the pages, their tests and
// any outside tool), so every named control is made through these.

// A new control of type W on `parent` with that object name.
template <typename W> W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Names a control made elsewhere.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

inline QPushButton* namedButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = named<QPushButton>(parent, name);
    b->setText(QString::fromLatin1(caption));
    return b;
}

// A named button placed at the end of a row of buttons.
inline QPushButton* addNamedButton(QBoxLayout* row, QWidget* parent, const char* name,
                                   const char* caption) {
    QPushButton* b = namedButton(parent, name, caption);
    row->addWidget(b);
    return b;
}
