#include "vehicles/vehiclereminderstab.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/settingskeys.h"
#include "core/reminderstatus.h"
#include "data/dataset.h"
#include "data/moduledatasets.h"
#include "reminders/reminders.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/gridcolours.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "vehicles/vehiclesdatasets.h"

#include <QColor>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr char kGrid[] = "DBGrid46";

RecordPage::Declaration remindersDeclaration() {
    RecordPage::Declaration d;
    d.list = recordlist::kVehicleDetails;
    d.page = QStringLiteral("vtab9");
    d.dataset = &vehicles::tblReminder;
    d.record = QStringLiteral("Reminder");
    d.grid = QString::fromLatin1(kGrid);
    d.gridColumns = {
        QStringLiteral("ID"),      QStringLiteral("NAME"),     QStringLiteral("STARTDATE"),
        QStringLiteral("ENDDATE"), QStringLiteral("STARTODO"), QStringLiteral("ENDODO"),
        QStringLiteral("MAXIMUM"), QStringLiteral("DUE"),      QStringLiteral("STATUS"),
        QStringLiteral("ACTIVE"),  QStringLiteral("RUN"),      QStringLiteral("GAUGE")};
    d.columnTitles = {{"ID", "title_46_0"},        {"NAME", "title_46_1"},
                      {"STARTDATE", "title_46_2"}, {"ENDDATE", "title_46_3"},
                      {"STARTODO", "title_46_4"},  {"ENDODO", "title_46_5"},
                      {"MAXIMUM", "title_46_6"},   {"DUE", "title_46_7"},
                      {"STATUS", "title_46_8"},    {"ACTIVE", "title_46_9"}};
    // The last two columns have no titles of the text table.
    d.columnTitles.push_back({.field = "RUN", .design = "Run"});
    d.columnTitles.push_back({.field = "GAUGE", .design = "Gauge"});
    d.editHandler = QStringLiteral("dbremindernameChange");
    d.gridHandler = QStringLiteral("DBGrid46CellClick");
    d.keysRequired = true;
    d.vehicle = RecordPage::VehicleBinding::VehicleRow;
    d.parentDataset = &moduledata::tblVehicle;
    return d;
}

form::Form remindersForm() {
    form::Builder f;
    f.text("dbremindername", "Name", "NAME").key();
    f.date("dbreminderstartdate", "Starting date", "STARTDATE");
    f.date("dbreminderenddate", "Due date", "ENDDATE");
    f.column();
    f.text("dbreminderstartodometer", "Starting odometer", "STARTODO");
    f.text("dbreminderendodometer", "Due odometer", "ENDODO");
    f.lookup("DBComboBox1", "Gauge", "GAUGE");
    f.check("dbreminderactive", "Active", "ACTIVE");
    return f.form();
}

struct LimitEdit {
    const char* name;
    const char* caption;
    const char* initial;
    const keys::NumberKey* key;
    std::uint32_t colour; // $BBGGRR
};

const LimitEdit kLimits[] = {
    {"limit1", "New", "100", &keys::LimitGreen, 0x8EE69B},
    {"limit2", "In progress", "75", &keys::LimitYellow, 0x93FFFF},
    {"limit3", "Close to the deadline", "25", &keys::LimitRed, 0x6262FF},
    {"limit4", "Expired", "0", &keys::LimitGrey, 0xD4D4D4},
};

QDate storedDate(const Value& v) {
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

bool filled(const Value& v) {
    return !v.isNull() && !v.toString().isEmpty();
}

} // namespace

VehicleRemindersTab::VehicleRemindersTab(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, remindersDeclaration(), shell, parent) {
    auto* page = new QVBoxLayout(this);
    page->addWidget(buildButtonBar());
    const form::Form form = remindersForm();
    auto* top = new QHBoxLayout;
    top->addWidget(form::build(form, this, app_.formats, app_.texts), 1);

    auto* limits = named<QGroupBox>(this, "limits");
    limits->setTitle(QStringLiteral("Limits"));
    auto* limitRows = new QFormLayout(limits);
    int i = 0;
    for (const LimitEdit& l : kLimits) {
        QLineEdit* edit = named<QLineEdit>(limits, l.name);
        edit->setText(QString::fromLatin1(l.initial));
        edit->setMaximumWidth(60);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, QColor::fromRgb(toRgb(l.colour)));
        palette.setColor(QPalette::Text, Qt::black);
        edit->setPalette(palette);
        limitRows->addRow(QString::fromLatin1(l.caption), edit);
        limits_[i++] = edit;
    }
    top->addWidget(limits);
    page->addLayout(top);

    auto* list = named<GridView>(this, kGrid);
    list->verticalHeader()->hide();
    pagelayout::addGrid(page, list);

    attachForm(form);
    auto* gauge = findChild<LookupCombo*>(QStringLiteral("DBComboBox1"));
    gauge->setOffered({QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                       QStringLiteral("4"), QStringLiteral("5")});

    model()->setNumberFormat(QStringLiteral("STARTODO"), QStringLiteral("0.####"));
    model()->setNumberFormat(QStringLiteral("ENDODO"), QStringLiteral("0.####"));
    // Coloured by status when the grids are coloured; the selected row bold
    // white on blue in any case.
    model()->setRowStyle([this](const Row& row, bool selected) -> DatasetModel::RowLook {
        if (selected) {
            QFont bold;
            bold.setBold(true);
            return {QColor::fromRgb(toRgb(gridcolour::SelectedBackground)),
                    QColor::fromRgb(toRgb(gridcolour::SelectedText)), bold};
        }
        if (!app_.ini.get(keys::ColouredGrid))
            return {};
        const reminderstatus::RowFacts facts{
            row.value(u"ACTIVE").isTrue(),
            filled(row.value(u"STARTDATE")) && filled(row.value(u"ENDDATE")),
            filled(row.value(u"STARTODO")) && filled(row.value(u"ENDODO")),
            row.value(u"STATUS").toDouble(0)};
        const reminderstatus::Limits bounds{app_.ini.get(keys::LimitYellow, app_.formats),
                                            app_.ini.get(keys::LimitRed, app_.formats),
                                            app_.ini.get(keys::LimitGrey, app_.formats)};
        const auto colour = reminderstatus::rowBackground(facts, bounds);
        return {colour ? QVariant(QColor::fromRgb(toRgb(*colour))) : QVariant(), {}, {}};
    });

    connect(limits_[0], &QLineEdit::textEdited, this, &VehicleRemindersTab::limit1Change);
    connect(limits_[1], &QLineEdit::textEdited, this, &VehicleRemindersTab::limit2Change);
    connect(limits_[2], &QLineEdit::textEdited, this, &VehicleRemindersTab::limit3Change);
    connect(limits_[3], &QLineEdit::textEdited, this, &VehicleRemindersTab::limit4Change);
}

