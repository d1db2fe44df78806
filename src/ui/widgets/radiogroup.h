#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

// A framed group of radio buttons bound to one field: button i stands for
// values()[i] (or for i itself when no values are given). A stored value that
// no button stands for checks none. Each button carries the group's name
// with its place counted from 1 ("gbservicetype_2"), so every choice can be
// found by name.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    // One button per caption; `values` as many as captions, or empty to
    // store the position.
    void setItems(const QStringList& captions, const QStringList& values = {});
    int count() const;

    // -1 when no button is checked.
    int itemIndex() const;
    // Checks a button without reporting a change (-1: none).
    void showIndex(int index);

    // The value of a button / the button of a value (-1 for none).
    QString valueAt(int index) const;
    int indexOf(const QString& value) const;

signals:
    // The user checked another button.
    void edited();

private:
    void nameButtons();

    QButtonGroup* buttons_;
    QStringList values_;
    bool loading_ = false;
};
