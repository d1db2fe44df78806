/*
 * Shows the readings of the CONSUMPTIONS table as a list, an edit form and a line chart of
 * averages. The type chosen in consumptionfilter steers the page: it limits the dataset's rows,
 * goes into new records and picks the chart's points and total. After a save or a delete,
 * ComparisonStat() recomputes and stores AVERAGE and CONSUMED for the rows shown; a change of
 * filter only draws the stored averages through ComparisonChart(). Both hand their points to
 * draw() and their total to showTotal(). The unit price is remembered per type in the ini settings
 * and offered to the next new record of that type.
 */
#include "consumptions/consumptionspage.h"

#include "base/appcontext.h"
#include "base/consumption.h"
#include "base/dialogs.h"
#include "base/mainini.h"
#include "consumptions/consumptionsdatasets.h"
#include "core/dateformat.h"
#include "core/numberformat.h"
#include "core/typedinput.h"
#include "data/dataset.h"
#include "ui/chartnumbers.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/quickaddbutton.h"
#include "ui/widgets/wraprow.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

// Called for the base class's constructor argument, before any member of this page exists, so it
// must not use the page's state.
RecordPage::Declaration ConsumptionsPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("TabSheet81");
    d.dataset = &consumptions::tblConsumptions;
    d.record = QStringLiteral("Consumption");
    d.grid = QStringLiteral("DBGrid74");
    d.sortRule = &kConsumptionSort;
    // The grid's titles are its own: the text table has none for it.
    d.columnTitles = {
        {.field = "ID", .design = "ID"},           {.field = "TYPE", .design = "Type"},
        {.field = "DATE", .design = "Date"},       {.field = "VALUE", .design = "Value"},
        {.field = "AVERAGE", .design = "Average"}, {.field = "CONSUMED", .design = "Consumed"}};
    // The grid columns are taken from the titles, so a field added above appears in both, in the
    // same order.
    for (const ColumnTitle& c : d.columnTitles)
        d.gridColumns << QString::fromLatin1(c.field);
    d.editHandler = QStringLiteral("dbconsumptionvalueChange");
    d.gridHandler = QStringLiteral("DBGrid74CellClick");
    d.homeButton = QStringLiteral("btnHome50");
    d.listLoader = QStringLiteral("LoadConsumptionLists");
    d.keysRequired = true;
    d.defaults = {{QStringLiteral("DATE"), Value(), true}, {QStringLiteral("VALUE"), Value(0)}};
    return d;
}

namespace {

form::Form consumptionsForm() {
    form::Builder f;
    f.panel("pnConsumption", "Consumption");
    // Not for typing: fillNewRecord() sets the type from the filter.
    f.lookup("dbconsumptiontype", "Type", "TYPE").readOnly();
    f.date("dbconsumptiondate", "Date", "DATE").key();
    f.text("dbconsumptionvalue", "Value", "VALUE").key();
    f.lookup("dbconsumptionequipment", "Equipment", "EQUIPMENT")
        .offers(offers::list(49))
        .plus("btnadd109");
    f.column();
    // ComparisonStat() computes this value from the readings, and calculateCost() reads it back
    // from the box.
    f.text("dbconsumptionconsumed", "Consumed", "CONSUMED").readOnly();
    f.text("dbconsumptionunitprice", "Unit price", "UNITPRICE");
    f.text("dbconsumptioncost", "Cost", "COST");
    f.beside().button("btncalcconsumptioncost", "=").hint("Unit price x consumed");
    f.date("dbconsumptionreminder", "Reminder", "REMINDER");
    f.column();
    f.memo("dbconsumptionnote", "Note", "NOTE", 4);
    return f.form();
}

// Reads what the control shows, not what the dataset holds, so checks and the cost follow the text
// the user sees.
QString text(const QWidget* page, const char* control) {
    return FieldBinder::controlText(page->findChild<QWidget*>(QString::fromLatin1(control)));
}

} // namespace