// The vehicle's name is bound, so any IDNAME selects its own rows.
void VehicleRemindersTab::openFor(const QString& vehicleIdName) {
    guardedRun(QStringLiteral("openFor"), [this, &vehicleIdName] {
        Dataset& ds = dataset();
        ds.close();
        ds.setSql(QStringLiteral("SELECT * FROM REMINDER WHERE VEHICLEID = :vehicle"),
                  {{QStringLiteral(":vehicle"), Value(vehicleIdName)}});
        ds.open(app_.db.connection());
        setCreating(false);
        setButtons(true, false, false, false, false);
        showData();
    });
}

// ---- limits -------------------------------------------------------------------

void VehicleRemindersTab::limit1Change() {
    limitChange(0);
}
void VehicleRemindersTab::limit2Change() {
    limitChange(1);
}
void VehicleRemindersTab::limit3Change() {
    limitChange(2);
}
void VehicleRemindersTab::limit4Change() {
    limitChange(3);
}

void VehicleRemindersTab::limitChange(int index) {
    const LimitEdit& l = kLimits[index];
    const QByteArray handler = QByteArray(l.name) + "Change";
    guarded(app_.report, handler.constData(), [this, &l, index] {
        const std::optional<double> value =
            reminderstatus::storedLimit(limits_[index]->text(), app_.formats);
        if (value)
            app_.ini.set(*l.key, *value);
    });
    if (grid())
        grid()->viewport()->update();
}

// ---- save -----------------------------------------------------------------------

QString VehicleRemindersTab::editorText(const char* control) const {
    return FieldBinder::controlText(findChild<QWidget*>(QString::fromLatin1(control)));
}

QString VehicleRemindersTab::vehicleOfRow() const {
    const QString own = dataset().value(u"VEHICLEID").toString();
    if (!own.isEmpty())
        return own;
    const Dataset* vehicles = parentDataset();
    return vehicles && vehicles->isOpen() && !vehicles->isEmpty()
               ? vehicles->value(u"IDNAME").toString()
               : QString();
}

// A reminder of the odometer kind needs the vehicle's odometer; without a
// reading the edits are dropped.
void VehicleRemindersTab::btnSaveClick() {
    dropAfterSave_ = false;
    RecordPage::btnSaveClick();
    if (dropAfterSave_) {
        dropAfterSave_ = false;
        btnCancelClick();
    }
}

bool VehicleRemindersTab::validate() {
    const reminderstatus::Editor editor{
        editorText("dbremindername"), editorText("dbreminderstartdate"),
        editorText("dbreminderenddate"), editorText("dbreminderstartodometer"),
        editorText("dbreminderendodometer")};
    if (const auto refusal =
            reminderstatus::saveRefusal(editor, app_.formats, app_.clock().today())) {
        app_.dialogs().showMessage(app_.texts, "msg_1", reminderstatus::refusalTextId(*refusal),
                                   Dialogs::Kind::Warning, Dialogs::Ok);
        return false;
    }
    const bool odometerKind = editor.startDate.trimmed().isEmpty();
    if (odometerKind && reminders::currentOdometer(app_.db.connection(), vehicleOfRow()) <= 0) {
        app_.dialogs().showMessage(app_.texts, "msg_117", "msg_196", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        dropAfterSave_ = true;
        return false;
    }
    return true;
}

// DUE, MAXIMUM, STATUS and RUN of the saved range.
void VehicleRemindersTab::beforePost() {
    Dataset& ds = dataset();
    if (ds.value(u"VEHICLEID").toString().isEmpty())
        ds.setValue(u"VEHICLEID", Value(vehicleOfRow()));
    std::optional<reminderstatus::Computed> values = reminderstatus::dateStatus(
        storedDate(ds.value(u"STARTDATE")), storedDate(ds.value(u"ENDDATE")), app_.clock().today());
    if (!values && filled(ds.value(u"STARTODO")) && filled(ds.value(u"ENDODO")))
        values = reminderstatus::odometerStatus(
            ds.value(u"STARTODO").toDouble(0), ds.value(u"ENDODO").toDouble(0),
            reminders::currentOdometer(app_.db.connection(), ds.value(u"VEHICLEID").toString()));
    if (!values)
        return;
    ds.setValue(u"DUE", Value(values->due));
    ds.setValue(u"MAXIMUM", Value(values->maximum));
    ds.setValue(u"STATUS", Value(values->status));
    ds.setValue(u"RUN", Value(values->run));
}

void VehicleRemindersTab::afterSave() {
    shell_.ShowMainReminder();
}

void VehicleRemindersTab::afterDelete() {
    shell_.ShowMainReminder();
}
