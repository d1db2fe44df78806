/*
 * Runs two tabs over the stored depreciation rates: a calculator that follows a vehicle's value
 * year by year, and a manager for the models' rates and notes. The manager works on the dataset
 * rates_, filtered to the picked model; its edits collect there until Save applies them or Cancel
 * drops them. The calculator does not use that dataset but queries the database at each
 * calculation. LoadDepreciationModels fills both model boxes, which are empty after construction.
 */
#include "depreciation/depreciationpage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/settingskeys.h"
#include "core/depreciation.h"
#include "core/numberformat.h"
#include "core/typedinput.h"
#include "data/dataset.h"
#include "data/stamps.h"
#include "depreciation/depreciationdatasets.h"
#include "depreciation/depreciationmodels.h"
#include "ui/celledit.h"
#include "ui/chartnumbers.h"
#include "ui/datasetmodel.h"
#include "ui/fieldcaption.h"
#include "ui/fieldfocus.h"
#include "ui/waitcursor.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"
#include "ui/widgets/tabpages.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// The order is shared with dst: caption i labels dst[i], and calculate() fills the fields by the
// same index, so all three must change together. The object names count from 1, so dst[0] is
// "dst1".
const char* const kStatisticCaptions[6] = {
    "Total Depreciation cost",          "Total depreciation percentage",
    "Average annual depreciation cost", "Average annual depreciation percentage",
    "Final vehicle age in years",       "Resale value at end of ownership period"};

QGroupBox* group(const char* caption, QWidget* parent, const char* name = nullptr) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    if (name)
        box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The choices for age and years of ownership end at 20, the number of yearly rates a model has.
QStringList years() {
    QStringList items;
    for (int year = 1; year <= 20; ++year)
        items << QString::number(year);
    return items;
}

} // namespace

DepreciationPage::DepreciationPage(AppContext& app, PageShell& /*shell*/, QWidget* parent)
    : QWidget(parent), app_(app), rates_(app.db.dataset(depreciation::tblDepreciation)) {
    setObjectName(QStringLiteral("tab34"));
    auto* page = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(named(new QPushButton(QStringLiteral("Main"), this), "btnHome34"));
    page->addLayout(top);
    auto* tabs = named(new TabPages(this), "pcDepreciation");
    tabs->addTab(buildCalculator(), QStringLiteral("Depreciation"));
    tabs->addTab(buildManager(), QStringLiteral("Manage Models"));
    page->addWidget(tabs, 1);

    // toggled also fires for the button that goes off; only the one switched on may set up the
    // fields.
    connect(deprnew, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            deprnewChange();
    });
    connect(deprused, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            deprusedChange();
    });
    // activated is emitted for the user's choices only, not when code changes the index. Code that
    // fills the box or selects a model therefore has to call deprmodelmanageChange itself.
    connect(deprmodelmanage, &QComboBox::activated, this, &DepreciationPage::deprmodelmanageChange);
    connect(btnNewDepreciation, &QPushButton::clicked, this,
            &DepreciationPage::btnNewDepreciationClick);
    connect(btnSaveDepreciation, &QPushButton::clicked, this,
            &DepreciationPage::btnSaveDepreciationClick);
    connect(btnCancelDepreciation, &QPushButton::clicked, this,
            &DepreciationPage::btnCancelDepreciationClick);
    connect(DBGrid52, &QTableView::clicked, this, &DepreciationPage::DBGrid52CellClick);
    // textChanged also fires when showNote sets the text, which is why noteEdited checks
    // showingNote_ first.
    connect(dbdeprnote, &QPlainTextEdit::textChanged, this, &DepreciationPage::noteEdited);
    // deprnew was checked in buildCalculator, before its handler was connected, so the fields are
    // brought into that state by hand.
    deprnewChange();
    setManageButtons(true, false, false);
}

