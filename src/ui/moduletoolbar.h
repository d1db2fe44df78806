#pragma once

#include <QHash>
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
    // The captions of the text table, then the design captions of the
    // buttons the table does not caption (translated where given).
    void applyCaptions(const TextTable& texts);
    void applyDesignCaptions(const QHash<QString, QString>& captions);
};
