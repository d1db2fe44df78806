/*
 * Builds a page with two tabs: the used-parts list with its edit form, and a list of parts that
 * recur. The base class does the record handling of the first tab from pageDeclaration; the second
 * has its own query, recurring_, which checkRecurringParts fills and the three kind boxes then
 * filter. The box partusedfilter_ serves both: a toggle rereads the first list at once, while the
 * recurring list takes it up at its next check. The two number edits on the second tab are also
 * settings, stored while the user types and read again whenever the page is shown.
 */
#include "services/partsusedpage.h"

#include "base/appcontext.h"
#include "base/settingscontrols.h"
#include "core/exceptions.h"
#include "core/typedinput.h"
#include "data/dataset.h"
#include "services/servicegrids.h"
#include "services/serviceparts.h"
#include "services/servicesdatasets.h"
#include "ui/datasetmodel.h"
#include "ui/fieldcaption.h"
#include "ui/formtable.h"
#include "ui/gridstyle.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/linetext.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/tabpages.h"
#include "ui/widgets/wraprow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// Static because the constructor passes the result to the base class, before the page's own
// members exist.
RecordPage::Declaration PartsUsedPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tb30");
    d.dataset = &services::tblPartUsed;
    d.firstButton = QStringLiteral("btnFirst19");
    d.lastButton = QStringLiteral("btnLast19");
    d.exportButton = QStringLiteral("btnExport20");
    d.record = QStringLiteral("PartUsed");
    // The names are taken by position, so the empty first one has to stay for the other four to
    // keep their places.
    d.buttons = RecordPage::ButtonNames{
        QString(), QStringLiteral("btnSavePartUsed"), QStringLiteral("btnDeletePartUsed"),
        QStringLiteral("btnCancelPartUsed"), QStringLiteral("btnRefreshPartUsed")};
    d.grid = QStringLiteral("DBGrid35");
    d.sortRule = &kPartsUsedSort;
    d.colourRule = &kPartsUsedColours;
    for (const char* column :
         {"ID", "SID", "PIID", "PARTNUMBER", "SUPPLIERID", "NAME", "FUEL", "QUANTITY", "UNITPRICE",
          "TOTALPRICE", "WARRANTYDAY", "WARRANTYODO", "PARTKIT"})
        d.gridColumns << QString::fromLatin1(column);
    // The title keys end in the column's position, from 0 for ID to 11 for WARRANTYODO. PARTKIT,
    // the last grid column, has no key here.
    d.columnTitles = {{"ID", "title_35_0"},           {"SID", "title_35_1"},
                      {"PIID", "title_35_2"},         {"PARTNUMBER", "title_35_3"},
                      {"SUPPLIERID", "title_35_4"},   {"NAME", "title_35_5"},
                      {"FUEL", "title_35_6"},         {"QUANTITY", "title_35_7"},
                      {"UNITPRICE", "title_35_8"},    {"TOTALPRICE", "title_35_9"},
                      {"WARRANTYDAY", "title_35_10"}, {"WARRANTYODO", "title_35_11"}};
    d.editHandler = QStringLiteral("dbpartusedunitpriceChange");
    d.gridHandler = QStringLiteral("DBGrid35CellClick");
    d.homeButton = QStringLiteral("btnHome24");
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.vehicleChecks = vehiclechecks::kFirst;
    return d;
}

namespace {

// Describes the edit form as data, in three columns parted by column(). The constructor uses this
// one description both to build the controls and to bind them to their fields, so a field added
// here reaches both steps.
form::Form partUsedForm() {
    form::Builder f;
    f.text("dbpartusedunitprice", "Unit Price", "UNITPRICE");
    f.text("dbpartusedtotalprice", "Total Price", "TOTALPRICE");
    f.column();
    f.date("dbpartusedwarrantydate", "Warranty Date", "WARRANTYDAY");
    f.text("dbpartusedwarrantyodo", "Warranty Odometer", "WARRANTYODO");
    f.column();
    f.memo("lbpartusednote", "Note", "NOTE", 3);
    return f.form();
}

// An edit of a whole number in a range, as typed; empty is allowed.
QLineEdit* numberEdit(QWidget* parent, const char* name, int top) {
    auto* edit = named<QLineEdit>(parent, name);
    // The validator limits what is typed, not what the program sets, and an empty text can remain.
    // That is why checkRecurringParts tests the texts again. The edit is the validator's parent
    // and deletes it.
    edit->setValidator(new QIntValidator(0, top, edit));
    edit->setMaximumWidth(80);
    return edit;
}

} // namespace