QWidget* DepreciationPage::buildCalculator() {
    auto* tab = named(new QWidget, "tsDepreciation");
    auto* row = new QHBoxLayout(tab);

    auto* left = new QVBoxLayout;
    auto* box = group("Vehicle Data", tab, "gbDepreciationData");
    auto* grid = new QGridLayout(box);
    deprnew = named(new QRadioButton(QStringLiteral("New vehicle"), box), "deprnew");
    deprused = named(new QRadioButton(QStringLiteral("Used vehicle"), box), "deprused");
    deprnew->setChecked(true);
    // Prices are typed as whole numbers, without sign or decimals. The pattern also accepts an
    // empty field, which calculate() reports as missing.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), tab);
    deprnewprice = named(new QLineEdit(box), "deprnewprice");
    deprnewprice->setValidator(digits);
    depractualprice = named(new QLineEdit(box), "depractualprice");
    depractualprice->setValidator(digits);
    deprcaryear = named(new QComboBox(box), "deprcaryear");
    // An editable box with a read-only line lets code show a text outside the list, the "0" of a
    // new vehicle, while the user can still only pick from 1 to 20.
    deprcaryear->setEditable(true);
    deprcaryear->lineEdit()->setReadOnly(true);
    deprcaryear->addItems(years());
    deprcarownyear = named(new QComboBox(box), "deprcarownyear");
    deprcarownyear->addItems(years());
    // No period is preselected, so the user has to choose one before calculating.
    deprcarownyear->setCurrentIndex(-1);
    deprmodel = named(new QComboBox(box), "deprmodel");
    auto* calc = named(new QPushButton(QStringLiteral("Calculate"), box), "btnCalcDepreciation");
    connect(calc, &QPushButton::clicked, this, &DepreciationPage::btnCalcDepreciationClick);
    grid->addWidget(deprnew, 0, 0);
    grid->addWidget(deprused, 0, 1);
    const std::pair<const char*, QWidget*> rows[] = {
        {"Purchase price of NEW vehicle", deprnewprice},
        {"Purchase price of vehicle", depractualprice},
        {"Vehicle's age in years", deprcaryear},
        {"Years you plan to own vehicle", deprcarownyear},
        {"Depreciation model", deprmodel}};
    // Row 0 holds the two radio buttons, so the captions start at 1 and the Calculate button ends
    // up in row 6.
    int r = 1;
    for (const auto& [caption, control] : rows) {
        auto* label = new QLabel(QString::fromUtf8(caption), box);
        label->setBuddy(control);
        grid->addWidget(label, r, 0);
        grid->addWidget(control, r++, 1);
    }
    grid->addWidget(calc, r, 1);
    left->addWidget(box);

    auto* stats = group("Statistics", tab, "gbDepreciationStatistics");
    auto* statsGrid = new QGridLayout(stats);
    for (int i = 0; i < 6; ++i) {
        dst[i] = new QLineEdit(stats);
        dst[i]->setObjectName(QStringLiteral("dst%1").arg(i + 1));
        dst[i]->setReadOnly(true);
        statsGrid->addWidget(new QLabel(QString::fromUtf8(kStatisticCaptions[i]), stats), i, 0);
        statsGrid->addWidget(dst[i], i, 1);
    }
    left->addWidget(stats);
    left->addStretch();
    row->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    auto* values = group("Vehicle value after...", tab, "gbDepreciationValues");
    auto* valuesBox = new QVBoxLayout(values);
    // The table starts without rows; calculate() rebuilds them each time.
    deprvalue = named(new QTableWidget(0, 4, values), "deprvalue");
    deprvalue->setHorizontalHeaderLabels(
        {QStringLiteral("Vehicle Age"), QStringLiteral("Depreciation Rate"),
         QStringLiteral("Depreciation Cost"), QStringLiteral("Resale Value")});
    deprvalue->verticalHeader()->hide();
    deprvalue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    deprvalue->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    valuesBox->addWidget(deprvalue);
    right->addWidget(values, 1);

    auto* chartBox = group(" Vehicle Value Over Time", tab, "gbDepreciationChart");
    auto* chartLayout = new QVBoxLayout(chartBox);
    auto* chart = new QChart;
    chart->legend()->hide();
    series = new QLineSeries;
    series->setObjectName(QStringLiteral("ListChartSource2"));
    series->setPointsVisible(true);
    chart->addSeries(series);
    auto* x = new QValueAxis;
    x->setLabelFormat(QStringLiteral("%d"));
    auto* y = new QValueAxis;
    // The axes have to belong to the chart before the series can be attached to them, and so does
    // the series itself. The chart takes ownership of all three, and the view takes ownership of
    // the chart.
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    deprchart = named(new QChartView(chart, chartBox), "deprchart");
    deprchart->setRenderHint(QPainter::Antialiasing);
    deprchart->setMinimumHeight(220);
    chartLayout->addWidget(deprchart);
    right->addWidget(chartBox, 1);
    row->addLayout(right, 3);
    return tab;
}

