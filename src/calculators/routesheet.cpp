/*
 * Builds the route form and turns its boxes into a routecalc::Input, whose plan is shown in
 * disabled-style result boxes. Controls are not kept as members: the methods find them by object
 * name, so the names in the constructor must match those used in calculate(), clearResults() and
 * edit(). A click runs calculate() through calcform::run(). An input the plan cannot take leaves
 * by one of two ways: refuse() shows a fixed message, while the typed:: errors are thrown out of
 * calculate() to the caller.
 */
#include "calculators/routesheet.h"

#include "base/dialogs.h"
#include "base/guarded.h"
#include "calculators/calcform.h"
#include "core/routecalc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QGroupBox* box(QWidget* parent, const char* caption) {
    return new QGroupBox(QString::fromUtf8(caption), parent);
}

} // namespace

RouteSheet::RouteSheet(AppContext& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("calc7"));
    auto* row = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    row->addLayout(left);

    QGroupBox* off = box(this, "OUT of highway details");
    auto* offGrid = new QGridLayout(off);
    calcform::edit(offGrid, 0, "nohw", "Planned distance");
    calcform::edit(offGrid, 1, "nohwsp", "Average speed");
    calcform::edit(offGrid, 2, "nohwco", "Average fuel consumption");
    left->addWidget(off);
    QGroupBox* on = box(this, "ON of highway details");
    auto* onGrid = new QGridLayout(on);
    calcform::edit(onGrid, 0, "hw", "Planned distance");
    calcform::edit(onGrid, 1, "hwsp", "Average speed");
    calcform::edit(onGrid, 2, "hwco", "Average fuel consumption");
    left->addWidget(on);
    QGroupBox* rests = box(this, "Planned rests");
    auto* restGrid = new QGridLayout(rests);
    calcform::edit(restGrid, 0, "t1q", "Rests of type 1 (quantity)");
    // The minutes share the grid row of their quantity, so they start at column 2.
    calcform::edit(restGrid, 0, "t1t", "minutes each", false, 2);
    calcform::edit(restGrid, 1, "t2q", "Rests of type 2 (quantity)");
    calcform::edit(restGrid, 1, "t2t", "minutes each", false, 2);
    left->addWidget(rests);
    left->addStretch();

    auto* right = new QVBoxLayout;
    row->addLayout(right);
    QGroupBox* fuel = box(this, "Fuel and cost");
    auto* fuelGrid = new QGridLayout(fuel);
    calcform::edit(fuelGrid, 0, "price", "Fuel price");
    calcform::edit(fuelGrid, 1, "capacity", "Fuel tank capacity");
    calcform::edit(fuelGrid, 2, "load", "Fuel in the tank at the start");
    auto* limit = named<QSpinBox>(fuel, "limit");
    limit->setRange(0, 100);
    limit->setValue(10);
    auto* limitLabel = new QLabel(QStringLiteral("Safety fuel quantity (%)"), fuel);
    limitLabel->setBuddy(limit);
    fuelGrid->addWidget(limitLabel, 3, 0);
    fuelGrid->addWidget(limit, 3, 1);
    calcform::edit(fuelGrid, 4, "ecost", "Additional cost");
    auto* method = named<QComboBox>(fuel, "method");
    // The order matters: calculate() takes index 1 as distance per quantity and any other index as
    // quantity per 100 distance.
    method->addItems({QStringLiteral("1 quantity/100 distance - litre/100 km, kWh/100 km, etc."),
                      QStringLiteral("1 distance/1 quantity - MPG, MPkWh")});
    fuelGrid->addWidget(new QLabel(QStringLiteral("Calculation method"), fuel), 5, 0);
    fuelGrid->addWidget(method, 5, 1);
    right->addWidget(fuel);
    auto* calc = namedButton(this, "btnCalcRoute", "Calculate");
    right->addWidget(calc);
    QGroupBox* results = box(this, "Results");
    auto* resultGrid = new QGridLayout(results);
    calcform::edit(resultGrid, 0, "total", "Planned distance", true);
    calcform::edit(resultGrid, 1, "term", "Duration of the trip", true);
    calcform::edit(resultGrid, 2, "rfuel", "Required fuel", true);
    calcform::edit(resultGrid, 3, "qfuel", "Fuel to buy", true);
    calcform::edit(resultGrid, 4, "fillup", "Required fill-ups", true);
    calcform::edit(resultGrid, 5, "cost", "Total cost", true);
    right->addWidget(results);
    right->addStretch();
    row->addStretch();
    connect(calc, &QPushButton::clicked, this, &RouteSheet::btnCalcRouteClick);
}