ConsumptionsPage::ConsumptionsPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildButtonBar([this](QWidget* bar, WrapRow* row) {
        row->addSpacing(12);
        row->addWidget(new QLabel(QStringLiteral("Select a consumption type to filter"), bar));
        consumptionfilter = named<LookupCombo>(bar, "consumptionfilter");
        consumptionfilter->setMinimumWidth(140);
        consumptionfilter->setOffer({offers::list(48), true});
        row->addWidget(consumptionfilter);
        placeQuickAddButton(
            consumptionfilter,
            {.button = "btnadd108", .combo = "consumptionfilter", .adds = offers::list(48)});
        row->addWidget(namedButton(bar, "btnResetConsumptionFilter", "Reset"));
        row->addSpacing(12);
        lbtotalavg = named<QLabel>(bar, "lbtotalavg");
        lbtotalavg->hide();
        row->addWidget(lbtotalavg);
    }));
    const form::Form form = consumptionsForm();
    pagelayout::addForm(column, form::build(form, this, app_.formats, app_.texts));
    column->addWidget(buildSheets(), 1);
    attachForm(form);
    // Up to four decimals, without trailing zeros: 7.25 stays 7.25 and 7 is shown as 7.
    for (const char* field : {"VALUE", "AVERAGE", "CONSUMED", "UNITPRICE", "COST"})
        model()->setNumberFormat(QString::fromLatin1(field), QStringLiteral("0.####"));

    // activated() is sent for a choice by the user, not for setCurrentIndex(). Code that selects a
    // type must therefore call consumptionfilterChange() itself, and resetting the combo does not
    // run the handler.
    connect(consumptionfilter, &QComboBox::activated, this,
            &ConsumptionsPage::consumptionfilterChange);
    connect(button(QStringLiteral("btnResetConsumptionFilter")), &QPushButton::clicked, this,
            &ConsumptionsPage::btnResetConsumptionFilterClick);
    connect(button(QStringLiteral("btncalcconsumptioncost")), &QPushButton::clicked, this,
            &ConsumptionsPage::btncalcconsumptioncostClick);
    // A new record takes its type from the filter, so the button waits until a type is chosen.
    button(QStringLiteral("btnNewConsumption"))->setEnabled(false);
}

// The sheet "Data" holds the list, the sheet "Chart" the averages.
QWidget* ConsumptionsPage::buildSheets() {
    auto* sheets = named<QTabWidget>(this, "pcConsumptions");
    auto* dataSheet = new QWidget;
    auto* dataLayout = new QVBoxLayout(dataSheet);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addWidget(pagelayout::listGrid(dataSheet, "DBGrid74"));
    sheets->addTab(dataSheet, QStringLiteral("Data"));

    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setTitle(QStringLiteral("Average consumption"));
    lineseries1 = named(new QLineSeries, "lineseries1");
    lineseries1->setPointsVisible(true);
    left_ = new QValueAxis;
    bottom_ = new QCategoryAxis;
    // Puts each date label at its point's own x value instead of in the middle of a category.
    bottom_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    bottom_->setLabelsAngle(-60);
    // Both axes and the series must belong to the chart before attachAxis() can tie them together.
    // Chart and axes have no other owner: the chart takes the axes and the series, and the chart
    // view takes the chart.
    chart->addAxis(left_, Qt::AlignLeft);
    chart->addAxis(bottom_, Qt::AlignBottom);
    chart->addSeries(lineseries1);
    lineseries1->attachAxis(left_);
    lineseries1->attachAxis(bottom_);
    Chart6 = named(new QChartView(chart), "Chart6");
    Chart6->setRenderHint(QPainter::Antialiasing);
    Chart6->setMinimumHeight(160);
    sheets->addTab(Chart6, QStringLiteral("Chart"));
    return sheets;
}

QString ConsumptionsPage::filterText() const {
    return consumptionfilter->currentText();
}

void ConsumptionsPage::LoadConsumptionLists() {
    guardedRun(QStringLiteral("LoadConsumptionLists"), [this] {
        // The chosen type is noted before the lists are reloaded and shown again afterwards, so
        // the combo still names the type the list is filtered by.
        const QString kept = filterText();
        loadLists();
        if (!kept.isEmpty())
            consumptionfilter->showValue(kept);
    });
}

