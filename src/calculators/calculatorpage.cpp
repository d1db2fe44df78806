/*
 * Builds the calculator page as a row of tabs and answers the input on seven of them; the route
 * and alcohol tabs are widgets with their own code. A sheet function creates its edits and buttons
 * under fixed object names and connects them to the handlers, which find the widgets again by
 * those names, so the only state between two calls is what the widgets show. Conversions made
 * while typing go through run, which leaves the results alone on a failure, whereas the Calculate
 * buttons go through calcform::run, which then empties them. The handlers read and check the
 * inputs, leave most of the arithmetic to the calculators functions and write the results back as
 * text in the user's formats.
 */
#include "calculators/calculatorpage.h"

#include "base/guarded.h"
#include "calculators/alcoholsheet.h"
#include "calculators/calcform.h"
#include "calculators/routesheet.h"
#include "core/calculators.h"
#include "core/dateformat.h"
#include "core/typedinput.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using calcform::decimal;
using calcform::given;

namespace {

// A sheet of calcpage: its edits on a grid at the top left.
QGridLayout* sheetGrid(QWidget* sheet) {
    // The stretches take up the spare width and height, so the grid keeps its size in the corner
    // when the page grows. The grid has to be joined to the sheet's layouts before it is handed
    // out: calcform::edit asks it for its parentWidget, which Qt finds by going up through the
    // enclosing layouts.
    auto* row = new QHBoxLayout(sheet);
    auto* outer = new QVBoxLayout;
    row->addLayout(outer);
    row->addStretch();
    auto* grid = new QGridLayout;
    // Column 1 holds the edits of the left-hand fields, as calcform::edit puts the caption in the
    // given column and the edit in the next. Results placed from column 2 on get no minimum width.
    grid->setColumnMinimumWidth(1, 140);
    outer->addLayout(grid);
    outer->addStretch();
    return grid;
}

// The sheet has no parent at first; addTab takes it over and makes it a descendant of the page.
// Until then edit() and combo() cannot find its widgets.
QWidget* sheet(const char* name) {
    return named(new QWidget, name);
}

// A combo box that starts with nothing chosen. Qt selects the first item when items are added to
// an empty box, so the index is set to -1 after addItems; btnCalcVolumeClick takes an index below
// 0 as "no unit picked".
QComboBox* pickOnly(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = named<QComboBox>(parent, name);
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}

// The position in this list is the unit: btnCalcVolumeClick casts the chosen index to
// calculators::VolumeUnit, so the order here and in that enum must change together. Both unit
// boxes use the same list, which lets equal indexes mean equal units.
const QStringList kVolumeUnits = {QStringLiteral("US Gallon"), QStringLiteral("Imperial UK Gallon"),
                                  QStringLiteral("Litre")};

} // namespace

// The order of the addTab calls is the order of the tabs. Each sheet function finishes before
// addTab receives its widget, so code in those functions must reach its widgets through the sheet
// and not through the page.
CalculatorPage::CalculatorPage(AppContext& app, PageShell& /*shell*/, QWidget* parent)
    : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("tab19"));
    auto* page = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(namedButton(this, "btnHome21", "Main"));
    page->addLayout(top);
    auto* tabs = named<QTabWidget>(this, "calcpage");
    tabs->addTab(fuelSheet(), QStringLiteral("Fuel Consumption Calculator"));
    tabs->addTab(speedSheet(), QStringLiteral("Speed Converter"));
    tabs->addTab(volumeSheet(), QStringLiteral("Volume Converter"));
    tabs->addTab(consumptionSheet(), QStringLiteral("Consumption Converter"));
    tabs->addTab(tripCostSheet(), QStringLiteral("Trip Cost Calculator"));
    tabs->addTab(estimateSheet(), QStringLiteral("Date and Odometer Estimation"));
    tabs->addTab(new RouteSheet(app_), QStringLiteral("Route Calculator"));
    tabs->addTab(new AlcoholSheet(app_), QStringLiteral("Alcoholmeter"));
    tabs->addTab(distanceSheet(), QStringLiteral("Distance Calculator"));
    page->addWidget(tabs, 1);
}