QWidget* DepreciationPage::buildManager() {
    auto* tab = named(new QWidget, "tsManageModels");
    auto* column = new QVBoxLayout(tab);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Models"), tab));
    deprmodelmanage = named(new QComboBox(tab), "deprmodelmanage");
    deprmodelmanage->setMinimumWidth(200);
    top->addWidget(deprmodelmanage);
    top->addStretch();
    column->addLayout(top);

    auto* body = new QHBoxLayout;
    DBGrid52 = named(new GridView(tab), "DBGrid52");
    DBGrid52->verticalHeader()->hide();
    DBGrid52->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid52->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid52->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // ID, model, year and rate of the shown model's rows; the rate is
    // edited in place.
    auto* rates = new DatasetModel(rates_, app_.formats, DBGrid52);
    rates->setColumns(app_.texts, {{.field = "ID", .design = "ID"},
                                   {.field = "MODELID", .design = "Model Name"},
                                   {.field = "YEAR", .design = "Vehicle year"},
                                   {.field = "DEPRATE", .design = "Depreciation rate"}});
    rates->setNumberFormat(QStringLiteral("DEPRATE"), QStringLiteral("0.####"));
    // The edited text first has to become a value, then DBGrid52EditingDone has to accept it; the
    // result tells the model whether the edit stands. DEPRATE is the only field listed, so this
    // editor serves no other column.
    rates->setCellEditor(
        [this](const DatasetModel::CellEdit& edit) {
            const std::optional<Value> rate = editedValue(app_, edit);
            return rate && DBGrid52EditingDone(edit.row, *rate);
        },
        {QStringLiteral("DEPRATE")});
    DBGrid52->setModel(rates);
    body->addWidget(DBGrid52, 3);
    auto* note = new QVBoxLayout;
    note->addWidget(new QLabel(QStringLiteral("Note"), tab));
    dbdeprnote = named(new QPlainTextEdit(tab), "dbdeprnote");
    note->addWidget(dbdeprnote);
    body->addLayout(note, 2);
    column->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    btnNewDepreciation = named(new QPushButton(QStringLiteral("New"), tab), "btnNewDepreciation");
    btnSaveDepreciation =
        named(new QPushButton(QStringLiteral("Save"), tab), "btnSaveDepreciation");
    btnCancelDepreciation =
        named(new QPushButton(QStringLiteral("Cancel"), tab), "btnCancelDepreciation");
    buttons->addWidget(btnNewDepreciation);
    buttons->addWidget(btnSaveDepreciation);
    buttons->addWidget(btnCancelDepreciation);
    buttons->addStretch();
    column->addLayout(buttons);
    return tab;
}

// Two states are in use: only New enabled when nothing is waiting to be saved, and all three
// enabled after an edit or a click in the grid. saveEnabled and cancel read the Save button's
// state, so it is more than decoration.
void DepreciationPage::setManageButtons(bool newOn, bool saveOn, bool cancelOn) {
    btnNewDepreciation->setEnabled(newOn);
    btnSaveDepreciation->setEnabled(saveOn);
    btnCancelDepreciation->setEnabled(cancelOn);
}

void DepreciationPage::LoadDepreciationModels() {
    // The right is looked up at each load, so the box follows the rights of the current session.
    dbdeprnote->setReadOnly(!app_.session.HasRight('S'));
    guarded(app_.report, "LoadDepreciationModels", [this] {
        const QStringList names = depreciationmodels::names(app_.db.connection());
        deprmodel->clear();
        deprmodel->addItems(names);
        // The calculator starts without a model, which calculate() would report as missing; the
        // manager below starts with the first one, if there is any.
        deprmodel->setCurrentIndex(-1);
        deprmodelmanage->clear();
        deprmodelmanage->addItems(names);
        deprmodelmanage->setCurrentIndex(names.isEmpty() ? -1 : 0);
    });
    // Setting the index in code does not emit activated, so the grid's filter and the note are
    // brought in line here.
    deprmodelmanageChange();
}

// ---- calculator -------------------------------------------------------------

void DepreciationPage::deprnewChange() {
    deprnewprice->setEnabled(true);
    deprnewprice->clear();
    depractualprice->setEnabled(false);
    depractualprice->clear();
    deprcaryear->setEnabled(false);
    // Clearing the index also clears the edit text, so the "0" has to be written after it. A new
    // vehicle has age 0, which is not in the list.
    deprcaryear->setCurrentIndex(-1);
    deprcaryear->setEditText(QStringLiteral("0"));
}