// Finds line edits only. The spin box "limit" and the combo "method" need their own findChild()
// call, and a misspelt name gives a null pointer that the callers do not test.
QLineEdit* RouteSheet::edit(const char* name) const {
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

void RouteSheet::setMarked(const char* name, bool marked) {
    // An empty style sheet takes the yellow away and gives the box back its normal look.
    edit(name)->setStyleSheet(marked ? QStringLiteral("QLineEdit { background: #FFFF00; }")
                                     : QString());
}

// Returns normally after the message, so calculate() has to leave at once with "return
// refuse(...)".
void RouteSheet::refuse(const char* name) {
    setMarked(name, true);
    app_.dialogs().showMessage(app_.texts, "msg_1", "msg_138", Dialogs::Kind::Error, Dialogs::Ok);
    clearResults();
}

void RouteSheet::clearResults() {
    calcform::clear(
        {edit("total"), edit("term"), edit("rfuel"), edit("qfuel"), edit("fillup"), edit("cost")});
}

void RouteSheet::btnCalcRouteClick() {
    calcform::run(
        app_, "btnCalcRouteClick", [this] { calculate(); }, [this] { clearResults(); });
}

void RouteSheet::calculate() {
    // A typed "0" is refused before any blank box is filled in. Other spellings of zero, such as
    // "0.0", pass this test and are left to the plan's own check.
    if (edit("capacity")->text() == QLatin1String("0"))
        return refuse("capacity");
    setMarked("capacity", false);
    // Blank boxes become a visible "0", so the user sees which values the plan was made with.
    for (const char* name : {"nohw", "nohwsp", "nohwco", "hw", "hwsp", "hwco", "price"}) {
        if (edit(name)->text().isEmpty())
            edit(name)->setText(QStringLiteral("0"));
    }
    // A blank capacity is also shown as "0", but then refused like a typed zero. The boxes of the
    // loop above are already filled by now, those of the loop below not yet.
    if (edit("capacity")->text().isEmpty()) {
        edit("capacity")->setText(QStringLiteral("0"));
        return refuse("capacity");
    }
    for (const char* name : {"load", "t1q", "t1t", "t2q", "t2t", "ecost"}) {
        if (edit(name)->text().isEmpty())
            edit(name)->setText(QStringLiteral("0"));
    }
    // Reading starts after both loops, so a box left blank arrives here as 0.
    const auto value = [this](const char* name) { return calcform::number(edit(name), app_); };
    routecalc::Input in;
    in.offHighway = {value("nohw"), value("nohwsp"), value("nohwco")};
    in.highway = {value("hw"), value("hwsp"), value("hwco")};
    in.rest1Count = value("t1q");
    in.rest1Minutes = value("t1t");
    in.rest2Count = value("t2q");
    in.rest2Minutes = value("t2t");
    in.price = value("price");
    in.capacity = value("capacity");
    in.load = value("load");
    in.limitPercent = findChild<QSpinBox*>(QStringLiteral("limit"))->value();
    in.extraCost = value("ecost");
    in.distancePerQuantity = findChild<QComboBox*>(QStringLiteral("method"))->currentIndex() == 1;
    // Limits the number of decimals to 0 to 10: a setting of 15 counts as 10, and one that is no
    // whole number as 0.
    in.decimals = std::clamp(app_.ini.get(keys::DefaultDecimalValue).toInt(), 0, 10);

    const routecalc::Result r = routecalc::plan(in);
    // A speed or capacity the plan cannot take is marked and refused in a
    // plain message that names its field and the range it takes.
    const auto notAbove = [&](const char* name, double v) {
        setMarked(name, true);
        throw typed::notAbove(fieldCaption(edit(name)), v, 0, app_.formats);
    };
    // Removes the marks of an earlier attempt before the switch sets a new one, so at most the
    // field refused now is yellow.
    for (const char* name : {"capacity", "nohwsp", "hwsp", "nohwco", "hwco"})
        setMarked(name, false);
    switch (r.refused) {
    case routecalc::Refused::Capacity:
        return refuse("capacity");
    case routecalc::Refused::NegativeCapacity:
        return notAbove("capacity", in.capacity);
    case routecalc::Refused::Limit:
        // The plan's highest limit applies here, whatever range the spin box has. The field is
        // named in the message but not marked, since setMarked() reaches line edits only.
        throw typed::outOfRange(fieldCaption(findChild<QSpinBox*>(QStringLiteral("limit"))),
                                in.limitPercent, 0, routecalc::kHighestLimit, app_.formats);
    case routecalc::Refused::OffHighwaySpeed:
        return notAbove("nohwsp", in.offHighway.speed);
    case routecalc::Refused::HighwaySpeed:
        return notAbove("hwsp", in.highway.speed);
    case routecalc::Refused::OffHighwayConsumption:
        return refuse("nohwco");
    case routecalc::Refused::HighwayConsumption:
        return refuse("hwco");
    case routecalc::Refused::None:
        break;
    }
    clearResults();
    edit("total")->setText(FloatToStr(r.total, app_.formats));
    // Without a duration only the distance is shown and the other results stay empty. The lines
    // below read the fuel, cost and fill-up values without a test of their own, so the plan must
    // set them whenever it sets the minutes.
    if (!r.minutes)
        return;
    QString pattern = QStringLiteral("0");
    // Two decimals give the pattern "0.00", none gives plain "0" without a point.
    if (in.decimals > 0)
        pattern += QLatin1Char('.') + QString(in.decimals, QLatin1Char('0'));
    const auto shown = [&](double v) { return FormatFloat(pattern, v, app_.formats); };
    edit("term")->setText(QStringLiteral("%1(h) %2(m)").arg(r.hours()).arg(r.restMinutes()));
    edit("rfuel")->setText(shown(*r.requiredFuel));
    edit("cost")->setText(shown(*r.cost));
    // Nothing to buy is written "0".
    edit("qfuel")->setText(*r.fuelToBuy == 0 ? QStringLiteral("0") : shown(*r.fuelToBuy));
    edit("fillup")->setText(FloatToStr(*r.fillUps, app_.formats));
}
