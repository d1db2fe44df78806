/*
 * Builds a fixed-width column of tool buttons from the table leftMenuButtons() and reports each
 * click as one signal carrying the button's name. That table name is both the object name and the
 * signal's argument, so button() finds a button by the same text that buttonClicked() sends.
 */
#include "app/leftmenu.h"

#include "app/moduletable.h"

#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

LeftMenu::LeftMenu(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("leftpanel"));
    setFixedWidth(48);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 4, 5, 4);
    column->setSpacing(4);
    bool bottom = false;
    for (const LeftMenuButton& b : leftMenuButtons()) {
        // The stretch goes in once, before the first bottom entry, and pushes what follows to the
        // lower edge. The table must therefore list its top entries first: one placed after a
        // bottom entry would land below the stretch.
        if (b.bottom && !bottom) {
            column->addStretch(1);
            bottom = true;
        }
        auto* button = new QToolButton(this);
        const QString name = QString::fromLatin1(b.name);
        button->setObjectName(name);
        button->setToolTip(QString::fromLatin1(b.hint));
        button->setFixedSize(38, 38);
        button->setIconSize(QSize(28, 28));
        button->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(b.icon)));
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoRaise(true);
        button->setEnabled(b.enabledInDesign);
        connect(button, &QToolButton::clicked, this, [this, name] { emit buttonClicked(name); });
        column->addWidget(button);
    }
}

QToolButton* LeftMenu::button(const QString& name) const {
    return findChild<QToolButton*>(name, Qt::FindDirectChildrenOnly);
}
