#pragma once

#include <QLineEdit>
#include <QString>

// Shows `text` in `edit` only where it shows something else: setting a
// line edit's text lays it out and draws it again, and resets its cursor,
// even when the text is the same. Forms and boxes shown again after a save
// or a pick mostly show what they showed.
inline void showLineText(QLineEdit& edit, const QString& text) {
    if (edit.text() != text)
        edit.setText(text);
}
