#pragma once

#include <QWidget>

class QToolButton;
class TextTable;

// The toolbar panel `pnlToolbar` with the module buttons (named as the
// module table names them), the logout button `btnLogout` and the exit
// button `btnExit`. Captions come from the text table.
class ModuleToolbar : public QWidget {
    Q_OBJECT
public:
    ModuleToolbar(const TextTable& texts, QWidget* parent = nullptr);

    // The button with that object name, or nullptr.
    QToolButton* button(const QString& name) const;
    void applyCaptions(const TextTable& texts);
};
