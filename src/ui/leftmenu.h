#pragma once

#include <QWidget>

class QToolButton;

// The left menu `leftpanel`: shortcut buttons to the Settings, Reminder,
// Fuel, Expense and Service modules and the logout button `leftlogout`.
class LeftMenu : public QWidget {
    Q_OBJECT
public:
    explicit LeftMenu(QWidget* parent = nullptr);

    // The button with that object name, or nullptr.
    QToolButton* button(const QString& name) const;
};