// Searches all descendants of the page, the route and alcohol sheets included, and returns the
// first match. The names must therefore be unique among the edits of the whole page, and a name
// changed in a sheet function must be changed in the handlers too, which use the pointer without
// testing it.
QLineEdit* CalculatorPage::edit(const char* name) const {
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

// The same search for combo boxes only; the list measures2 is of another type and is looked up in
// its handler.
QComboBox* CalculatorPage::combo(const char* name) const {
    return findChild<QComboBox*>(QString::fromLatin1(name));
}

// For the handlers that run at each keystroke. Unlike calcform::run it empties no results after a
// failure and does not turn an EMathError into the plain "no result" message.
void CalculatorPage::run(const char* handler, const std::function<void()>& body) {
    guarded(app_.report, handler, body);
}

// ---- the sheets -------------------------------------------------------------

QWidget* CalculatorPage::fuelSheet() {
    QWidget* s = sheet("calc1");
    QGridLayout* g = sheetGrid(s);
    QLineEdit* begin = calcform::edit(g, 0, "begodo1", "Starting Odometer");
    QLineEdit* end = calcform::edit(g, 1, "endodo1", "Ending Odometer");
    calcform::edit(g, 2, "filled1", "Fuel quantity used");
    calcform::edit(g, 3, "price1", "Fuel unit price");
    auto* calc = namedButton(s, "btnCalcFuel", "Calculate");
    g->addWidget(calc, 4, 1);
    calcform::edit(g, 0, "distance1", "Distance Travelled", true, 2);
    calcform::edit(g, 1, "mpg1", "Distance per quantity", true, 2);
    calcform::edit(g, 2, "litreperkm1", "Quantity per 100 distance", true, 2);
    calcform::edit(g, 3, "total1", "Total Cost", true, 2);
    calcform::edit(g, 4, "cost1", "Cost per Distance Unit", true, 2);
    // textChanged also fires when code sets the text, so the distance follows the odometers
    // however they are filled. The handler writes only to distance1, which has no handler of its
    // own, so no loop arises.
    connect(begin, &QLineEdit::textChanged, this, &CalculatorPage::begodo1Change);
    connect(end, &QLineEdit::textChanged, this, &CalculatorPage::endodo1Change);
    connect(calc, &QPushButton::clicked, this, &CalculatorPage::btnCalcFuelClick);
    return s;
}

QWidget* CalculatorPage::speedSheet() {
    QWidget* s = sheet("calc2");
    QGridLayout* g = sheetGrid(s);
    QLineEdit* kmh = calcform::edit(g, 0, "orikm1", "km/h");
    calcform::edit(g, 0, "resmph1", "MPH", true, 2);
    QLineEdit* mph = calcform::edit(g, 1, "orimph1", "MPH");
    calcform::edit(g, 1, "reskm1", "km/h", true, 2);
    connect(kmh, &QLineEdit::textChanged, this, &CalculatorPage::orikm1Change);
    connect(mph, &QLineEdit::textChanged, this, &CalculatorPage::orimph1Change);
    return s;
}

QWidget* CalculatorPage::volumeSheet() {
    QWidget* s = sheet("calc3");
    QGridLayout* g = sheetGrid(s);
    calcform::edit(g, 0, "from5", "Volume");
    g->addWidget(new QLabel(QStringLiteral("From"), s), 1, 0);
    g->addWidget(pickOnly(s, "mesfrom5", kVolumeUnits), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("To"), s), 2, 0);
    g->addWidget(pickOnly(s, "mesto5", kVolumeUnits), 2, 1);
    auto* calc = namedButton(s, "btnCalcVolume", "Calculate");
    g->addWidget(calc, 3, 1);
    calcform::edit(g, 4, "to5", "Result", true);
    connect(calc, &QPushButton::clicked, this, &CalculatorPage::btnCalcVolumeClick);
    return s;
}

