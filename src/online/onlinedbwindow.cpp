/*
 * Lets the user compare the working vehicle with a vehicle table shared through a server and put
 * that vehicle's own row into it. prepare fills the form from the local database before the dialog
 * runs; connecting then downloads the shared file to one local copy, which showTable reads into
 * the grid, the pick lists and the form. An update downloads again, changes that copy and uploads
 * it together with the time that the last successful download left in fetchedTime_. updatebtn
 * stays disabled until a connect has succeeded, so the form has met the shared data before it can
 * be sent.
 */
#include "online/onlinedbwindow.h"

#include "base/appcontext.h"
#include "base/dialogs.h"
#include "base/guarded.h"
#include "base/settingskeys.h"
#include "core/exceptions.h"
#include "core/onlinedata.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "online/onlineserver.h"
#include "online/webdb.h"
#include "ui/backgroundwork.h"
#include "ui/fieldfocus.h"
#include "ui/qtdialogs.h"
#include "ui/recordpage.h"
#include "ui/widgets/named.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The user's online ID counts as set unless it is one blank, empty or "0".
bool idSet(const QString& id) {
    return !(id == QLatin1String(" ") || id.isEmpty() || id == QLatin1String("0"));
}

// Gives an empty string when SETTINGS has no WEBUSERID row, which idSet treats the same as an ID
// that was never chosen.
QString webUserId(Connection& db) {
    Statement q =
        db.prepare(QStringLiteral("SELECT VALUE FROM SETTINGS WHERE PARAMETER='WEBUSERID'"));
    return q.step() ? q.value(0).toString() : QString();
}

// The box is editable so that a text outside its list can be typed, and so that setCurrentText can
// show a value the list does not hold; prepare relies on this, because it fills the boxes while
// their lists are still empty.
QComboBox* pickList(QWidget* parent, const char* name) {
    auto* box = named<QComboBox>(parent, name);
    box->setEditable(true);
    box->setMinimumContentsLength(14);
    return box;
}

// The title picture of the sorted column: a small arrow pointing up for the
// ascending order, down for the descending one.
QIcon directionImage(bool descending) {
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40));
    // Y grows downwards in the picture, so the descending arrow has its base at y = 3 and its tip
    // at y = 10, and the ascending one its base at y = 9 and its tip at y = 2.
    const QPolygonF arrow =
        descending ? QPolygonF{{1, 3}, {11, 3}, {6, 10}} : QPolygonF{{1, 9}, {11, 9}, {6, 2}};
    p.drawPolygon(arrow);
    return QIcon(picture);
}

} // namespace