PartsUsedPage::PartsUsedPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent),
      recurring_(
          app.db.ownQuery(QStringLiteral("qryAdHocNoConn"), Tdbmodule::RefreshAllRule::Skip)) {
    auto* column = new QVBoxLayout(this);
    auto* tabs = new TabPages(this);
    column->addWidget(tabs);

    auto* used = named<QWidget>(tabs, "TabSheet68");
    tabs->addTab(used, QStringLiteral("Used Parts"));
    auto* usedColumn = new QVBoxLayout(used);
    usedColumn->addWidget(buildButtonBar([this](QWidget* bar, WrapRow* row) {
        row->addSpacing(12);
        partusedfilter_ = named<QCheckBox>(bar, "partusedfilter");
        partusedfilter_->setText(QStringLiteral("Filtered for Active Vehicle"));
        // Ticked before the toggled signal is connected at the end of the constructor, so this
        // does not start a read. It has to agree with filterShown_, which starts as true.
        partusedfilter_->setChecked(true);
        row->addWidget(partusedfilter_);
    }));
    const form::Form form = partUsedForm();
    pagelayout::addForm(usedColumn, form::build(form, used, app_.formats, app_.texts));
    auto* grid = named<GridView>(used, "DBGrid35");
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    pagelayout::addGrid(usedColumn, grid);
    tabs->addTab(buildRecurringSheet(tabs), QStringLiteral("Recurring Used Parts"));
    attach(form::bindings(form));
    // Shows up to four decimals and drops trailing zeros: 12.5 stays 12.5, and 3 appears without a
    // decimal point.
    for (const char* field : {"QUANTITY", "UNITPRICE", "TOTALPRICE", "WARRANTYODO"})
        model()->setNumberFormat(QString::fromLatin1(field), QStringLiteral("0.####"));

    connect(partusedfilter_, &QCheckBox::toggled, this, &PartsUsedPage::partusedfilterChange);
}

// Creates the second tab and sets the members that belong to it. The two edits, the three boxes
// and DBGrid71 are null until this has run, so code that uses them must not be called earlier.
QWidget* PartsUsedPage::buildRecurringSheet(QWidget* parent) {
    auto* page = named<QWidget>(parent, "TabSheet69");
    auto* v = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    v->addLayout(bar);
    bar->addWidget(new QLabel(QStringLiteral("Last days"), page));
    edtlastdays_ = numberEdit(page, "edtlastdays", 32000);
    bar->addWidget(edtlastdays_);
    bar->addWidget(new QLabel(QStringLiteral("Repeated more than"), page));
    edtrepeated_ = numberEdit(page, "edtrepeated", 1000);
    bar->addWidget(edtrepeated_);
    // Has to follow the creation of both edits, since it writes a text into each.
    showSettingsEdits();
    auto* check = namedButton(page, "btnRecurringParts", "Check");
    bar->addWidget(check);
    bar->addSpacing(12);
    // Makes one kind box. The box is ticked before its signal is connected; the other way round,
    // the first tick would call cbRecurrPartChange while the members for the boxes are still null.
    const auto box = [&](const char* name, const char* caption) {
        auto* b = named<QCheckBox>(page, name);
        b->setText(QString::fromLatin1(caption));
        b->setChecked(true);
        bar->addWidget(b);
        connect(b, &QCheckBox::toggled, this, &PartsUsedPage::cbRecurrPartChange);
        return b;
    };
    cbRecurrPart_ = box("cbRecurrPart", "parts");
    cbRecurrMaterial_ = box("cbRecurrMaterial", "material");
    cbRecurrFluid_ = box("cbRecurrFluid", "fluid");
    bar->addStretch();
    bar->addWidget(namedButton(page, "btnHome51", "Main"));

    DBGrid71 = named<GridView>(page, "DBGrid71");
    DBGrid71->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid71->verticalHeader()->hide();
    // The grid is the model's parent, so deleting DBGrid71 deletes the model as well; the
    // destructor relies on this.
    auto* model = new DatasetModel(*recurring_, app_.formats, DBGrid71);
    model->setFields({QStringLiteral("PARTNUMBER"), QStringLiteral("NAME"),
                      QStringLiteral("RECURRENCE"), QStringLiteral("FUEL"), QStringLiteral("PART"),
                      QStringLiteral("MATERIAL"), QStringLiteral("FLUID")});
    DBGrid71->setModel(model);
    // The odometer is passed as a function and not as a number, so each call gives the working
    // vehicle's reading at that moment.
    styleGrid(*DBGrid71, *model, app_, [this] { return app_.session.working.odometer(); });
    v->addWidget(DBGrid71, 1);

    connect(check, &QPushButton::clicked, this, &PartsUsedPage::btnRecurringPartsClick);
    // textEdited is sent for the user's typing and not for a text set by the program, so showing a
    // stored value does not store it again.
    connect(edtlastdays_, &QLineEdit::textEdited, this, &PartsUsedPage::edtlastdaysChange);
    connect(edtrepeated_, &QLineEdit::textEdited, this, &PartsUsedPage::edtrepeatedChange);
    return page;
}