QWidget* CalculatorPage::consumptionSheet() {
    QWidget* s = sheet("calc4");
    QGridLayout* g = sheetGrid(s);
    calcform::edit(g, 0, "input2", "Consumption");
    auto* units = named<QListWidget>(s, "measures2");
    // The row number is cast to calculators::ConsumptionUnit in btnCalcConsumptionClick, so the
    // order of these items must match that enum.
    units->addItems({QStringLiteral("Kilometre Per Litre (KPL)"), QStringLiteral("Litre/100km"),
                     QStringLiteral("Miles Per Gallon UK (MPG)"),
                     QStringLiteral("Miles Per Gallon US (MPG)"),
                     QStringLiteral("Miles Per Liter (MPL)")});
    // Makes room for the five rows and 8 pixels more. The row height can be asked only once the
    // items are in, since an empty list has no row 0 to measure.
    units->setMaximumHeight(units->sizeHintForRow(0) * 5 + 8);
    g->addWidget(units, 1, 1);
    auto* calc = namedButton(s, "btnCalcConsumption", "Calculate");
    g->addWidget(calc, 2, 1);
    calcform::edit(g, 0, "kpledt2", "km/l", true, 2);
    calcform::edit(g, 1, "l100edt2", "l/100km", true, 2);
    calcform::edit(g, 2, "mpgukedt2", "MPG UK", true, 2);
    calcform::edit(g, 3, "mpgusedt2", "MPG US", true, 2);
    calcform::edit(g, 4, "mpledt2", "Miles per litre", true, 2);
    connect(calc, &QPushButton::clicked, this, &CalculatorPage::btnCalcConsumptionClick);
    return s;
}

QWidget* CalculatorPage::tripCostSheet() {
    QWidget* s = sheet("calc5");
    QGridLayout* g = sheetGrid(s);
    calcform::edit(g, 0, "average3", "Average consumption");
    calcform::edit(g, 1, "distance3", "Distance");
    calcform::edit(g, 2, "unitprice3", "Unit price");
    // Not made by pickOnly: Qt selects the first item as the items are added, so the sheet opens
    // with a method chosen. The index is cast to calculators::TripMethod, which ties the order of
    // the items to that enum.
    auto* method = named<QComboBox>(s, "calcmethod3");
    method->addItems({QStringLiteral("1 quantity/100 distance - litre/100 km, kWh/100 km, etc."),
                      QStringLiteral("1 distance/1 quantity - MPG, MPkWh"),
                      QStringLiteral("1 quantity/1 distance - litre/km, kWh/km, etc.")});
    g->addWidget(new QLabel(QStringLiteral("Calculation method"), s), 3, 0);
    g->addWidget(method, 3, 1);
    auto* calc = namedButton(s, "btnCalcTripcost", "Calculate");
    g->addWidget(calc, 4, 1);
    calcform::edit(g, 5, "requiredfuel3", "Required fuel", true);
    calcform::edit(g, 6, "fuelcost3", "Fuel cost", true);
    connect(calc, &QPushButton::clicked, this, &CalculatorPage::btnCalcTripcostClick);
    return s;
}

QWidget* CalculatorPage::estimateSheet() {
    QWidget* s = sheet("calc6");
    QGridLayout* g = sheetGrid(s);
    calcform::edit(g, 0, "averageedt4", "Average distance per day");
    calcform::edit(g, 1, "lastfilledt4", "Last fill-up date");
    calcform::edit(g, 2, "lastodo4", "Actual odometer");
    calcform::edit(g, 3, "date14", "On");
    auto* odometer = namedButton(s, "btnCalcOdometer", "odometer will be");
    g->addWidget(odometer, 4, 0);
    // The button beside this edit serves as its caption, so the edit is made without
    // calcform::edit, and the same goes for date24. Both are result fields and are therefore
    // disabled by hand below.
    g->addWidget(named<QLineEdit>(s, "odo14"), 4, 1);
    calcform::edit(g, 5, "odo24", "Odometer");
    auto* date = namedButton(s, "btnCalcDate", "will be reached on");
    g->addWidget(date, 6, 0);
    g->addWidget(named<QLineEdit>(s, "date24"), 6, 1);
    // Looked up through the sheet, because it does not belong to the page yet and edit() would
    // return null here.
    for (const char* result : {"odo14", "date24"})
        s->findChild<QLineEdit*>(QString::fromLatin1(result))->setEnabled(false);
    connect(odometer, &QPushButton::clicked, this, &CalculatorPage::btnCalcOdometerClick);
    connect(date, &QPushButton::clicked, this, &CalculatorPage::btnCalcDateClick);
    return s;
}

