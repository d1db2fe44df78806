#pragma once

// A user typing into a grid that is edited in place, through the view's own
// editor: a click on the cell and F2, or a double click, opens it; the keys
// go to the editor; Enter ends the edit, Tab ends it and opens the next
// cell's. Nothing here calls the model's setData itself.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

namespace gridtyping {

enum class Open { F2, DoubleClick, ByTab }; // ByTab: the previous cell's Tab opened it
enum class End { Enter, Tab, None };        // None: the editor stays open

inline void key(QWidget* to, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QApplication::sendEvent(to, &release);
}

inline void mouse(QTableView& grid, const QModelIndex& index, bool twice) {
    const QPointF at = grid.visualRect(index).center();
    const QPointF global = grid.viewport()->mapToGlobal(at);
    std::vector<QEvent::Type> events = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    if (twice)
        events.insert(events.end(), {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
    for (QEvent::Type type : events) {
        QMouseEvent e(type, at, global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &e);
    }
}

// The open cell editor of the grid, or null.
inline QLineEdit* openEditor(QTableView& grid) {
    for (QLineEdit* e : grid.viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

inline void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Opens the cell's editor, replaces its text with `text` key by key and ends
// the edit. Returns the editor's text before typing, or a null string when
// no editor opened.
inline QString typeInto(QTableView& grid, int row, int column, const QString& text, Open open,
                        End end) {
    const QModelIndex index = grid.model()->index(row, column);
    if (open != Open::ByTab) {
        grid.scrollTo(index);
        mouse(grid, index, open == Open::DoubleClick);
        if (open == Open::F2)
            key(&grid, Qt::Key_F2);
        settle();
    }
    QLineEdit* editor = openEditor(grid);
    if (!editor || grid.currentIndex() != index)
        return {};
    const QString before = editor->text();
    key(editor, Qt::Key_A, Qt::ControlModifier);
    key(editor, Qt::Key_Delete);
    for (const QChar c : text)
        key(editor, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    if (end != End::None)
        key(editor, end == End::Enter ? Qt::Key_Return : Qt::Key_Tab);
    settle();
    return before.isNull() ? QStringLiteral("") : before;
}

// A flag's check box toggled from the keyboard: a click on the cell, then
// Space.
inline void toggle(QTableView& grid, int row, int column) {
    const QModelIndex index = grid.model()->index(row, column);
    mouse(grid, index, false);
    key(&grid, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    settle();
}

} // namespace gridtyping