void ConsumptionsPage::SelectFirstConsumptionType() {
    guardedRun(QStringLiteral("btnConsumptionsClick"), [this] {
        // Acts only when there is a type to choose and none is chosen yet; a selection made
        // earlier is kept.
        if (consumptionfilter->count() == 0 || !filterText().isEmpty())
            return;
        consumptionfilter->setCurrentIndex(0);
        consumptionfilterChange();
    });
}

// An empty type leaves the dataset unfiltered. The condition holds its own copy of the type,
// because the dataset goes on using it after this call has ended.
void ConsumptionsPage::applyFilter(const QString& type) {
    Dataset& ds = dataset();
    ds.clearFilter();
    if (!type.isEmpty()) {
        ds.setFilter([type](const Row& row) { return row.value(u"TYPE").toString() == type; },
                     QStringLiteral("TYPE='%1'").arg(type));
    }
    showData();
}

void ConsumptionsPage::consumptionfilterChange() {
    guardedRun(QStringLiteral("consumptionfilterChange"), [this] {
        const QString type = filterText();
        QPushButton* newButton = button(QStringLiteral("btnNewConsumption"));
        // Without a type nothing is filtered or redrawn; the list and the chart stay as they are.
        if (type.isEmpty()) {
            newButton->setEnabled(false);
            return;
        }
        // The dataset is opened at the first choice of a type if it is not open yet.
        if (!dataset().isOpen())
            dataset().open(app_.db.connection());
        applyFilter(type);
        // Must follow applyFilter(), since the chart is made from the rows the filter lets
        // through.
        ComparisonChart();
        newButton->setEnabled(true);
    });
}

// The chart and the total average keep what they show.
void ConsumptionsPage::btnResetConsumptionFilterClick() {
    guardedRun(QStringLiteral("btnResetConsumptionFilterClick"), [this] {
        applyFilter({});
        consumptionfilter->setCurrentIndex(-1);
        consumptionfilter->showValue({});
        button(QStringLiteral("btnNewConsumption"))->setEnabled(false);
    });
}

// Clears the filter and the combo together, so the combo does not name a type the list no longer
// follows. The result is true even if no filter was set.
bool ConsumptionsPage::liftListFilter() {
    applyFilter({});
    consumptionfilter->setCurrentIndex(-1);
    consumptionfilter->showValue({});
    app_.dialogs().showMessage(app_.texts, "msg_122", "msg_228", Dialogs::Kind::Warning,
                               Dialogs::Ok);
    return true;
}

// The type comes from the filter; the unit price last typed for it.
void ConsumptionsPage::fillNewRecord() {
    RecordPage::fillNewRecord();
    Dataset& ds = dataset();
    const QString type = filterText();
    // Without a filter the type is stored as null, not as an empty text.
    ds.setValue(u"TYPE", type.isEmpty() ? Value() : Value(type));
    // The type becomes part of an ini key, so one that cannot serve as a key has no remembered
    // price to look up.
    if (type.isEmpty() || !MainIni::storableKey(type))
        return;
    double price = 0;
    // A missing or unreadable price leaves UNITPRICE as the base class set it.
    if (TryStrToFloat(app_.ini.get(keys::ConsumptionKey(type)), price, app_.formats))
        ds.setValue(u"UNITPRICE", Value(price));
}