// Builds the controls and leaves the vehicle's data to prepare, which must run before the dialog
// is shown. The fields disabled here hold values the user may see but not edit.
OnlineVehicleDatabaseWindow::OnlineVehicleDatabaseWindow(AppContext& app, PageShell& shell,
                                                         QWidget* parent)
    : QDialog(parent), app_(app), shell_(shell) {
    setObjectName(QStringLiteral("onlinefrm"));
    setWindowTitle(QStringLiteral("Online Vehicle Database"));
    setModal(true);
    auto* page = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* userLabel = new QLabel(QStringLiteral("User ID (it can not be modified later)"), this);
    top->addWidget(userLabel);
    onlineuserid = named<QLineEdit>(this, "onlineuserid");
    userLabel->setBuddy(onlineuserid);
    top->addWidget(onlineuserid);
    onlinecreateuserbtn = namedButton(this, "onlinecreateuserbtn", "Create");
    top->addWidget(onlinecreateuserbtn);
    top->addStretch();
    onlineautoconnect = named<QCheckBox>(this, "onlineautoconnect");
    onlineautoconnect->setText(QStringLiteral("connect automatically"));
    top->addWidget(onlineautoconnect);
    page->addLayout(top);

    onlinevehicle = named<QLabel>(this, "onlinevehicle");
    page->addWidget(onlinevehicle);

    auto* fields = new QHBoxLayout;
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    onlinevehicleid = named<QLineEdit>(this, "onlinevehicleid");
    // Not editable, because this text together with the user ID picks out the user's own row in
    // the shared table.
    onlinevehicleid->setEnabled(false);
    left->addRow(QStringLiteral("Vehicle"), onlinevehicleid);
    onlineyear = pickList(this, "onlineyear");
    left->addRow(QStringLiteral("Year"), onlineyear);
    onlinemaker = pickList(this, "onlinemaker");
    left->addRow(QStringLiteral("Maker"), onlinemaker);
    onlinemodel = pickList(this, "onlinemodel");
    left->addRow(QStringLiteral("Model"), onlinemodel);
    onlineengine = pickList(this, "onlineengine");
    left->addRow(QStringLiteral("Engine"), onlineengine);
    onlinetransmission = pickList(this, "onlinetransmission");
    left->addRow(QStringLiteral("Transmission"), onlinetransmission);
    onlinefuel = pickList(this, "onlinefuel");
    left->addRow(QStringLiteral("Fuel"), onlinefuel);
    onlinebody = pickList(this, "onlinebody");
    right->addRow(QStringLiteral("Body"), onlinebody);
    onlinetype = pickList(this, "onlinetype");
    right->addRow(QStringLiteral("Type"), onlinetype);
    onlinebhp = named<QLineEdit>(this, "onlinebhp");
    right->addRow(QStringLiteral("BHP"), onlinebhp);
    onlinekw = named<QLineEdit>(this, "onlinekw");
    right->addRow(QStringLiteral("kW"), onlinekw);
    onlineactive = named<QCheckBox>(this, "onlineactive");
    onlineactive->setText(QStringLiteral("Active"));
    right->addRow(QString(), onlineactive);
    onlineodometer = named<QLineEdit>(this, "onlineodometer");
    onlinedistance = named<QLineEdit>(this, "onlinedistance");
    onlineconsumption = named<QLineEdit>(this, "onlineconsumption");
    for (QLineEdit* e : {onlineodometer, onlinedistance, onlineconsumption})
        e->setEnabled(false);
    right->addRow(QStringLiteral("Odometer"), onlineodometer);
    right->addRow(QStringLiteral("Distance"), onlinedistance);
    right->addRow(QStringLiteral("Consumption"), onlineconsumption);
    onlinemethod = named<QComboBox>(this, "onlinemethod");
    for (const char* method : consumptionMethods())
        onlinemethod->addItem(QString::fromLatin1(method));
    // Starts with no unit chosen, since a filled combo box would otherwise show its first item;
    // updatebtnClick reads index -1 as a missing entry and asks for it.
    onlinemethod->setCurrentIndex(-1);
    right->addRow(QStringLiteral("Unit"), onlinemethod);
    qfillups = named<QLineEdit>(this, "qfillups");
    // Never shown: the field only carries the fill-up count from prepare to the record built in
    // updatebtnClick.
    qfillups->hide();
    fields->addLayout(left);
    fields->addLayout(right);
    page->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    connectbtn = namedButton(this, "connectbtn", "Connect");
    updatebtn = namedButton(this, "updatebtn", "Update");
    // Only a successful connectbtnClick enables this button.
    updatebtn->setEnabled(false);
    closebtn = namedButton(this, "closebtn", "Close");
    buttons->addWidget(connectbtn);
    buttons->addWidget(updatebtn);
    buttons->addStretch();
    buttons->addWidget(closebtn);
    page->addLayout(buttons);

    onlinedbgrid = named<QTableWidget>(this, "onlinedbgrid");
    onlinedbgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    onlinedbgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    onlinedbgrid->verticalHeader()->hide();
    onlinedbgrid->horizontalHeader()->setSectionsClickable(true);
    page->addWidget(onlinedbgrid, 1);
    resize(900, 640);

    connect(connectbtn, &QPushButton::clicked, this, &OnlineVehicleDatabaseWindow::connectbtnClick);
    connect(updatebtn, &QPushButton::clicked, this, &OnlineVehicleDatabaseWindow::updatebtnClick);
    connect(closebtn, &QPushButton::clicked, this, &OnlineVehicleDatabaseWindow::ClosebtnClick);
    connect(onlinecreateuserbtn, &QPushButton::clicked, this,
            &OnlineVehicleDatabaseWindow::onlinecreateuserbtnClick);
    connect(onlinedbgrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &OnlineVehicleDatabaseWindow::onlinedbgridTitleClick);
    // The stored state is set before the toggled signal is connected, so that opening the window
    // does not write the setting back.
    onlineautoconnect->setChecked(app_.ini.get(keys::OnlineAutoConnect));
    connect(onlineautoconnect, &QCheckBox::toggled, this,
            &OnlineVehicleDatabaseWindow::onlineautoconnectChange);
}