void DepreciationPage::deprusedChange() {
    // For a used vehicle the new price is a result: the field is locked and calculate() writes the
    // derived price into it.
    deprnewprice->setEnabled(false);
    deprnewprice->clear();
    depractualprice->setEnabled(true);
    depractualprice->clear();
    deprcaryear->setEnabled(true);
    // Index 0 is an age of 1 year.
    deprcaryear->setCurrentIndex(0);
}

void DepreciationPage::btnCalcDepreciationClick() {
    guarded(app_.report, "btnCalcDepreciationClick", [this] {
        WaitCursor wait;
        calculate();
    });
}

// Works in order: required fields, the model's rates, a check of those rates, the calculation,
// then table, chart and statistics. The early returns come before anything is shown, so a refused
// input leaves the previous results in place.
void DepreciationPage::calculate() {
    const bool used = deprused->isChecked();
    // All empty fields are collected first, so one message can deal with all of them.
    std::vector<QWidget*> missing;
    const auto need = [&missing](QWidget* field, const QString& text) {
        if (text.trimmed().isEmpty())
            missing.push_back(field);
    };
    if (used) {
        // Only the price field of the chosen mode is required; the other one is disabled and its
        // content does not matter.
        need(depractualprice, depractualprice->text());
        need(deprcaryear, deprcaryear->currentText());
    } else {
        need(deprnewprice, deprnewprice->text());
    }
    need(deprcarownyear, deprcarownyear->currentText());
    need(deprmodel, deprmodel->currentText());
    if (!missing.empty()) {
        tellMissing(app_, "msg_1", missing);
        return;
    }
    const FormatSettings& fs = app_.formats;
    const QString pattern = app_.ini.get(keys::DefaultDecimal);
    const auto amount = [&](double v) { return FormatFloat(pattern, v, fs); };
    // Read from the database, not from rates_, so rate edits that have not been saved do not count
    // here.
    const depreciation::Rates rates =
        depreciationmodels::rates(app_.db.connection(), deprmodel->currentText());
    const int n = static_cast<int>(
        typed::number(fieldCaption(deprcarownyear), deprcarownyear->currentText(), fs));
    const int age = used ? static_cast<int>(typed::number(fieldCaption(deprcaryear),
                                                          deprcaryear->currentText(), fs))
                         : 0;
    // Every rate the calculation reads is a share of the price a year loses.
    if (const std::optional<int> year =
            depreciationmodels::incorrectRateYear(rates, std::max(n, age))) {
        // The check covers the years up to the larger of both numbers: with 3 years planned and an
        // age of 5, rates 1 to 5. The message starts with the first bad year, so a rate of 1.2 in
        // year 3 gives "3. " before the text.
        app_.dialogs().message(app_.texts.text("msg_1"),
                               QString::number(*year) + QStringLiteral(". ") +
                                   app_.texts.text("msg_141"),
                               Dialogs::Kind::Error, Dialogs::Ok);
        return;
    }

    depreciation::Result result;
    if (used) {
        const double value =
            typed::number(fieldCaption(depractualprice), depractualprice->text(), fs);
        // The new price is worked back from today's value, the age and the rates. setText is not
        // held back by the digits-only validator, so the formatted price may contain separators.
        deprnewprice->setText(amount(depreciation::newPriceOfUsed(value, age, rates)));
        // The price goes on as the field shows it, rounded by the pattern.
        const double price = StrToFloat(deprnewprice->text(), fs);
        result = depreciation::usedVehicle(price, value, age, n, rates);
    } else {
        result = depreciation::newVehicle(
            typed::number(fieldCaption(deprnewprice), deprnewprice->text(), fs), n, rates);
    }

    // Table and chart are emptied together and filled in the same loop, so they show the same
    // rows.
    deprvalue->setRowCount(0);
    series->clear();
    for (const depreciation::Row& row : result.rows) {
        const int at = deprvalue->rowCount();
        deprvalue->insertRow(at);
        // The first row is the starting point, before any year of ownership has passed, so its
        // rate and cost are shown as 0.
        const bool first = at == 0;
        const QString cells[4] = {
            FloatToStr(row.age, fs), first ? QStringLiteral("0") : FloatToStr(row.rate, fs),
            first ? QStringLiteral("0") : amount(row.cost), amount(row.value)};
        for (int c = 0; c < 4; ++c)
            deprvalue->setItem(at, c, new QTableWidgetItem(cells[c]));
        // The chart gets the unrounded value, while the table shows it through the decimal
        // pattern.
        series->append(row.age, row.value);
    }
    showProgramNumbers(*deprchart->chart(), fs);
    // value(0) gives null when the chart has no such axis, and the cast gives null for another
    // axis type; the ranges are then left alone.
    auto* x = qobject_cast<QValueAxis*>(deprchart->chart()->axes(Qt::Horizontal).value(0));
    auto* y = qobject_cast<QValueAxis*>(deprchart->chart()->axes(Qt::Vertical).value(0));
    if (x && y && !result.rows.empty()) {
        const int from = result.rows.front().age;
        // The range must span at least one year: a single row of age 3 gives 3 to 4 with two
        // ticks. Ages 0 to 5 give six ticks, one for each year.
        const int to = std::max(result.rows.back().age, from + 1);
        x->setRange(from, to);
        x->setTickCount(std::min(to - from, 20) + 1);
        // The first row's value sets the top; the minimum of 1 keeps the axis from collapsing when
        // the price is 0.
        y->setRange(0, std::max(result.rows.front().value, 1.0));
    }

    // Without statistics the fields are emptied, so they do not keep figures of an earlier
    // calculation beside the new table.
    if (!result.statistics) {
        for (QLineEdit* e : dst)
            e->clear();
        return;
    }
    const depreciation::Statistics& s = *result.statistics;
    const QString percent = QStringLiteral(" %");
    dst[0]->setText(amount(s.total));
    dst[1]->setText(amount(s.totalPercent) + percent);
    dst[2]->setText(amount(s.annual));
    dst[3]->setText(amount(s.annualPercent) + percent);
    dst[4]->setText(FloatToStr(s.finalAge, fs));
    dst[5]->setText(amount(s.resale));
}