QWidget* CalculatorPage::distanceSheet() {
    QWidget* s = sheet("calc9");
    QGridLayout* g = sheetGrid(s);
    QLineEdit* mpg = calcform::edit(g, 0, "mpg2", "Distance per quantity");
    QLineEdit* per100 = calcform::edit(g, 1, "litreperkm2", "Quantity per 100 distance");
    calcform::edit(g, 2, "filled2", "Fuel in the tank");
    auto* calc = namedButton(s, "btnCalcFuel1", "Calculate");
    g->addWidget(calc, 3, 1);
    calcform::edit(g, 4, "distance2", "Distance", true);
    // textEdited fires only for the user's own typing, not for clear(). With textChanged the two
    // edits would empty each other: typing 3 in mpg2 while litreperkm2 holds 8 would clear the 8,
    // and that change would in turn clear the 3.
    connect(mpg, &QLineEdit::textEdited, this, &CalculatorPage::mpg2Change);
    connect(per100, &QLineEdit::textEdited, this, &CalculatorPage::litreperkm2Change);
    connect(calc, &QPushButton::clicked, this, &CalculatorPage::btnCalcFuel1Click);
    return s;
}

// ---- fuel consumption -------------------------------------------------------

// While typing: the distance of two odometers that read as numbers; no
// distance while either does not (yet).
void CalculatorPage::begodo1Change() {
    // Uses the fixed pattern 0.00, not the user's decimal pattern: 1000 and 1450.5 show 450.50. A
    // negative distance is shown as well, since the ending odometer passes through small values
    // while it is typed: with 100 as the start, the first digit of 500 gives -95.00. Only
    // btnCalcFuelClick refuses it.
    run("begodo1Change", [this] {
        double begin = 0, end = 0;
        if (!given(edit("begodo1")) || !given(edit("endodo1")))
            return;
        if (TryStrToFloat(edit("begodo1")->text(), begin, app_.formats) &&
            TryStrToFloat(edit("endodo1")->text(), end, app_.formats))
            edit("distance1")
                ->setText(FormatFloat(QStringLiteral("0.00"), end - begin, app_.formats));
        else
            edit("distance1")->clear();
    });
}

// The distance depends on both odometers, so either edit leads to the same calculation; a failure
// is reported under the name begodo1Change.
void CalculatorPage::endodo1Change() {
    begodo1Change();
}

// Each step works with the one before as shown (rounded by the pattern).
// The distance and the quantity are divisors: both must lie above 0.
void CalculatorPage::btnCalcFuelClick() {
    calcform::run(
        app_, "btnCalcFuelClick",
        [this] {
            // The distance comes from the odometers when both are given, otherwise from what
            // distance1 already shows. With neither there is nothing to work out, and returning
            // here is no failure, so the results are not cleared.
            const bool odometers = given(edit("begodo1")) && given(edit("endodo1"));
            if (!given(edit("distance1")) && !odometers)
                return;
            if (given(edit("distance1")) && !given(edit("filled1")))
                return;
            QString distanceText = edit("distance1")->text();
            // The difference is turned into text and read back below, so the later steps use the
            // rounded number: with the pattern 0.00, 1000 to 1450.456 counts as 450.46. An
            // odometer that is no number is refused here under its own caption.
            if (odometers)
                distanceText = decimal(app_, calcform::number(edit("endodo1"), app_) -
                                                 calcform::number(edit("begodo1"), app_));
            const QString distanceCaption = fieldCaption(edit("distance1"));
            const double distance = typed::number(distanceCaption, distanceText, app_.formats);
            // Reached only with distance1 empty and both odometers given, as the returns above
            // have dealt with the other cases. The distance is then the only result.
            if (!given(edit("filled1"))) {
                edit("distance1")->setText(distanceText);
                return;
            }
            const double filled = calcform::positive(edit("filled1"), app_);
            // Odometers entered the wrong way round, such as 500 to 100, give -400 and stop here,
            // before any result is written.
            typed::above(distanceCaption, distance, 0, app_.formats);
            const std::optional<double> price = typed::amount(fieldCaption(edit("price1")),
                                                              edit("price1")->text(), app_.formats);
            const calculators::FuelUse use = calculators::fuelUse(distance, filled);
            edit("distance1")->setText(distanceText);
            edit("mpg1")->setText(decimal(app_, use.distancePerQuantity));
            edit("litreperkm1")->setText(decimal(app_, use.quantityPer100));
            if (!price)
                return;
            // The total is written in full, not rounded by the pattern, and the cost per distance
            // is worked out from that text. 36 units at 1.5 make 54, which is then divided by the
            // distance.
            const QString total = FloatToStr(*price * filled, app_.formats);
            edit("total1")->setText(total);
            edit("cost1")->setText(
                decimal(app_, calculators::divide(StrToFloat(total, app_.formats), distance)));
        },
        [this] {
            // distance1 is left out, because it also serves as an input and is kept up to date by
            // the odometer handlers.
            calcform::clear({edit("mpg1"), edit("litreperkm1"), edit("total1"), edit("cost1")});
        });
}