// Download, check, change and upload all meet in this one file in the program folder, so a new
// download replaces what the previous one left there.
QString OnlineVehicleDatabaseWindow::localCopy() const {
    return QDir(app_.programFolder()).filePath(QString::fromLatin1(webdb::kFileName));
}

// kind is a Dialogs::Kind passed as an int and cast back here, so callers must pass a value of
// that enumeration. The title is msg_267 for all messages shown this way.
void OnlineVehicleDatabaseWindow::message(const char* textId, int kind) {
    app_.dialogs().showMessage(app_.texts, "msg_267", textId, static_cast<Dialogs::Kind>(kind),
                               Dialogs::Ok);
}

// Loads the form from the settings, the local database and the session. It runs once, before the
// modal loop, and may already start the download at its end.
void OnlineVehicleDatabaseWindow::prepare() {
    // The window font of the settings, its colour as the text colour.
    Dialogs::Font font;
    font.name = app_.ini.get(keys::FontName);
    font.charSet = app_.ini.get(keys::FontCharSet);
    font.color = app_.ini.get(keys::FontColor);
    font.size = app_.ini.get(keys::FontSize);
    font.style = app_.ini.get(keys::FontStyle);
    setFont(toQFont(font));
    // A colour that does not convert to a valid one leaves the palette as it is, so the text keeps
    // its default colour.
    if (const QColor text = toQColor(font.color); text.isValid()) {
        QPalette colours = palette();
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            colours.setColor(role, text);
        setPalette(colours);
    }

    Connection& db = app_.db.connection();
    const QString id = webUserId(db);
    // An ID already set locks both the field and the Create button, as it can be chosen only once.
    // The unset forms, such as "0", are shown as an empty field.
    const bool set = idSet(id);
    onlineuserid->setText(set ? id : QString());
    onlineuserid->setEnabled(!set);
    onlinecreateuserbtn->setEnabled(!set);

    const QString vehicle = app_.session.working.vehicle;
    Statement v = db.prepare(
        QStringLiteral("SELECT IDNAME, YEAR, MAKER, MODEL, ENGINE, TRANSMISSION, FUELTYPE1, TYPE, "
                       "CATEGORY, HP, KW, ACTIVE FROM VEHICLE WHERE IDNAME=?1"));
    v.bind(1, Value(vehicle));
    if (v.step()) {
        // A NULL column becomes an empty text, which updatebtnClick then reports as missing if the
        // field is a required one.
        const auto text = [&v](int c) {
            return v.value(c).isNull() ? QString() : v.value(c).toString();
        };
        // Reads the ID from its field, so the field has to be filled before this point.
        onlinevehicle->setText(text(0) + QStringLiteral(" by ") + onlineuserid->text());
        onlinevehicleid->setText(text(0));
        QComboBox* boxes[] = {onlineyear,         onlinemaker, onlinemodel, onlineengine,
                              onlinetransmission, onlinefuel,  onlinebody,  onlinetype};
        // The boxes follow the order of the selected columns, shifted by one because column 0 is
        // IDNAME. For example i = 0 reads YEAR from column 1, i = 6 puts TYPE into onlinebody and
        // i = 7 puts CATEGORY into onlinetype. A change to the SELECT must keep both orders in
        // step.
        for (int i = 0; i < 8; ++i)
            boxes[i]->setCurrentText(text(i + 1));
        onlinebhp->setText(text(9));
        onlinekw->setText(text(10));
        onlineactive->setChecked(v.value(11).toInt64(0) != 0);
    }
    // These two come from the session and not from the VEHICLE row, so they are set even when the
    // query found none.
    onlineodometer->setText(app_.session.working.odometer());
    onlinedistance->setText(app_.session.working.coveredDistance());
    if (!onlinevehicleid->text().isEmpty()) {
        updatebtn->setEnabled(false);
        connectbtn->setEnabled(true);
    }
    // The vehicle's bound: a vehicle name never becomes SQL text.
    Statement avg = db.prepare(QStringLiteral(
        "SELECT AVG(CONSUMPTION), COUNT(CONSUMPTION) FROM FUEL WHERE CONSUMPTION<>'0' AND "
        "VEHICLEID=?1"));
    avg.bind(1, Value(vehicle));
    // AVG and COUNT see the same rows: those with a consumption of '0' or NULL drop out of both.
    // With no row left the average is NULL and the field stays empty, while the count is 0.
    if (avg.step()) {
        const Value average = avg.value(0);
        // Rounded to the decimals of the settings: with "2" an average of 7.456 is shown as 7.46.
        // A setting that is no number gives 0 decimals. The shown text is also what updatebtnClick
        // parses and sends, so the shared value is the rounded one.
        onlineconsumption->setText(
            average.isNull() ? QString()
                             : QString::number(average.toDouble(0), 'f',
                                               app_.ini.get(keys::Decimal).trimmed().toInt()));
        qfillups->setText(avg.value(1).toString());
    }
    // click() does nothing on a disabled button, so this depends on connectbtn being enabled by
    // now. All fields must be filled first, because showTable looks for the own row by the two ID
    // fields.
    if (app_.ini.get(keys::OnlineAutoConnect))
        connectbtn->click();
}