// ---- models -------------------------------------------------------------------

void DepreciationPage::deprmodelmanageChange() {
    guarded(app_.report, "deprmodelmanageChange", [this] {
        Dataset& ds = rates_;
        // The dataset is opened on first use and then stays open; later calls only change its
        // filter.
        if (!ds.isOpen())
            ds.open(app_.db.connection());
        // The name is copied into the filter, because the filter goes on being used after this
        // function has returned.
        const QString model = deprmodelmanage->currentText();
        ds.setFilter([model](const Row& row) { return row.value(u"MODELID").toString() == model; },
                     QStringLiteral("MODELID='%1'").arg(model));
        // The filter changes which row is current, and the note belongs to the current row.
        showNote();
    });
}

void DepreciationPage::showNote() {
    const Dataset& ds = rates_;
    // setPlainText emits textChanged at once. Without the flag noteEdited would take the shown
    // text for typing and write it back into the row.
    showingNote_ = true;
    dbdeprnote->setPlainText(ds.isOpen() && !ds.isEmpty() ? ds.value(u"NOTE").toString()
                                                          : QString());
    showingNote_ = false;
}

void DepreciationPage::DBGrid52CellClick() {
    guarded(app_.report, "DBGrid52CellClick", [this] {
        Dataset& ds = rates_;
        // Grid rows count from 0 and records from 1, so row 0 is record 1. The position stays put
        // while a record is being edited, so that edit is not left by a click.
        const QModelIndex current = DBGrid52->currentIndex();
        if (current.isValid() && current.row() < ds.recordCount() && !ds.isEditing())
            ds.setRecNo(current.row() + 1);
        showNote();
        // A click alone enables Save and Cancel, so an enabled Save button does not prove that a
        // value was changed.
        setManageButtons(true, true, true);
    });
}

bool DepreciationPage::DBGrid52EditingDone(int row, const Value& rate) {
    // Starts as refused, so an early return or an exception makes the editor reject the value.
    bool accepted = false;
    guarded(app_.report, "DBGrid52EditingDone", [&] {
        Dataset& ds = rates_;
        if (row < 0 || row >= ds.recordCount())
            return;
        if (!app_.rightGranted('S', "msg_26"))
            return;
        // The share of the price a year loses: from nothing to all of it.
        if (const std::optional<double> share = rate.number())
            typed::within(QStringLiteral("Depreciation rate"), *share, 0, 1, app_.formats);
        // Rates are fractions: 15 % is entered as 0.15. A value for which number() gives nothing
        // skips the range check and is posted as it is.
        postCellEdit(ds, row, u"DEPRATE", rate);
        setManageButtons(true, true, true);
        accepted = true;
    });
    return accepted;
}

