/*
 * Ties a column of radio buttons to stored values, with each button's id in the QButtonGroup being
 * its position in the captions. A stored value goes through indexOf to showIndex, and the choice
 * comes back through itemIndex and valueAt. setItems and showIndex hold loading_ up while they
 * touch the buttons, which keeps edited() silent for changes made by the program.
 */
#include "ui/widgets/radiogroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent), buttons_(new QButtonGroup(this)) {
    new QVBoxLayout(this);
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // A switch toggles two buttons, one off and one on; counting only the checked one reports
        // it once.
        if (checked && !loading_)
            emit edited();
    });
    connect(this, &QObject::objectNameChanged, this, [this] { nameButtons(); });
}

void RadioGroup::nameButtons() {
    if (objectName().isEmpty())
        return;
    for (QAbstractButton* b : buttons_->buttons())
        b->setObjectName(objectName() + QLatin1Char('_') + QString::number(buttons_->id(b) + 1));
}

void RadioGroup::setItems(const QStringList& captions, const QStringList& values) {
    loading_ = true;
    // buttons() returns a list of its own, so removing buttons does not disturb the loop.
    for (QAbstractButton* b : buttons_->buttons()) {
        buttons_->removeButton(b);
        delete b;
    }
    values_ = values;
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], this);
        buttons_->addButton(b, i);
        layout()->addWidget(b);
    }
    nameButtons();
    loading_ = false;
}

int RadioGroup::count() const {
    return static_cast<int>(buttons_->buttons().size());
}

int RadioGroup::itemIndex() const {
    return buttons_->checkedId();
}

void RadioGroup::showIndex(int index) {
    loading_ = true;
    // An exclusive group cannot uncheck its checked button directly.
    buttons_->setExclusive(false);
    for (QAbstractButton* b : buttons_->buttons())
        b->setChecked(buttons_->id(b) == index);
    buttons_->setExclusive(true);
    loading_ = false;
}

QString RadioGroup::valueAt(int index) const {
    if (index < 0 || index >= count())
        return {};
    // With fewer values than captions, value() gives an empty string for the surplus buttons.
    return values_.isEmpty() ? QString::number(index) : values_.value(index);
}

int RadioGroup::indexOf(const QString& value) const {
    for (int i = 0; i < count(); ++i) {
        if (valueAt(i) == value)
            return i;
    }
    return -1;
}