// Fetches and checks the shared file off the GUI thread. A failed transfer
// or a file that is no shared vehicle database: `missingTextId` shown as a
// message of `kind`, false.
bool OnlineVehicleDatabaseWindow::download(const char* missingTextId, int kind) {
    // The grid and the old copy go first, so that a failed transfer can not leave earlier data
    // looking like the current state.
    onlinedbgrid->setRowCount(0);
    QFile::remove(localCopy());
    // Read here, before the work starts, so that the worker gets a finished account and does not
    // touch the settings itself.
    const onlineserver::WebDbAccount account = onlineserver::webDbAccount(app_.ini);
    const QString path = localCopy();
    qint64 time = -1;
    const auto failed =
        runWaiting(window(), QStringLiteral("Downloading the online vehicle database ..."),
                   [&](const WorkProgress& progress) {
                       time = webdb::fetch(account, path, progress, progress.cancelFlag());
                   });
    if (failed) {
        // Removes whatever a broken or cancelled transfer may have written, so a file at this path
        // can not be taken for a complete download.
        QFile::remove(path);
        // transferRefusalTold returning true means the user has already been told, so the general
        // message is left out to avoid a second one.
        if (!transferRefusalTold(app_, *failed, "msg_122"))
            message(missingTextId, kind);
        return false;
    }
    // Stored only after success; updatebtnClick hands it to publish, which needs it to notice a
    // file changed on the server since this download.
    fetchedTime_ = time;
    return true;
}

