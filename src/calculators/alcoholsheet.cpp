/*
 * Lets the user list drinks, computes the blood alcohol they lead to and shows a report that can
 * be saved as text. The table is the store: each added drink becomes a row that carries its exact
 * alcohol, and the calculation sorts the rows, reads them back and hands them to
 * bloodalcohol::calculate. The result goes into the notes box, and for the cumulative method also
 * into the table's last column; saving writes out what the notes box holds. The button slots wrap
 * this work so that its exceptions end in the shared error handling.
 */
#include "calculators/alcoholsheet.h"

#include "base/dialogs.h"
#include "base/guarded.h"
#include "calculators/calcform.h"
#include "core/bloodalcohol.h"
#include "core/dateformat.h"
#include "core/exceptions.h"
#include "core/safefile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Must follow the order of the header labels set in the constructor, whose column count matches
// these seven.
enum Column { Quantity, Percent, Volume, Ounces, Millilitres, Elapsed, Bac };

} // namespace

AlcoholSheet::AlcoholSheet(AppContext& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("TabSheet62"));
    auto* row = new QHBoxLayout(this);
    // The inputs are built and their buttons connected before the table and the notes exist; the
    // slots use both, but run on a click at the earliest.
    row->addWidget(buildInputs());
    auto* right = new QVBoxLayout;
    drinklist = named<QTableWidget>(this, "drinklist");
    drinklist->setColumnCount(7);
    drinklist->setHorizontalHeaderLabels({QStringLiteral("Quantity"), QStringLiteral("Alcohol %"),
                                          QStringLiteral("Volume"), QStringLiteral("Alcohol (oz)"),
                                          QStringLiteral("Alcohol (ml)"),
                                          QStringLiteral("Elapsed Time"), QStringLiteral("BAC %")});
    drinklist->verticalHeader()->hide();
    // The calculation reads cells back, the elapsed hours even from their text, so the user must
    // not type into them.
    drinklist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    right->addWidget(drinklist, 1);
    notes = named<QPlainTextEdit>(this, "notes");
    notes->setReadOnly(true);
    right->addWidget(notes, 2);
    row->addLayout(right, 1);
}

// Sets the input members as it goes and returns the column that holds them.
QWidget* AlcoholSheet::buildInputs() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    auto* drink = new QGroupBox(QStringLiteral("Drink"), column);
    auto* g = new QGridLayout(drink);
    alcoholquantity = calcform::edit(g, 0, "alcoholquantity", "Quantity of drink(s) (pcs)");
    alcoholpercent = calcform::edit(g, 1, "alcoholpercent", "Alcohol % of consumed drink (%)");
    alcoholvolume = calcform::edit(g, 2, "alcoholvolume", "Volume of drink (ml, dl, L, oz)");
    qunit = named<QComboBox>(drink, "qunit");
    // addDrink casts the chosen index to bloodalcohol::VolumeUnit, so the entries must stay in the
    // order of that enum.
    qunit->addItems(
        {QStringLiteral("ml"), QStringLiteral("dl"), QStringLiteral("L"), QStringLiteral("fl oz")});
    g->addWidget(qunit, 2, 2);
    hours = named<QComboBox>(drink, "hours");
    // Written in the program's number format, since calculate() reads the row's copy of this text
    // back with the same formats.
    for (int h = 0; h <= 24; ++h)
        hours->addItem(FloatToStr(h, app_.formats));
    g->addWidget(new QLabel(QStringLiteral("Time elapsed since you drunk this (hours)"), drink), 3,
                 0);
    g->addWidget(hours, 3, 1);
    auto* add = namedButton(drink, "btnAlcoholAddDrink", "Add drink to the list");
    auto* clear = namedButton(drink, "btnAlcoholClearDrink", "Clear drink list");
    g->addWidget(add, 4, 1);
    g->addWidget(clear, 4, 2);
    layout->addWidget(drink);

    auto* person = new QGroupBox(QStringLiteral("Person"), column);
    auto* p = new QGridLayout(person);
    // The object name "male" belongs to this group box; the member male is the radio button named
    // "rbmale".
    auto* sex = named(new QGroupBox(QStringLiteral("Sex"), person), "male");
    auto* sexRow = new QHBoxLayout(sex);
    male = named<QRadioButton>(sex, "rbmale");
    male->setText(QStringLiteral("male"));
    // One of the pair has to be on from the start. calculate() asks only whether female is
    // checked.
    male->setChecked(true);
    female = named<QRadioButton>(sex, "rbfemale");
    female->setText(QStringLiteral("female"));
    sexRow->addWidget(male);
    sexRow->addWidget(female);
    p->addWidget(sex, 0, 0, 1, 3);
    alcoholweight = calcform::edit(p, 1, "alcoholweight", "Body Weight (kg, pound)");
    wunit = named<QComboBox>(person, "wunit");
    // calculate() takes index 0 for kilograms and converts; the other entry is used as it stands.
    wunit->addItems({QStringLiteral("kg"), QStringLiteral("pound")});
    p->addWidget(wunit, 1, 2);
    legallimit = calcform::edit(p, 2, "legallimit", "Legal limit %");
    // With a limit filled in, the missing-data check passes unless the user empties the field.
    legallimit->setText(QStringLiteral("0"));
    auto* rates = named(new QGroupBox(QStringLiteral("Metabolism"), person), "rbmetabolism");
    auto* rateRow = new QHBoxLayout(rates);
    const char* const names[] = {"Slow", "Normal", "Fast"};
    // The index carries the meaning: calculate() reads 0 as slow and 2 as fast, and takes anything
    // else as normal.
    for (int i = 0; i < 3; ++i) {
        metabolism[i] = new QRadioButton(QString::fromLatin1(names[i]), rates);
        metabolism[i]->setObjectName(QStringLiteral("rbmetabolism%1").arg(i));
        rateRow->addWidget(metabolism[i]);
    }
    metabolism[1]->setChecked(true);
    p->addWidget(rates, 3, 0, 1, 3);
    cbcumulative = named<QCheckBox>(person, "cbcumulative");
    cbcumulative->setText(
        QStringLiteral("cumulative calculation method (recommended for more entries)"));
    p->addWidget(cbcumulative, 4, 0, 1, 3);
    layout->addWidget(person);

    auto* buttons = new QHBoxLayout;
    auto* calc = namedButton(column, "btnAlcoholCalculate", "Calculate");
    auto* save = namedButton(column, "btnAlcoholSave", "Save");
    buttons->addWidget(calc);
    buttons->addWidget(save);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();

    connect(add, &QPushButton::clicked, this, &AlcoholSheet::btnAlcoholAddDrinkClick);
    connect(clear, &QPushButton::clicked, this, &AlcoholSheet::btnAlcoholClearDrinkClick);
    connect(calc, &QPushButton::clicked, this, &AlcoholSheet::btnAlcoholCalculateClick);
    connect(save, &QPushButton::clicked, this, &AlcoholSheet::btnAlcoholSaveClick);
    return column;
}