// ---- speed, volume, consumption ------------------------------------------

// While typing: a text that is no number (yet) shows no result.
void CalculatorPage::orikm1Change() {
    run("orikm1Change", [this] {
        double kmh = 0;
        if (!given(edit("orikm1")))
            return;
        // TryStrToFloat reports a half-typed number, such as a lone minus sign, by returning
        // false. calcform::number would refuse it with a message at each keystroke.
        if (TryStrToFloat(edit("orikm1")->text(), kmh, app_.formats))
            edit("resmph1")->setText(decimal(app_, calculators::kmhToMph(kmh)));
        else
            edit("resmph1")->clear();
    });
}

// The opposite direction, with its own pair of edits. The result edits have no handlers connected,
// so the two conversions do not set each other off.
void CalculatorPage::orimph1Change() {
    run("orimph1Change", [this] {
        double mph = 0;
        if (!given(edit("orimph1")))
            return;
        if (TryStrToFloat(edit("orimph1")->text(), mph, app_.formats))
            edit("reskm1")->setText(decimal(app_, calculators::mphToKmh(mph)));
        else
            edit("reskm1")->clear();
    });
}

void CalculatorPage::btnCalcVolumeClick() {
    calcform::run(
        app_, "btnCalcVolumeClick",
        [this] {
            const int from = combo("mesfrom5")->currentIndex();
            const int to = combo("mesto5")->currentIndex();
            if (!given(edit("from5")) || from < 0 || to < 0)
                return;
            const double volume = calcform::number(edit("from5"), app_);
            // With equal units the typed text is copied as it stands, so 5 stays 5 even where the
            // pattern would write 5.00. The number has been read just before, so a text that is no
            // number is refused in this case too.
            if (from == to) {
                edit("to5")->setText(edit("from5")->text());
                return;
            }
            edit("to5")->setText(decimal(
                app_, calculators::convertVolume(volume, static_cast<calculators::VolumeUnit>(from),
                                                 static_cast<calculators::VolumeUnit>(to))));
        },
        [this] { calcform::clear({edit("to5")}); });
}

// The consumption divides: it must lie above 0 (the text "0" changes nothing).
void CalculatorPage::btnCalcConsumptionClick() {
    // The order must match that of values below, since the two arrays are paired by index. The
    // lambdas refer to this local array, which works because calcform::run calls them before it
    // returns.
    QLineEdit* const results[] = {edit("kpledt2"), edit("l100edt2"), edit("mpgukedt2"),
                                  edit("mpgusedt2"), edit("mpledt2")};
    calcform::run(
        app_, "btnCalcConsumptionClick",
        [&] {
            const int unit = findChild<QListWidget*>(QStringLiteral("measures2"))->currentRow();
            const QString input = edit("input2")->text();
            // Only the exact text "0" is passed over quietly. A zero written as 0.0 goes on to
            // calcform::positive, is refused with a message and empties the results.
            if (input.isEmpty() || input == QLatin1String("0") || unit < 0)
                return;
            const calculators::Consumptions c =
                calculators::convertConsumption(calcform::positive(edit("input2"), app_),
                                                static_cast<calculators::ConsumptionUnit>(unit));
            const double values[] = {c.kpl, c.litrePer100Km, c.mpgUk, c.mpgUs, c.mpl};
            // A value that decimal refuses ends the loop part-way; the clearing function then
            // empties the edits already filled, so no partial set of results remains.
            for (std::size_t i = 0; i < std::size(results); ++i)
                results[i]->setText(decimal(app_, values[i]));
        },
        [&] {
            for (QLineEdit* e : results)
                e->clear();
        });
}

// ---- trip cost, estimates, distance -----------------------------------------

