#pragma once

#include <QWidget>

class QToolButton;

// The left menu `leftpanel`: a narrow column of icon buttons with the hint
// as tool tip. At the top Home and the shortcuts to the Settings, Fuel,
// Service, Expense and Reminder modules; at the bottom the video channel,
// the Facebook page, logout and exit (leftMenuButtons() gives them in
// order). Buttons the design leaves disabled wait for the login. A click of
// any button is reported by name; what it runs is the window's.
class LeftMenu : public QWidget {
    Q_OBJECT
public:
    explicit LeftMenu(QWidget* parent = nullptr);

    // The button with that object name, or nullptr.
    QToolButton* button(const QString& name) const;

signals:
    void buttonClicked(const QString& name);
};