// The unit price is kept under the type's name: a type that cannot be such a
// name is refused before anything is written.
bool ConsumptionsPage::validate() {
    const QString type = dataset().value(u"TYPE").toString();
    const QString price = text(this, "dbconsumptionunitprice");
    // A record without a unit price has nothing to remember, so its type need not be fit for a
    // key.
    if (price.isEmpty())
        return true;
    if (!MainIni::storableKey(type)) {
        app_.dialogs().showMessage(app_.texts, "msg_1", "db_11", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return false;
    }
    // Stored as typed; fillNewRecord() parses it with the program's number formats for the next
    // record of this type.
    app_.ini.set(keys::ConsumptionKey(type), price);
    return true;
}

void ConsumptionsPage::beforePost() {
    // The cost is filled in only when its box is empty, so a cost typed by the user is kept. With
    // a unit price of 2 and 30 consumed, an empty cost becomes 60.
    if (!text(this, "dbconsumptionunitprice").isEmpty() &&
        text(this, "dbconsumptioncost").isEmpty())
        guardedRun(QStringLiteral("btncalcconsumptioncostClick"), [this] { calculateCost(); });
}

void ConsumptionsPage::afterSave() {
    // The figures are worked out from the list of readings as a whole, so every reading shown is
    // recomputed, not just the saved one.
    ComparisonStat();
}

void ConsumptionsPage::afterDelete() {
    ComparisonStat();
}

void ConsumptionsPage::DBGrid74CellClick() {
    gridCellClick();
}

void ConsumptionsPage::btncalcconsumptioncostClick() {
    guardedRun(QStringLiteral("btncalcconsumptioncostClick"), [this] {
        Dataset& ds = dataset();
        // An empty dataset has no row to work on, unless a record is being entered at the moment.
        if (!ds.isOpen() || (ds.isEmpty() && !ds.isEditing()))
            return;
        calculateCost();
        button(QStringLiteral("btnCancelConsumption"))->setEnabled(true);
        // Save is enabled here only for a row with a positive ID; for others the button keeps its
        // state.
        if (ds.value(u"ID").toInt64(0) > 0)
            button(QStringLiteral("btnSaveConsumption"))->setEnabled(true);
    });
}

// Cost = unit price x consumed, both as the boxes show them; nothing
// changes while either box is empty.
void ConsumptionsPage::calculateCost() {
    const QString price = text(this, "dbconsumptionunitprice");
    const QString consumed = text(this, "dbconsumptionconsumed");
    if (price.isEmpty() || consumed.isEmpty())
        return;
    // A text that is no number is refused naming its field; nothing is written.
    const double cost =
        roundByPattern(typed::number(QStringLiteral("Unit price"), price, app_.formats) *
                           typed::number(QStringLiteral("Consumed"), consumed, app_.formats),
                       app_.ini.get(keys::DefaultDecimal), app_.formats);
    // A record already being edited or entered keeps its state and its other changes; otherwise
    // editing has to begin before a value can be set.
    Dataset& ds = dataset();
    if (!ds.isEditing())
        ds.edit();
    ds.setValue(u"COST", Value(cost));
    // The box is updated along with the field because beforePost() judges by the box whether a
    // cost is present.
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("dbconsumptioncost")))
        edit->setText(FloatToStr(cost, app_.formats));
}

// Collects only the rows the current filter lets through, so the filter decides what
// ComparisonStat() recomputes.
std::vector<consumptionstat::Reading> ConsumptionsPage::readingsShown() const {
    const Dataset& ds = dataset();
    std::vector<consumptionstat::Reading> readings;
    for (int i = 0; i < ds.recordCount(); ++i) {
        const Row row = ds.row(i);
        const std::int64_t id = row.value(u"ID").toInt64(0);
        // Rows without a positive ID are left out, as the ID is what ComparisonStat() uses to find
        // a row again.
        if (id <= 0)
            continue;
        // The first ten characters are the yyyy-MM-dd part, so a time behind them is ignored; any
        // other form gives an invalid date. A missing VALUE counts as 0.
        readings.push_back({id, row.value(u"TYPE").toString(),
                            QDate::fromString(row.value(u"DATE").toString().left(10), Qt::ISODate),
                            row.value(u"VALUE").toDouble(0), row.value(u"AVERAGE").number()});
    }
    return readings;
}