// A note is a field of the current rate row; it is typed only under the
// save right (the box is read-only without it).
void DepreciationPage::noteEdited() {
    if (showingNote_)
        return;
    guarded(app_.report, "dbdeprnoteChange", [this] {
        Dataset& ds = rates_;
        // Without a current row there is nowhere to store the text.
        if (!ds.isOpen() || ds.isEmpty())
            return;
        if (!app_.session.HasRight('S')) {
            // Puts the stored note back in place of the text that was entered without the right.
            showNote();
            return;
        }
        if (!ds.isEditing())
            ds.edit();
        const QString note = dbdeprnote->toPlainText();
        // An emptied note is stored as a default Value and not as an empty text.
        ds.setValue(u"NOTE", note.isEmpty() ? Value() : Value(note));
        // Posted at every change of the text, so the record is not left in edit mode between
        // keystrokes. The change still waits in the dataset for Save.
        ds.post();
        setManageButtons(true, true, true);
    });
}

// Buttons are addressed by object name; for any other name than this page's Save button the answer
// is false.
bool DepreciationPage::saveEnabled(const QString& saveButton) const {
    return saveButton == QLatin1String("btnSaveDepreciation") && btnSaveDepreciation->isEnabled();
}

void DepreciationPage::cancel(const QString& cancelButton) {
    if (cancelButton != QLatin1String("btnCancelDepreciation"))
        return;
    const Dataset& ds = rates_;
    // The enabled button covers clicks and edits on this page, and the change count covers changes
    // still held by the dataset while the button is off.
    if (btnSaveDepreciation->isEnabled() || (ds.isOpen() && ds.changeCount() > 0))
        btnCancelDepreciationClick();
}

void DepreciationPage::btnNewDepreciationClick() {
    guarded(app_.report, "btnNewDepreciationClick", [this] {
        if (!app_.rightGranted('N', "msg_25"))
            return;
        const std::optional<QString> answer =
            app_.dialogs().input(app_.texts.text("msg_142"), app_.texts.text("msg_143"), QString());
        // A cancelled dialog and a name of blanks both become an empty text and end here without a
        // message.
        const QString name = answer.value_or(QString()).trimmed();
        // findText compares exactly by default, case included, so "Van" and "van" count as
        // different names at this point.
        if (name.isEmpty() || deprmodelmanage->findText(name) >= 0)
            return;
        depreciationmodels::create(app_.db.connection(), name, app_.session.StatusUser,
                                   app_.clock().now());
        Dataset& rates = rates_;
        // create() writes to the database directly, so the dataset has to read again to see the 20
        // new rows. Unsaved edits, of other models too, are dropped first.
        if (rates.isOpen()) {
            rates.cancelUpdates();
            rates.refresh();
        }
        setManageButtons(true, false, false);
        deprmodelmanage->addItem(name);
        deprmodelmanage->setCurrentIndex(deprmodelmanage->count() - 1);
        app_.dialogs().showMessage(app_.texts, "msg_142", "msg_144", Dialogs::Kind::Information,
                                   Dialogs::Ok);
    });
    // Selecting the new name in code does not emit activated, so the filter is set here. After a
    // refused right or name it merely applies the current model again.
    deprmodelmanageChange();
}

void DepreciationPage::btnSaveDepreciationClick() {
    guarded(app_.report, "btnSaveDepreciationClick", [this] {
        if (!app_.rightGranted('S', "msg_26"))
            return;
        Dataset& ds = rates_;
        if (!ds.isEmpty()) {
            // The stamps are a change to the row like any other, so they must be posted before
            // applyUpdates to be saved along with the rest. An empty dataset has no row to stamp.
            if (!ds.isEditing())
                ds.edit();
            writeStamps(ds, app_.session.StatusUser, app_.clock().now());
            ds.post();
        }
        // Runs even when the filter shows no row.
        ds.applyUpdates(app_.db.connection());
        setManageButtons(true, false, false);
    });
}

void DepreciationPage::btnCancelDepreciationClick() {
    guarded(app_.report, "btnCancelDepreciationClick", [this] {
        Dataset& ds = rates_;
        // Undone from the inside out: first the record being edited, then the posted changes that
        // were never applied, then a fresh read of the table.
        if (ds.isEditing())
            ds.cancel();
        ds.cancelUpdates();
        ds.refresh();
        app_.db.markSeen();
        setManageButtons(true, false, false);
        // The note box is not bound to the dataset, so it would keep the discarded text if it were
        // not set again.
        showNote();
    });
}
