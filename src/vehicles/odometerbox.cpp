/*
 * Shows the working vehicle's odometer texts in read-only controls and keeps them current. follow
 * displays the texts once and then leaves a callback in the working vehicle, which displays them
 * again whenever it is called. texts reads the same controls back in the form that display
 * accepts.
 */
#include "vehicles/odometerbox.h"

#include "base/workingvehicle.h"
#include "ui/widgets/linetext.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

QLineEdit* readOnlyEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

QLabel* sourceLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(QStringLiteral("..."), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

OdometerBox::OdometerBox(QWidget* parent) : QWidget(parent) {
    covereddistance = readOnlyEdit(this, "covereddistance");
    firstodometer = readOnlyEdit(this, "firstodometer");
    firstodosource = sourceLabel(this, "firstodosource");
    odometer = readOnlyEdit(this, "odometer");
    actualodosource = sourceLabel(this, "actualodosource");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Covered Distance"), this), 0, 0);
    grid->addWidget(covereddistance, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("First odometer"), this), 1, 0);
    grid->addWidget(firstodometer, 1, 1);
    grid->addWidget(firstodosource, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Last odometer"), this), 2, 0);
    grid->addWidget(odometer, 2, 1);
    grid->addWidget(actualodosource, 2, 2);
    // Spare width goes to the source column, so the edits keep their size beside their captions.
    grid->setColumnStretch(2, 1);
    // The rows stay together at the top however high the box is.
    grid->setRowStretch(3, 1);
}

odoregister::BoxTexts OdometerBox::texts() const {
    // The values are matched by position, so their order must follow the fields of BoxTexts.
    return {covereddistance->text(), firstodometer->text(), firstodosource->text(),
            odometer->text(), actualodosource->text()};
}

void OdometerBox::display(const odoregister::BoxTexts& shown) {
    showLineText(*covereddistance, shown.covereddistance);
    showLineText(*firstodometer, shown.firstodometer);
    firstodosource->setText(shown.firstodosource);
    showLineText(*odometer, shown.odometer);
    actualodosource->setText(shown.actualodosource);
}

void OdometerBox::follow(WorkingVehicle& working) {
    // Set before the callback is installed, because the callback reads the texts through this
    // pointer. The box does not own the working vehicle.
    working_ = &working;
    display(working.box);
    // A box gone before the session leaves nothing to show.
    working.boxChanged = [box = QPointer<OdometerBox>(this)] {
        if (box)
            box->display(box->working_->box);
    };
}