// Recomputes the readings shown, each type on its own, in one commit; the
// chart and the total average follow the filter's type.
void ConsumptionsPage::ComparisonStat() {
    guardedRun(QStringLiteral("ComparisonStat"), [this] {
        Dataset& ds = dataset();
        if (!ds.isOpen())
            return;
        // The loop below moves the dataset from row to row, so the current record's ID is kept to
        // return to it at the end.
        const Value current = ds.isEmpty() ? Value() : ds.value(u"ID");
        // Everything is computed from a copy of the readings before the first row is written, so
        // the updates cannot influence each other.
        const std::vector<consumptionstat::TypeResult> results = consumptionstat::compute(
            readingsShown(), roundingByPattern(app_.ini.get(keys::DefaultDecimal), app_.formats));
        bool written = false;
        for (const consumptionstat::TypeResult& result : results) {
            for (const consumptionstat::Update& u : result.updates) {
                // A reading that can no longer be found is skipped and the others are still
                // written.
                if (!ds.locate(u"ID", Value(static_cast<long long>(u.id))))
                    continue;
                ds.edit();
                ds.setValue(u"AVERAGE", Value(u.average));
                ds.setValue(u"CONSUMED", Value(u.consumed));
                ds.post();
                written = true;
            }
        }
        // With no row changed there is nothing to commit or reload.
        if (written) {
            ds.applyUpdates(app_.db.connection());
            ds.refresh();
        }
        // Comes after refresh(), so that the position is set on the reloaded rows. An empty list
        // had no current record to return to.
        if (!current.isNull())
            ds.locate(u"ID", current);
        showData();
        const QString type = filterText();
        // The results can cover several types, but the chart shows one. If none matches the
        // filter, the chart is emptied and the total hidden.
        const auto shown = std::find_if(results.begin(), results.end(),
                                        [&](const auto& r) { return r.type == type; });
        draw(shown == results.end() ? std::vector<consumptionstat::Point>{} : shown->points);
        showTotal(shown == results.end() ? std::nullopt : shown->totalAverage);
    });
}

// Redraws the stored averages of the filter's type; writes nothing.
void ConsumptionsPage::ComparisonChart() {
    guardedRun(QStringLiteral("ComparisonChart"), [this] {
        const consumptionstat::TypeResult result =
            consumptionstat::storedChart(readingsShown(), filterText());
        draw(result.points);
        showTotal(result.totalAverage);
    });
}

void ConsumptionsPage::draw(const std::vector<consumptionstat::Point>& points) {
    lineseries1->clear();
    // The loop runs over a copy of the labels, so removing them from the axis does not disturb it.
    for (const QString& label : bottom_->categoriesLabels())
        bottom_->remove(label);
    Chart6->chart()->setTitle(app_.texts.caption(QStringLiteral("Average consumption")));
    showProgramNumbers(*Chart6->chart(), app_.formats);
    // Without points the chart stays empty; the range code below needs at least one point to start
    // from.
    if (points.empty())
        return;
    double lowX = points.front().x, highX = lowX, lowY = points.front().y, highY = lowY;
    for (const consumptionstat::Point& p : points) {
        lineseries1->append(p.x, p.y);
        lowX = std::min(lowX, p.x);
        highX = std::max(highX, p.x);
        lowY = std::min(lowY, p.y);
        highY = std::max(highY, p.y);
    }
    // The bottom axis names each point by its reading's date.
    std::vector<consumptionstat::Point> byX = points;
    // Category values must be added in rising order. Sorting a copy leaves the line itself in the
    // order the points came in.
    std::sort(byX.begin(), byX.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    double last = 0;
    bool first = true;
    for (const consumptionstat::Point& p : byX) {
        // The axis takes no category that does not lie beyond the last one, so points with the
        // same x share the first label: 10, 10 and 25 give labels at 10 and 25.
        if (!first && p.x <= last)
            continue;
        bottom_->append(DateToStr(p.date, app_.formats), p.x);
        last = p.x;
        first = false;
    }
    // Adds a margin of 5% across and 10% up and down: x from 10 to 30 is shown as 9 to 31. A
    // single point or a flat line uses 1 instead, since the range would otherwise have no width or
    // height.
    const double padX = highX > lowX ? (highX - lowX) * 0.05 : 1;
    const double padY = highY > lowY ? (highY - lowY) * 0.1 : 1;
    // The first category has to begin at the widened left edge, not at the axis's default start.
    bottom_->setStartValue(lowX - padX);
    bottom_->setRange(lowX - padX, highX + padX);
    left_->setRange(lowY - padY, highY + padY);
}

void ConsumptionsPage::showTotal(std::optional<double> total) {
    // No total is different from a total of 0: the first hides the label, the second is shown as a
    // number.
    if (!total) {
        lbtotalavg->hide();
        return;
    }
    lbtotalavg->setText(app_.texts.text("msg_254") + QLatin1Char(' ') +
                        FormatFloat(app_.ini.get(keys::DefaultDecimal), *total, app_.formats));
    lbtotalavg->show();
}