// The cost is worked out from the required quantity as shown. With distance
// per quantity the average divides: it must lie above 0.
void CalculatorPage::btnCalcTripcostClick() {
    calcform::run(
        app_, "btnCalcTripcostClick",
        [this] {
            if (!given(edit("average3")) || !given(edit("distance3")))
                return;
            // An index of -1, meaning no selection, is raised to 0 and so counts as the first
            // method.
            const auto method = static_cast<calculators::TripMethod>(
                std::max(0, combo("calcmethod3")->currentIndex()));
            const double average = method == calculators::TripMethod::DistancePerQuantity
                                       ? calcform::positive(edit("average3"), app_)
                                       : calcform::number(edit("average3"), app_);
            const double distance = calcform::number(edit("distance3"), app_);
            const std::optional<double> price = typed::amount(
                fieldCaption(edit("unitprice3")), edit("unitprice3")->text(), app_.formats);
            // The quantity is rounded to text first and the cost uses that text: with the pattern
            // 0.00, 7.456 becomes 7.46 and at a price of 2 costs 14.92, where the unrounded
            // quantity would give 14.91. Both texts are ready before either edit is written.
            const QString required =
                decimal(app_, calculators::requiredFuel(average, distance, method));
            const QString cost =
                price ? decimal(app_, *price * StrToFloat(required, app_.formats)) : QString();
            edit("requiredfuel3")->setText(required);
            if (price)
                edit("fuelcost3")->setText(cost);
        },
        [this] {
            calcform::clear({edit("requiredfuel3"), edit("fuelcost3")});
        });
}

void CalculatorPage::btnCalcOdometerClick() {
    calcform::run(
        app_, "btnCalcOdometerClick",
        [this] {
            // There is no test for empty edits here: the first one that is empty or unreadable is
            // refused by name, in the order in which they are read. The average is not a divisor
            // in this direction, so 0 is accepted.
            const double average = calcform::number(edit("averageedt4"), app_);
            const QDate lastFill = calcform::date(edit("lastfilledt4"), app_);
            const double odometer = calcform::number(edit("lastodo4"), app_);
            const QDate asked = calcform::date(edit("date14"), app_);
            edit("odo14")->setText(
                decimal(app_, calculators::estimateOdometer(average, lastFill, odometer, asked)));
        },
        [this] { calcform::clear({edit("odo14")}); });
}

// The average per day divides: it must lie above 0. The odometer to reach
// must lie within the distance covered in the days a date can be given for.
void CalculatorPage::btnCalcDateClick() {
    calcform::run(
        app_, "btnCalcDateClick",
        [this] {
            if (!given(edit("odo24")))
                return;
            const double average = calcform::positive(edit("averageedt4"), app_);
            const QDate lastFill = calcform::date(edit("lastfilledt4"), app_);
            const double odometer = calcform::number(edit("lastodo4"), app_);
            // The range reaches equally far below and above the present odometer. At 40 a day,
            // each day counted in kEstimateDays adds 40 on either side. The average has to be
            // above 0 for this too, as a negative one would put the lower bound above the upper.
            const double reach = calculators::kEstimateDays * average;
            const double target = typed::within(fieldCaption(edit("odo24")),
                                                calcform::number(edit("odo24"), app_),
                                                odometer - reach, odometer + reach, app_.formats);
            edit("date24")->setText(DateToStr(
                calculators::estimateDate(average, lastFill, odometer, target), app_.formats));
        },
        [this] { calcform::clear({edit("date24")}); });
}

// The two consumption figures are alternatives, so typing one discards the other.
void CalculatorPage::mpg2Change() {
    edit("litreperkm2")->clear();
}

// Needed for the new figure to count at all: btnCalcFuel1Click looks at mpg2 first and would go on
// using it if it kept its text.
void CalculatorPage::litreperkm2Change() {
    edit("mpg2")->clear();
}

// The quantity per 100 distance divides: it must lie above 0.
void CalculatorPage::btnCalcFuel1Click() {
    calcform::run(
        app_, "btnCalcFuel1Click",
        [this] {
            if (!given(edit("filled2")))
                return;
            const double filled = calcform::number(edit("filled2"), app_);
            // When both consumption edits are empty the second branch is taken, and
            // calcform::positive refuses litreperkm2 by its caption. The distance per quantity is
            // read without a lower limit, as only the other figure divides.
            const double distance =
                given(edit("mpg2")) ? calculators::distanceByDistancePerQuantity(
                                          filled, calcform::number(edit("mpg2"), app_))
                                    : calculators::distanceByQuantityPer100(
                                          filled, calcform::positive(edit("litreperkm2"), app_));
            edit("distance2")->setText(decimal(app_, distance));
        },
        [this] { calcform::clear({edit("distance2")}); });
}