// Stops at the first empty field, so several empty ones give a single message. A field with just
// spaces is not empty here and goes on to the number reader.
bool AlcoholSheet::missing(std::initializer_list<const QLineEdit*> edits) {
    for (const QLineEdit* e : edits) {
        if (e->text().isEmpty()) {
            app_.dialogs().showMessage(app_.texts, "msg_1", "msg_37", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
            return true;
        }
    }
    return false;
}

void AlcoholSheet::btnAlcoholAddDrinkClick() {
    guarded(app_.report, "btnAlcoholAddDrinkClick", [this] { addDrink(); });
}

void AlcoholSheet::btnAlcoholClearDrinkClick() {
    // Dropping the rows deletes their items, and with them the alcohol stored there.
    guarded(app_.report, "btnAlcoholClearDrinkClick", [this] { drinklist->setRowCount(0); });
}

void AlcoholSheet::btnAlcoholCalculateClick() {
    calcform::run(
        app_, "btnAlcoholCalculateClick", [this] { calculate(); }, [this] { notes->clear(); });
}

void AlcoholSheet::btnAlcoholSaveClick() {
    guarded(app_.report, "btnAlcoholSaveClick", [this] { save(); });
}

// The newest drink goes on top. Its alcohol is kept unrounded with the row:
// the shown "0.558" would change the result.
void AlcoholSheet::addDrink() {
    // The report no longer fits the list once a drink is added; it goes even when a missing field
    // stops the adding.
    notes->clear();
    if (missing({alcoholvolume, alcoholquantity, alcoholpercent}))
        return;
    // Computed before the row is inserted, so an exception while reading a field leaves no
    // half-filled row.
    const double alcohol = bloodalcohol::drinkAlcohol(
        calcform::number(alcoholquantity, app_), calcform::number(alcoholpercent, app_),
        calcform::number(alcoholvolume, app_),
        static_cast<bloodalcohol::VolumeUnit>(qunit->currentIndex()));
    drinklist->insertRow(0);
    // Fills the new row 0. Every column gets an item, the empty BAC one too, because calculate()
    // calls setText on that item without a test.
    const auto set = [this](int column, const QString& text) {
        drinklist->setItem(0, column, new QTableWidgetItem(text));
    };
    set(Quantity, alcoholquantity->text());
    set(Percent, alcoholpercent->text());
    set(Volume, alcoholvolume->text() + QLatin1Char(' ') + qunit->currentText());
    set(Ounces, FormatFloat(QStringLiteral("0.000"), alcohol, app_.formats));
    drinklist->item(0, Ounces)->setData(Qt::UserRole, alcohol);
    set(Millilitres,
        FormatFloat(QStringLiteral("0.000"), alcohol * bloodalcohol::kMlPerFlOzRow, app_.formats));
    set(Elapsed, hours->currentText());
    set(Bac, {});
}

// The weight divides: it must lie above 0.
void AlcoholSheet::calculate() {
    if (missing({alcoholweight, legallimit}))
        return;
    double weight = calcform::positive(alcoholweight, app_);
    // From here on the weight is in pounds, whichever unit was typed; the report converts it back
    // for its kilogram line.
    if (wunit->currentIndex() == 0)
        weight = bloodalcohol::poundsOfKg(weight);
    const double limit = calcform::number(legallimit, app_);
    if (drinklist->rowCount() == 0) {
        app_.dialogs().showMessage(app_.texts, "msg_1", "msg_198", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return;
    }
    auto rate = bloodalcohol::Metabolism::Normal;
    if (metabolism[0]->isChecked())
        rate = bloodalcohol::Metabolism::Slow;
    else if (metabolism[2]->isChecked())
        rate = bloodalcohol::Metabolism::Fast;
    const bool cumulative = cbcumulative->isChecked();

    // The rows in the order the computation takes them: the longest ago first.
    sortDrinks();
    // drinks[i] is the drink in row order[i], and r.rowBac[i] below follows the same index. The
    // rows must not move between here and the report loop.
    std::vector<bloodalcohol::Drink> drinks;
    std::vector<int> order;
    for (int row = 0; row < drinklist->rowCount(); ++row) {
        // The alcohol comes from the stored number, the hours from the cell's text.
        drinks.push_back({drinklist->item(row, Ounces)->data(Qt::UserRole).toDouble(),
                          StrToFloat(drinklist->item(row, Elapsed)->text(), app_.formats)});
        order.push_back(row);
    }
    const bloodalcohol::Result r =
        bloodalcohol::calculate(drinks, {weight, female->isChecked(), rate, limit}, cumulative);

    const auto& t = app_.texts;
    const auto text = [&](const char* id) { return t.text(id); };
    const auto num = [&](double v) { return FloatToStr(v, app_.formats); };
    const auto three = [&](double v) {
        return FormatFloat(QStringLiteral("0.000"), v, app_.formats);
    };
    // A negative content is shown as zero. Otherwise the per mille figure is ten times the
    // percentage: 0.05 gives "0.050% (0.500‰)" with a decimal point.
    const auto content = [&](double v) {
        return v < 0 ? QStringLiteral("0% (0\u2030)")
                     : three(v) + QStringLiteral("% (") + three(v * 10) + QStringLiteral("\u2030)");
    };
    QStringList lines;
    lines << text("msg_199");
    // The two methods have their own wording, so several lines of the report choose between a pair
    // of messages.
    lines << (cumulative ? text("msg_213") : text("msg_200"));
    lines << (cumulative ? text("msg_214") : text("msg_201"));
    lines << DateTimeToStr(app_.clock().now(), app_.formats) << QString() << text("msg_202");
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int row = order[i];
        lines << drinklist->item(row, Quantity)->text() + QStringLiteral("pc(s) - ") +
                     drinklist->item(row, Percent)->text() + QStringLiteral("% - ") +
                     drinklist->item(row, Volume)->text();
        // The other method gives no figure for a single drink; emptying the cell removes what an
        // earlier cumulative calculation left there.
        drinklist->item(row, Bac)->setText(cumulative ? three(r.rowBac[i]) : QString());
    }
    // The report has a conversion factor of its own, apart from kMlPerFlOzRow, which fills the
    // table's column.
    const double ml = r.alcohol * bloodalcohol::kMlPerFlOzReport;
    lines << QString() << text("msg_203");
    lines << text("msg_204") + three(r.alcohol) + QStringLiteral(" fl oz");
    lines << text("msg_204") + three(ml) + QStringLiteral(" ml");
    // Millilitres times density are grams, and these times kOzPerGram are ounces of weight, unlike
    // the fluid ounces two lines up in the report.
    lines << text("msg_204") +
                 three(ml * bloodalcohol::kEthanolDensity * bloodalcohol::kOzPerGram) +
                 QStringLiteral(" oz");
    lines << text("msg_204") + three(ml * bloodalcohol::kEthanolDensity) + QStringLiteral(" g");
    lines << text("msg_205") + three(weight) + QStringLiteral(" pounds");
    lines << text("msg_205") + three(weight * bloodalcohol::kKgPerLb) + QStringLiteral(" kg");
    lines << text("msg_206") + num(r.beta);
    if (!cumulative)
        lines << text("msg_207") + num(r.elapsed) + QStringLiteral(" hour(s)");
    lines << text("msg_208") + num(limit) + QStringLiteral(" %");
    lines << QString() << (cumulative ? text("msg_218") : text("msg_209")) + content(r.bac);
    lines << text("msg_215") + num(r.elapsed) + text("msg_216") + content(r.now);
    const double breath = bloodalcohol::kBreathFactor;
    lines << QString()
          << (cumulative ? text("msg_219") : text("msg_210")) + content(r.bac * breath);
    lines << text("msg_215") + num(r.elapsed) + text("msg_217") + content(r.now * breath);
    lines << QString() << text("msg_211") + bloodalcohol::duration(r.hoursSober);
    // Shows zero when the limit was already met before the count starts and not later than
    // soberness: hoursLegal -1.5 with hoursSober 4 gives "00:00:00". Other cases go by
    // legalShown().
    lines << text("msg_212") + QStringLiteral(" (BAC <= ") + num(limit) + QStringLiteral("): ") +
                 (r.hoursLegal < 0 && r.hoursLegal <= r.hoursSober
                      ? QStringLiteral("00:00:00")
                      : bloodalcohol::duration(r.legalShown()));
    // The hours until sober and legal are added to the time of drinking, not to the present. The
    // elapsed time is cut to whole hours first: 2.5 goes back 2 hours, 7200 seconds.
    const QDateTime drunk =
        app_.clock().now().addSecs(-static_cast<qint64>(std::trunc(r.elapsed)) * 3600);
    const auto at = [&](double h) {
        // Goes through milliseconds to keep fractions of an hour: 1.25 hours become 4500000.
        return DateTimeToStr(drunk.addMSecs(static_cast<qint64>(std::llround(h * 3600000.0))),
                             app_.formats);
    };
    lines << QString() << text("msg_220") + at(r.hoursSober);
    lines << text("msg_221") + at(r.legalShown());
    notes->setPlainText(lines.join(QLatin1Char('\n')));
}

// Orders two rows by elapsed time for sortDrinks(). The result stays 0, which counts as equal,
// unless the comparison runs to its end.
int AlcoholSheet::drinklistCompareCells(int firstRow, int secondRow) {
    int result = 0;
    guarded(app_.report, "drinklistCompareCells", [&] {
        const auto text = [this](int row) {
            // A cell without an item compares as an empty text.
            const QTableWidgetItem* item = drinklist->item(row, Elapsed);
            return item ? item->text() : QString();
        };
        // The minus sign turns the ascending order of numbers into the longest ago first.
        result = -bloodalcohol::CompareNumberCells(text(firstRow), text(secondRow), app_.formats);
    });
    return result;
}

// Sorts row numbers first and moves the items afterwards, because the comparison reads the cells
// and needs them in place until the order is settled.
void AlcoholSheet::sortDrinks() {
    std::vector<int> order(static_cast<std::size_t>(drinklist->rowCount()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Stable, so drinks with the same elapsed time keep their order in the list.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return drinklistCompareCells(a, b) < 0; });
    std::vector<std::vector<QTableWidgetItem*>> rows;
    for (const int row : order) {
        std::vector<QTableWidgetItem*> items;
        // takeItem hands the item over without deleting it. All rows are emptied before the first
        // is filled again, since setItem deletes an item it finds in the cell.
        for (int column = 0; column < drinklist->columnCount(); ++column)
            items.push_back(drinklist->takeItem(row, column));
        rows.push_back(std::move(items));
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // The table owns the items again from here. They are the same objects, so the stored
        // alcohol moves with its row.
        for (std::size_t column = 0; column < rows[row].size(); ++column)
            drinklist->setItem(static_cast<int>(row), static_cast<int>(column), rows[row][column]);
    }
}

void AlcoholSheet::save() {
    Dialogs::FileChoice choice;
    choice.filter = QStringLiteral("Text file|*.txt");
    choice.initialDir = app_.programFolder();
    std::optional<QString> name = app_.dialogs().saveFile(choice);
    // A cancelled dialog and an empty name both end the saving without a message.
    if (!name || name->isEmpty())
        return;
    QString path = *name;
    // A chosen name "report" becomes "report.txt".
    if (!path.endsWith(QLatin1String(".txt")))
        path += QStringLiteral(".txt");
    // Asked after the ending is added, because the file about to be written may not be the one
    // named in the dialog.
    if (QFileInfo::exists(path) &&
        app_.dialogs().showMessage(app_.texts, "msg_125", "msg_126", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    // Returns the error as text, empty on success. The newline is added because the report's lines
    // are joined without one at the end.
    const QString failed = writeFileSafely(path, notes->toPlainText().toUtf8() + '\n');
    // The throw ends in the slot's guarded call, and the message of success below is skipped.
    if (!failed.isEmpty())
        throw EInOutError(failed);
    app_.dialogs().showMessage(app_.texts, "msg_125", "msg_124", Dialogs::Kind::Information,
                               Dialogs::Ok);
}