// Reads the local copy into the grid, rebuilds the pick lists and, if the user's own row is found,
// lays its values over the form. The last step replaces edits in the form, so it must not run
// between the user's typing and the reading of the fields in updatebtnClick.
void OnlineVehicleDatabaseWindow::showTable() {
    const webdb::Table table = webdb::read(localCopy());
    onlinedbgrid->clear();
    // clear() has deleted the title items along with their arrows, so no column counts as sorted
    // any more. descending_ is kept, so a column goes on alternating from its last direction.
    sortedColumn_ = -1;
    onlinedbgrid->setColumnCount(static_cast<int>(table.columns.size()));
    onlinedbgrid->setHorizontalHeaderLabels(table.columns);
    onlinedbgrid->setRowCount(static_cast<int>(table.rows.size()));
    int own = -1;
    for (int r = 0; r < static_cast<int>(table.rows.size()); ++r) {
        const QStringList& row = table.rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < row.size(); ++c)
            onlinedbgrid->setItem(r, c, new QTableWidgetItem(row.at(c)));
        // Column 0 holds the user ID and column 2 the vehicle, and the first row matching both
        // wins. The grid is filled in the order of table.rows and not sorted here, so own is valid
        // as an index into both.
        if (own < 0 && row.at(0) == onlineuserid->text() && row.at(2) == onlinevehicleid->text())
            own = r;
    }
    // The pick lists offer what others entered, first seen first.
    const std::pair<QComboBox*, const char*> lists[] = {
        {onlinemaker, "MAKER"},   {onlinemodel, "MODEL"},
        {onlineengine, "ENGINE"}, {onlinetransmission, "TRANSMISSION"},
        {onlinefuel, "FUEL"},     {onlinebody, "BODY"},
        {onlinetype, "TYPE"}};
    for (const auto& [box, column] : lists) {
        // clear() also empties the edit text, so what the user typed or prepare loaded is saved
        // before it and put back after it.
        const QString kept = box->currentText();
        // The names must be columns of the table that was read: indexOf gives -1 for an unknown
        // one, and at() takes only a valid index.
        const qsizetype at = table.columns.indexOf(QString::fromLatin1(column));
        box->clear();
        for (const QStringList& row : table.rows) {
            const QString value = row.at(at);
            // Empty values are skipped and repeated ones added once. The match is exact, so
            // "Diesel" and "diesel" become two entries.
            if (!value.isEmpty() && box->findText(value, Qt::MatchExactly) < 0)
                box->addItem(value);
        }
        box->setCurrentText(kept);
    }
    if (own >= 0) {
        const QStringList& row = table.rows[static_cast<std::size_t>(own)];
        const auto value = [&](const char* column) {
            return row.at(table.columns.indexOf(QString::fromLatin1(column)));
        };
        const std::pair<QComboBox*, const char*> boxes[] = {{onlineyear, "YEAR"},
                                                            {onlinemaker, "MAKER"},
                                                            {onlinemodel, "MODEL"},
                                                            {onlineengine, "ENGINE"},
                                                            {onlinetransmission, "TRANSMISSION"},
                                                            {onlinefuel, "FUEL"},
                                                            {onlinebody, "BODY"},
                                                            {onlinetype, "TYPE"}};
        // An empty shared value keeps what prepare took from the local database, so a gap in the
        // shared row does not wipe the form.
        for (const auto& [box, column] : boxes)
            if (!value(column).isEmpty())
                box->setCurrentText(value(column));
        if (!value("BHP").isEmpty())
            onlinebhp->setText(value("BHP"));
        if (!value("KW").isEmpty())
            onlinekw->setText(value("KW"));
        onlineactive->setChecked(value("ACTIVE") == QLatin1String("1"));
        // A unit that is not in the list gives index -1, which clears the choice and makes the
        // next update ask for it.
        onlinemethod->setCurrentIndex(onlinemethod->findText(value("METHOD")));
        onlinedbgrid->selectRow(own);
    }
    onlinedbgrid->resizeColumnsToContents();
}

