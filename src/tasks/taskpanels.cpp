/*
 * Turns what stands on a creation panel and in the session into the plain values that taskrecords
 * works with. panelFilled looks only at whether something was typed and a vehicle is picked;
 * performanceOf then parses the same widgets. vehicleOf also hands over a callback, through which
 * the record code registers an odometer reading without knowing the application context. Widgets
 * are looked up by object name, so the names in PanelFields have to exist on the page.
 */
#include "tasks/taskpanels.h"

#include "base/appcontext.h"
#include "base/odometer.h"
#include "base/settingskeys.h"
#include "core/exceptions.h"
#include "core/numberformat.h"
#include "core/typedinput.h"
#include "data/dataset.h"
#include "ui/fieldcaption.h"
#include "ui/recordpage.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/wraprow.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace taskpanels {

bool panelFilled(QWidget& page, AppContext& app, const PanelFields& fields) {
    const QString odometer =
        page.findChild<QLineEdit*>(QLatin1String(fields.odometer))->text().trimmed();
    const QString date = page.findChild<DateEdit*>(QLatin1String(fields.date))->text().trimmed();
    // One of the two is enough, and blanks count as nothing typed. Whether the text can be parsed
    // shows only in performanceOf.
    if (odometer.isEmpty() && date.isEmpty()) {
        app.dialogs().showMessage(app.texts, "msg_85", "msg_37", Dialogs::Kind::Error, Dialogs::Ok);
        return false;
    }
    return vehiclePicked(app);
}

bool vehiclePicked(AppContext& app) {
    if (!app.session.working.vehicle.isEmpty())
        return true;
    app.dialogs().showMessage(app.texts, "msg_59", "msg_72", Dialogs::Kind::Warning, Dialogs::Ok);
    return false;
}

taskrecords::Performance performanceOf(QWidget& page, const AppContext& app,
                                       const PanelFields& fields) {
    // A braced list is evaluated from left to right, so a bad odometer is refused before the date
    // is read.
    return {odometerOf(page.findChild<QLineEdit*>(QLatin1String(fields.odometer)), app),
            page.findChild<DateEdit*>(QLatin1String(fields.date))->typedDate(app.clock().today()),
            page.findChild<QCheckBox*>(QLatin1String(fields.closed))->isChecked()};
}

QPushButton* addBarButton(QWidget& page, const QString& after, const char* name,
                          const char* caption) {
    auto* before = page.findChild<QPushButton*>(after);
    QWidget* bar = before->parentWidget();
    auto* b = new QPushButton(QString::fromLatin1(caption), bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setEnabled(false);
    // Only a WrapRow takes the button at a given position: with the neighbour at index 2, it goes
    // in at index 3.
    if (auto* row = dynamic_cast<WrapRow*>(bar->layout()))
        row->insertWidget(row->indexOf(before) + 1, b);
    return b;
}

void placeOverGrid(QWidget& page, QWidget* grid, QWidget* panel) {
    auto* column = qobject_cast<QBoxLayout*>(page.layout());
    // Hidden before it joins the layout, so the page makes no room for it yet.
    panel->hide();
    // Taking the grid's own index pushes the grid down: a grid at index 1 moves to 2 and the panel
    // stands above it at 1.
    if (column)
        column->insertWidget(column->indexOf(grid), panel);
}

std::optional<double> odometerOf(const QLineEdit* edit, const AppContext& app) {
    return typed::odometer(fieldCaption(edit), edit->text(), app.formats);
}

// The callback in the result refers to app, so the Vehicle must not outlive it.
taskrecords::Vehicle vehicleOf(AppContext& app) {
    taskrecords::Vehicle v;
    v.id = app.session.working.vehicle;
    double current = 0;
    // An odometer that cannot be read leaves currentOdometer empty, and readingWanted then goes by
    // readAll alone.
    if (TryStrToFloat(app.session.working.odometer().trimmed(), current, app.formats))
        v.currentOdometer = current;
    v.readAll = app.ini.get(keys::OdometerReadAll);
    // The reading is a part of the task's one commit: a failure rolls it all
    // back and is reported after the rollback, not while the file is held.
    v.registerReading = [&app](const QString& vehicle, double odometer,
                               taskrecords::Target source) {
        ErrorReport::Hold held(app.report);
        odoregister::registerSavedReading(
            app, {vehicle, odometer,
                  app.texts.text(source == taskrecords::Target::Service ? "msg_61" : "msg_62")});
        // The exception leaves through registerIfWanted and so skips the commit of the operation
        // that called it.
        held.throwIfReported();
    };
    return v;
}

taskrecords::Stamp stampOf(const AppContext& app) {
    return {app.session.StatusUser, app.clock().now()};
}

} // namespace taskpanels
