/*
 * Builds a column of text buttons from a table of object names and captions. Those object names
 * are also the keys button() searches by, so changing one in the table breaks lookups that use the
 * old name.
 */
#include "ui/leftmenu.h"

#include <QToolButton>
#include <QVBoxLayout>

LeftMenu::LeftMenu(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("leftpanel"));
    auto* layout = new QVBoxLayout(this);
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {
        {"leftsettings", "Settings"}, {"leftreminder", "Reminder"}, {"leftfuel", "Fuel"},
        {"leftexpense", "Expense"},   {"leftservice", "Service"},   {"leftlogout", "Logout"},
    };
    for (const auto& b : buttons) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.caption));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Buttons start disabled; whoever fetches one through button() has to enable it.
        button->setEnabled(false);
        layout->addWidget(button);
    }
    // The stretch takes the spare height, keeping the buttons at the top.
    layout->addStretch(1);
}

QToolButton* LeftMenu::button(const QString& name) const {
    return findChild<QToolButton*>(name, Qt::FindDirectChildrenOnly);
}
