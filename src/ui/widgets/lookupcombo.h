#pragma once

#include "base/listloaders.h"

#include <QComboBox>
#include <QHash>

#include <optional>

class QStringListModel;

// A combo box whose value can only be picked from the items its page's list
// loader offers: typed or pasted text never reaches it. It still shows a value
// stored in the record that is no longer offered (an inactive list value, a
// person who left) until the user picks another item; such a value cannot be
// brought back by typing. Delete or Backspace empties the box (no value).
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LookupCombo(QWidget* parent = nullptr);

    // Replaces the offered items; the shown value stays.
    void setOffered(const QStringList& items);
    QStringList offered() const;

    // What its page's list loader offers in it, as its form's line says;
    // none: the page fills it itself.
    void setOffer(const listloaders::Offer& offer) { offer_ = offer; }
    const std::optional<listloaders::Offer>& offer() const { return offer_; }

    // Shows a stored value, offered or not, without reporting a change.
    void showValue(const QString& value);
    // The value to store: the picked item, the value last shown, or empty.
    QString value() const;

signals:
    // The user picked an item or emptied the box.
    void edited();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setShownText(const QString& text);
    void picked(int index);
    // The first item reading `text`, as findText finds it, or -1. A list of
    // drivers or dealers holds hundreds of items and every record shown
    // looks its values up, so the rows are indexed once after each change
    // of the items.
    int itemRow(const QString& text) const;
    void forgetItemRows();

    QStringListModel* texts_;
    std::optional<listloaders::Offer> offer_;
    QString shownValue_;
    bool loading_ = false;
    mutable QHash<QString, int> itemRows_;
    mutable const QAbstractItemModel* indexedModel_ = nullptr; // none: to be indexed
};