// Sorted as the two indexes "ASC_" and "DESC_" + the field name would order
// the rows; the title tells the direction by its picture and keeps the
// index's name as its data.
void OnlineVehicleDatabaseWindow::onlinedbgridTitleClick(int column) {
    // An empty grid has nothing to sort; this also covers the time after a download has removed
    // the rows but the old titles still stand.
    if (onlinedbgrid->rowCount() == 0 || column < 0 || column >= onlinedbgrid->columnCount())
        return;
    QTableWidgetItem* title = onlinedbgrid->horizontalHeaderItem(column);
    if (!title)
        return;
    // New entries start as descending, so that the flip below makes the first click on a column
    // ascending. For MAKER the first click gives ASC_MAKER, the second DESC_MAKER.
    if (descending_.size() < onlinedbgrid->columnCount())
        descending_.resize(onlinedbgrid->columnCount(), true);
    const bool descending = !descending_[column];
    descending_[column] = descending;
    // The cells were made from strings, so numbers sort as text too: "10" comes before "9" in
    // ascending order.
    onlinedbgrid->sortItems(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Only one title may carry the arrow and the index name. When the same column is clicked again
    // there is nothing to clear, as both are overwritten below.
    if (sortedColumn_ >= 0 && sortedColumn_ != column)
        if (QTableWidgetItem* previous = onlinedbgrid->horizontalHeaderItem(sortedColumn_)) {
            previous->setIcon(QIcon());
            previous->setData(Qt::UserRole, QVariant());
        }
    title->setIcon(directionImage(descending));
    title->setData(Qt::UserRole,
                   (descending ? QStringLiteral("DESC_") : QStringLiteral("ASC_")) + title->text());
    sortedColumn_ = column;
}

// The buttons change only after the table has been shown; a failed download leaves them as they
// were, so the user can try again.
void OnlineVehicleDatabaseWindow::connectbtnClick() {
    guarded(app_.report, "connectbtnClick", [this] {
        if (!download("msg_273", static_cast<int>(Dialogs::Kind::Warning)))
            return;
        showTable();
        updatebtn->setEnabled(true);
        connectbtn->setEnabled(false);
    });
}

// Reserves an ID on this side only: it is checked against a freshly downloaded table and stored in
// SETTINGS. Nothing is uploaded here; the ID reaches the shared file with an update.
void OnlineVehicleDatabaseWindow::onlinecreateuserbtnClick() {
    guarded(app_.report, "onlinecreateuserbtnClick", [this] {
        if (!app_.rightGranted('S', "msg_26"))
            return;
        const QString id = onlineuserid->text();
        if (id.isEmpty())
            return;
        // A new download, so that the check below also sees IDs added since the last connect.
        if (!download("msg_268", static_cast<int>(Dialogs::Kind::Error)))
            return;
        if (webdb::userIdTaken(localCopy(), id)) {
            message("msg_269", static_cast<int>(Dialogs::Kind::Error));
            return;
        }
        Connection& db = app_.db.connection();
        Transaction transaction(db);
        // An UPDATE adds no row, so the WEBUSERID row has to exist in SETTINGS already.
        Statement store =
            db.prepare(QStringLiteral("UPDATE SETTINGS SET VALUE=?1 WHERE PARAMETER='WEBUSERID'"));
        store.bind(1, Value(id));
        store.step();
        transaction.commit();
        // Locked only after the commit, so an exception while storing leaves the field and the
        // button usable.
        onlineuserid->setEnabled(false);
        onlinecreateuserbtn->setEnabled(false);
        message("msg_271", static_cast<int>(Dialogs::Kind::Information));
    });
}

// Checks the form, downloads the current file, enters the vehicle into that copy and uploads it.
// Starting from a new download keeps the rows others have added since the connect.
void OnlineVehicleDatabaseWindow::updatebtnClick() {
    guarded(app_.report, "updatebtnClick", [this] {
        // Body and type are not required, nor are the figures the user can not edit. The texts are
        // copied together with their controls, so that the missing ones can be handed to
        // tellMissing.
        const std::pair<QWidget*, QString> required[] = {
            {onlineuserid, onlineuserid->text()},
            {onlinevehicleid, onlinevehicleid->text()},
            {onlineyear, onlineyear->currentText()},
            {onlinemaker, onlinemaker->currentText()},
            {onlinemodel, onlinemodel->currentText()},
            {onlineengine, onlineengine->currentText()},
            {onlinetransmission, onlinetransmission->currentText()},
            {onlinefuel, onlinefuel->currentText()},
            {onlinebhp, onlinebhp->text()},
            {onlinekw, onlinekw->text()},
            {onlinemethod,
             onlinemethod->currentIndex() < 0 ? QString() : onlinemethod->currentText()}};
        std::vector<QWidget*> missing;
        for (const auto& [control, text] : required) {
            if (text.isEmpty())
                missing.push_back(control);
        }
        if (!missing.empty()) {
            tellMissing(app_, "msg_267", missing);
            return;
        }
        if (!download("msg_268", static_cast<int>(Dialogs::Kind::Error)))
            return;
        // The record is taken from the form and not from the table just downloaded, so the user's
        // edits win over an older row of the same vehicle.
        webdb::Vehicle v;
        v.userId = onlineuserid->text();
        v.vehicleId = onlinevehicleid->text();
        v.date = app_.clock().today();
        v.year = onlineyear->currentText();
        v.maker = onlinemaker->currentText();
        v.model = onlinemodel->currentText();
        v.engine = onlineengine->currentText();
        v.transmission = onlinetransmission->currentText();
        v.fuel = onlinefuel->currentText();
        v.body = onlinebody->currentText();
        v.type = onlinetype->currentText();
        v.bhp = onlinebhp->text();
        v.kw = onlinekw->text();
        v.odometer = onlineodometer->text();
        v.distance = onlinedistance->text();
        // The position in the list filled from consumptionMethods, not the text, so the order of
        // that list matters. It can not be -1 here, as the check above has returned in that case.
        v.methodItem = onlinemethod->currentIndex();
        v.active = onlineactive->isChecked();
        v.fillups = qfillups->text();
        bool ok = false;
        const double c = onlineconsumption->text().toDouble(&ok);
        // An empty consumption field, as prepare leaves it when there are no usable fill-ups, does
        // not parse, and the record keeps its default.
        if (ok)
            v.consumption = c;
        v.decimals = app_.ini.get(keys::Decimal).trimmed().toInt();
        webdb::upsert(localCopy(), v);

        const onlineserver::WebDbAccount account = onlineserver::webDbAccount(app_.ini);
        const QString path = localCopy();
        // Copied so that the worker uses a local value and does not reach into the window's
        // member.
        const qint64 fetched = fetchedTime_;
        // A refused or broken upload (a file another user changed meanwhile
        // is not overwritten) leaves the server's file as it was.
        const auto failed =
            runWaiting(window(), QStringLiteral("Uploading the online vehicle database ..."),
                       [&](const WorkProgress& progress) {
                           webdb::publish(account, path, fetched, progress, progress.cancelFlag());
                       });
        // Three outcomes: success shows msg_270, a failure not yet told shows msg_268, and a
        // failure transferRefusalTold has already reported shows nothing more.
        if (!failed || !transferRefusalTold(app_, *failed, "msg_122"))
            message(failed ? "msg_268" : "msg_270",
                    static_cast<int>(failed ? Dialogs::Kind::Error : Dialogs::Kind::Information));
        // The download emptied the grid, so it is filled again after a failed upload as well, from
        // the local copy with the change in it.
        if (QFile::exists(path))
            showTable();
    });
}

// Puts both buttons back to the state before a connect and then ends the dialog; closeEvent does
// the same when the window itself is closed.
void OnlineVehicleDatabaseWindow::ClosebtnClick() {
    guarded(app_.report, "ClosebtnClick", [this] {
        updatebtn->setEnabled(false);
        connectbtn->setEnabled(true);
        QDialog::reject();
    });
}

void OnlineVehicleDatabaseWindow::closeEvent(QCloseEvent* event) {
    updatebtn->setEnabled(false);
    connectbtn->setEnabled(true);
    QDialog::closeEvent(event);
}

// Written at each toggle, without waiting for the window to close; the next prepare acts on it.
void OnlineVehicleDatabaseWindow::onlineautoconnectChange() {
    guarded(app_.report, "onlineautoconnectChange",
            [this] { app_.ini.set(keys::OnlineAutoConnect, onlineautoconnect->isChecked()); });
}

// Opens the window only if webDbSet returns true. The dialog lives on the stack for one modal run,
// and prepare comes first so that it appears already filled; with the automatic connection the
// download also runs before it is shown.
void openOnlineVehicleDatabase(AppContext& app, PageShell& shell, QWidget* window) {
    guarded(app.report, "onlinedbbtnClick", [&] {
        if (!onlineserver::webDbSet(app, window))
            return;
        OnlineVehicleDatabaseWindow dialog(app, shell, window);
        dialog.prepare();
        app.dialogs().modal(dialog);
    });
}