// The recurring list's model follows the page's query: it goes first.
PartsUsedPage::~PartsUsedPage() {
    // Members are destroyed before the base class deletes its child widgets. Without this line the
    // model could still refer to a query that recurring_ has already let go.
    delete DBGrid71;
}

void PartsUsedPage::CloseRecurringParts() {
    recurring_->close();
}

void PartsUsedPage::DBGrid35CellClick() {
    gridCellClick();
}

// ---- the vehicle filter -----------------------------------------------------

void PartsUsedPage::partusedfilterChange() {
    guardedRun(QStringLiteral("partusedfilterChange"), [this] { showVehicleFilter(); });
}

// Edits not yet saved are dropped only when the user agrees; otherwise the
// box goes back to what the list shows.
void PartsUsedPage::showVehicleFilter() {
    const bool filtered = partusedfilter_->isChecked();
    // The list is left alone when it already shows the state of the box. A closed dataset is read
    // in any case, even if the box has not changed.
    if (filtered == filterShown_ && dataset().isOpen())
        return;
    if (hasPendingEdits() && !app_.dropEditsConfirmed()) {
        // Without the blocker, setting the box back would send toggled and enter this method a
        // second time.
        const QSignalBlocker quiet(partusedfilter_);
        partusedfilter_->setChecked(filterShown_);
        return;
    }
    Dataset& ds = dataset();
    // Covers a record still being edited as well as changes held in the dataset; both are
    // cancelled before the dataset is closed and given a new query.
    if (ds.isEditing() || ds.changeCount() > 0)
        ds.cancelUpdates();
    ds.close();
    // The working vehicle is read from the session at this point and bound as a parameter. Lines
    // with no VEHICLEID never match it, so they appear only in the unfiltered list.
    if (filtered)
        ds.setSql(QStringLiteral("SELECT * FROM PARTUSED WHERE VEHICLEID=:vehicle"),
                  {{QStringLiteral(":vehicle"), Value(app_.session.working.vehicle)}});
    else
        ds.setSql(QStringLiteral("SELECT * FROM PARTUSED"));
    ds.open(app_.db.connection());
    // Set only after open has returned. If open throws, filterShown_ keeps the state of the last
    // list read, and the next call does not take the new state as already shown.
    filterShown_ = filtered;
    // The edits are gone and the list is new, so the buttons are set first, then the data is
    // shown, and then the current row is treated as if it had been clicked.
    setButtons(true, false, false, false, false);
    showData();
    gridCellClick();
}

// ---- Delete ------------------------------------------------------------------

