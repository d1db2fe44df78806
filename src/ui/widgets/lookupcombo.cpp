#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/linetext.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>

// The box is editable only so that it can show a text that is not among its
// items; its line edit is read-only, so neither typing, pasting nor dropping
// changes it. Values change by picking (mouse, arrow keys, wheel).
namespace {

// A box offering more items than this is not as wide as its widest item.
constexpr int kMeasuredItems = 100;
// Such a box is as wide as a line edit, or as its form makes it.
constexpr int kShownCharacters = 17;

} // namespace

LookupCombo::LookupCombo(QWidget* parent) : QComboBox(parent), texts_(new QStringListModel(this)) {
    // The items are texts only: a list of hundreds is set at once, without
    // an item object for each.
    setModel(texts_);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->setReadOnly(true);
    connect(this, &QComboBox::activated, this, &LookupCombo::picked);
}

void LookupCombo::setOffered(const QStringList& items) {
    // A box sized to its widest item measures every item as its page is
    // laid out, and a fleet's drivers or dealers are hundreds: measuring
    // them took longer than reading them.
    const bool many = items.size() > kMeasuredItems;
    setSizeAdjustPolicy(many ? QComboBox::AdjustToMinimumContentsLengthWithIcon
                             : QComboBox::AdjustToContentsOnFirstShow);
    setMinimumContentsLength(many ? kShownCharacters : 0);
    const QString shown = currentText();
    loading_ = true;
    if (model() == texts_) {
        texts_->setStringList(items);
    } else {
        clear();
        addItems(items);
    }
    setShownText(shown);
    loading_ = false;
}

QStringList LookupCombo::offered() const {
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void LookupCombo::showValue(const QString& value) {
    loading_ = true;
    shownValue_ = value;
    setShownText(value);
    loading_ = false;
}

QString LookupCombo::value() const {
    const QString text = currentText();
    if (text.isEmpty() || text == shownValue_ || itemRow(text) >= 0)
        return text;
    return shownValue_;
}

// What the box shows already is left alone: a record shown again after a
// save mostly shows what its boxes show, a text without an item (none
// chosen) included, and setting it lays the text out anew.
void LookupCombo::setShownText(const QString& text) {
    const int shown = currentIndex();
    // The item already shown needs no search through the list.
    const int row = shown >= 0 && itemText(shown) == text ? shown : itemRow(text);
    if (row != shown)
        setCurrentIndex(row);
    showLineText(*lineEdit(), text);
}

int LookupCombo::itemRow(const QString& text) const {
    const QAbstractItemModel* items = model();
    if (indexedModel_ != items) {
        // Whatever changes the items (this box, a quick add, another model
        // set on it) makes the index stale.
        auto* self = const_cast<LookupCombo*>(this);
        const auto stale = Qt::UniqueConnection;
        connect(items, &QAbstractItemModel::rowsInserted, self, &LookupCombo::forgetItemRows,
                stale);
        connect(items, &QAbstractItemModel::rowsRemoved, self, &LookupCombo::forgetItemRows, stale);
        connect(items, &QAbstractItemModel::rowsMoved, self, &LookupCombo::forgetItemRows, stale);
        connect(items, &QAbstractItemModel::dataChanged, self, &LookupCombo::forgetItemRows, stale);
        connect(items, &QAbstractItemModel::layoutChanged, self, &LookupCombo::forgetItemRows,
                stale);
        connect(items, &QAbstractItemModel::modelReset, self, &LookupCombo::forgetItemRows, stale);
        connect(items, &QObject::destroyed, self, &LookupCombo::forgetItemRows, stale);
        itemRows_.clear();
        for (int i = count() - 1; i >= 0; --i) // the first of equal items stays
            itemRows_.insert(itemText(i), i);
        indexedModel_ = items;
    }
    return itemRows_.value(text, -1);
}

void LookupCombo::forgetItemRows() {
    indexedModel_ = nullptr;
}

void LookupCombo::picked(int index) {
    if (loading_ || index < 0)
        return;
    lineEdit()->setText(itemText(index));
    emit edited();
}

void LookupCombo::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        event->accept();
        if (!currentText().isEmpty()) {
            setShownText(QString());
            emit edited();
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The editable box would take the text as a choice; there is none to take.
        event->ignore();
        return;
    default:
        QComboBox::keyPressEvent(event);
    }
}