// The stock is not given back: the user is told so before being asked.
void PartsUsedPage::btnDeleteClick() {
    const Operation operation(*this);
    guardedRun(handlerName("Delete"), [this] {
        const Dataset& ds = dataset();
        // An ID without a usable number counts as 0 and ends here, as an empty list does; only a
        // line with an ID of 1 or more goes on.
        if (!ds.isOpen() || ds.isEmpty() || ds.value(u"ID").toInt64(0) < 1)
            return;
        // The right is checked before the message, so a user without it does not get the warning
        // about the stock. The message offers only Ok and its result is not used; the deletion
        // itself is left to deleteRecord.
        if (!app_.rightGranted('D', "msg_27"))
            return;
        app_.dialogs().showMessage(app_.texts, "msg_77", "msg_84", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        deleteRecord();
    });
}

// ---- recurring parts -----------------------------------------------------------

void PartsUsedPage::btnRecurringPartsClick() {
    guardedRun(QStringLiteral("btnRecurringPartsClick"), [this] { checkRecurringParts(); });
}

// The period and the threshold are whole numbers, bound into the query; a
// text that is not one is reported and nothing is read.
void PartsUsedPage::checkRecurringParts() {
    const QString days = edtlastdays_->text().trimmed();
    const QString threshold = edtrepeated_->text().trimmed();
    // With either text empty the check ends without a message, and both the list and the kind
    // boxes stay as they were.
    if (days.isEmpty() || threshold.isEmpty())
        return;
    // The kind boxes are ticked again for the new list. Without the blocker each change would call
    // cbRecurrPartChange and filter the old list just before it is replaced.
    for (QCheckBox* b : {cbRecurrPart_, cbRecurrMaterial_, cbRecurrFluid_}) {
        const QSignalBlocker quiet(b);
        b->setChecked(true);
    }
    // The results are used without testing for a missing number, so the return on empty texts
    // above has to stay. Both numbers are read before the query is opened, so a refused threshold
    // leaves the old list in place.
    const int period = *typed::wholeNumber(fieldCaption(edtlastdays_), days);
    const int repeated = *typed::wholeNumber(fieldCaption(edtrepeated_), threshold);
    // Reads the vehicle box of the first tab directly and not filterShown_. When it is not ticked,
    // no vehicle is passed on.
    const std::optional<QString> vehicle =
        partusedfilter_->isChecked() ? std::optional<QString>(app_.session.working.vehicle)
                                     : std::nullopt;
    serviceparts::openRecurringParts(*recurring_, app_.db.connection(), period, repeated, vehicle,
                                     app_.clock().now());
}

// Passes on the state of all three boxes whichever one changed, so the result does not depend on
// the order of the clicks.
void PartsUsedPage::cbRecurrPartChange() {
    guardedRun(QStringLiteral("cbRecurrPartChange"), [this] {
        serviceparts::filterRecurringKinds(*recurring_, cbRecurrPart_->isChecked(),
                                           cbRecurrMaterial_->isChecked(),
                                           cbRecurrFluid_->isChecked());
    });
}

// ---- the two settings edits ---------------------------------------------------

// The period and the threshold are settings controls: they show the value
// the settings hold (loaded after the page is made, so read again at each
// showing) and a typed value is stored through the control's own handler.
void PartsUsedPage::showSettingsEdits() {
    SettingsControls* settings = shell_.settingsControls();
    for (QLineEdit* edit : {edtlastdays_, edtrepeated_}) {
        const QString name = edit->objectName();
        // The object name is the key to the setting, so renaming an edit cuts it off from its
        // stored value. Without a settings object the control's initial text is shown; that lookup
        // is used without a null test, so both names must be known to findSettingsControl.
        const QString text =
            settings ? settings->text(name) : QString(findSettingsControl(name)->initialText);
        showLineText(*edit, text);
    }
}

// Without a settings object the typed text stays in the edit and is not stored.
void PartsUsedPage::storeSetting(QLineEdit* edit) {
    if (SettingsControls* settings = shell_.settingsControls())
        settings->setText(edit->objectName(), edit->text());
}

// After the base class has handled the event the edits are read again, so a setting changed while
// the page was hidden appears now.
void PartsUsedPage::showEvent(QShowEvent* event) {
    RecordPage::showEvent(event);
    showSettingsEdits();
}

// Runs at each change while typing: entering 90 passes on 9 first and then 90.
void PartsUsedPage::edtlastdaysChange() {
    guardedRun(QStringLiteral("edtlastdaysChange"), [this] { storeSetting(edtlastdays_); });
}

void PartsUsedPage::edtrepeatedChange() {
    guardedRun(QStringLiteral("edtrepeatedChange"), [this] { storeSetting(edtrepeated_); });
}
