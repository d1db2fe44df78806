#include "vehicles/picturespage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "data/moduledatasets.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/waitcursor.h"
#include "ui/widgets/named.h"
#include "ui/widgets/wraprow.h"
#include "vehicles/vehiclegrids.h"
#include "vehicles/vehiclepayments.h"
#include "vehicles/vehiclesdatasets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The list grid, on the tab Data of the page control under the fields.
constexpr char kGrid[] = "DBGrid47";

RecordPage::Declaration picturesDeclaration() {
    RecordPage::Declaration d;
    d.list = recordlist::kVehicleDetails;
    d.page = QStringLiteral("tsPictures");
    d.dataset = &vehicles::tblPicture;
    d.record = QStringLiteral("Picture");
    d.grid = QString::fromLatin1(kGrid);
    d.colourRule = &kPictureColours;
    d.editHandler = QStringLiteral("dbpicturenameChange");
    d.gridColumns = {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("TYPE"),
                     QStringLiteral("ACTIVE")};
    d.columnTitles = {{"ID", "title_47_0"},
                      {"NAME", "title_47_1"},
                      {"TYPE", "title_47_2"},
                      {"ACTIVE", "title_47_3"}};
    d.gridHandler = QStringLiteral("DBGrid47CellClick");
    d.keyControls = {QStringLiteral("dbpicturename")};
    d.keysRequired = true;
    d.vehicle = RecordPage::VehicleBinding::VehicleRow;
    d.vehicleChecks = vehiclechecks::kSaveTestsRow;
    d.parentDataset = &moduledata::tblVehicle;
    return d;
}

// The fields over a page control of the list and the picture shown, browsed
// with "+" and "-".
form::Form picturesForm(QPushButton*& up, QPushButton*& down) {
    form::Builder f;
    f.text("dbpicturename", "Name", "NAME");
    f.lookup("dbpicturetype", "Type", "TYPE").offers(offers::list(30)).plus("btnadd36");
    f.memo("dbpicturenote", "Note", "NOTE");
    f.check("dbpictureactive", "Active", "ACTIVE");
    f.text("dbpicturepath", "Path", "PATH").readOnly();
    f.subTab(nullptr, "Data", "picturetabs");
    f.grid(kGrid);
    f.subTab(nullptr, "Picture");
    f.picture("dbpicture", "PICTURE").minimum({32, 32}).grow();
    f.button("btnPictureUp", "+").to(up);
    f.beside().button("btnPictureDown", "-").to(down);
    return f.form();
}

} // namespace

PicturesPage::PicturesPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, picturesDeclaration(), shell, parent) {
    buildWidgets();
    grid()->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Every record operation leaves the file buttons off; a grid click turns
    // them on for the row clicked.
    for (const char* name : {"btnNewPicture", "btnDeletePicture", "btnCancelPicture"})
        connect(button(QString::fromLatin1(name)), &QPushButton::clicked, this,
                [this] { setFileButtons(false, false, false); });
    connect(btnAttachPictureFile_, &QPushButton::clicked, this,
            &PicturesPage::btnAttachPictureFileClick);
    connect(btnOpenPicture_, &QPushButton::clicked, this, &PicturesPage::btnOpenPictureClick);
    connect(btnSaveAttachPicture_, &QPushButton::clicked, this,
            &PicturesPage::btnSaveAttachPictureClick);
    connect(btnPictureUp_, &QPushButton::clicked, this, &PicturesPage::btnPictureUpClick);
    connect(btnPictureDown_, &QPushButton::clicked, this, &PicturesPage::btnPictureDownClick);
}

// The list takes the spare height.
void PicturesPage::buildWidgets() {
    auto* page = new QVBoxLayout(this);
    page->addWidget(buildButtonBar([this](QWidget* bar, WrapRow* row) {
        btnAttachPictureFile_ = namedButton(bar, "btnAttachPictureFile", "Attach File");
        btnOpenPicture_ = namedButton(bar, "btnOpenPicture", "Open File");
        btnSaveAttachPicture_ = namedButton(bar, "btnSaveAttachPicture", "Save File");
        for (QPushButton* b : {btnAttachPictureFile_, btnOpenPicture_, btnSaveAttachPicture_}) {
            b->setEnabled(false);
            row->addWidget(b);
        }
    }));
    const form::Form form = picturesForm(btnPictureUp_, btnPictureDown_);
    page->addWidget(form::build(form, this, app_.formats, app_.texts), 1);
    attach(form::bindings(form));
}

// The vehicle's name is bound, so any IDNAME (O'Neil's van) selects its own
// rows. The list then stands as the page's Cancel leaves it.
void PicturesPage::openFor(const QString& vehicleIdName) {
    guardedRun(QStringLiteral("openFor"), [this, &vehicleIdName] {
        Dataset& ds = dataset();
        ds.close();
        ds.setSql(vehiclepictures::pictureListSql(),
                  {{QStringLiteral(":vehicle"), Value(vehicleIdName)}});
        ds.open(app_.db.connection());
        setCreating(false);
        setButtons(true, false, false, false, false);
        setFileButtons(false, false, false);
        showData();
    });
}

QString PicturesPage::vehicleIdName() const {
    return vehiclepayments::pageVehicle(app_.db).idName;
}

void PicturesPage::fillNewRecord() {
    RecordPage::fillNewRecord();
    dataset().setValue(u"NAME", Value(QString()));
}

void PicturesPage::loadPictureLists() {
    guardedRun(QStringLiteral("LoadPictureLists"), [this] { loadLists(); });
}

void PicturesPage::loadLists() {
    runListLoader(QStringLiteral("LoadPictureLists"));
}

void PicturesPage::refresh() {
    setFileButtons(false, false, false);
    RecordPage::refresh();
}

void PicturesPage::selectRow() {
    RecordPage::selectRow();
    if (creating())
        return;
    const Dataset& ds = dataset();
    const bool stored = ds.isOpen() && !ds.isEmpty() && ds.value(u"ID").toInt64(0) >= 1;
    if (!stored) {
        setFileButtons(false, false, false);
        return;
    }
    showFileButtonsForRow();
}

void PicturesPage::setFileButtons(bool attach, bool open, bool save) {
    btnAttachPictureFile_->setEnabled(attach);
    btnOpenPicture_->setEnabled(open);
    btnSaveAttachPicture_->setEnabled(save);
}

// A file can be attached to a saved row only (the statement finds the row
// by its ID); the content can be saved when there is some, and opened while
// the file it came from is still there.
void PicturesPage::showFileButtonsForRow() {
    const Dataset& ds = dataset();
    setFileButtons(!ds.value(u"CREATEDBY").toString().isEmpty(),
                   storedfile::fileExists(ds.value(u"PATH").toString()),
                   !ds.value(u"PICTURE").toByteArray().isEmpty());
}

// ---- file operations -------------------------------------------------------

void PicturesPage::btnAttachPictureFileClick() {
    guardedRun(QStringLiteral("btnAttachPictureFileClick"), [this] { attachFile(); });
}

void PicturesPage::btnOpenPictureClick() {
    guardedRun(QStringLiteral("btnOpenPictureClick"), [this] { openFile(); });
}

void PicturesPage::btnSaveAttachPictureClick() {
    guardedRun(QStringLiteral("btnSaveAttachPictureClick"), [this] { saveFile(); });
}

void PicturesPage::attachFile() {
    if (!app_.rightGranted('S', "msg_26"))
        return;
    Dialogs::FileChoice choice;
    choice.initialDir = app_.ini.get(keys::AttachmentFolderName, app_.programFolder());
    const std::optional<QString> file = app_.dialogs().openFile(choice);
    if (!file || !storedfile::fileExists(*file))
        return;
    WaitCursor wait;
    Dataset& ds = dataset();
    const std::int64_t id = ds.value(u"ID").toInt64(0);
    if (id < 1)
        return;
    // The file goes straight into the stored row; the list is then read
    // again and starts at its first row. A file that cannot be read leaves
    // the list as it was.
    vehiclepictures::attachFile(app_.db.connection(), id, *file);
    ds.setSql(vehiclepictures::pictureListSql(),
              {{QStringLiteral(":vehicle"), Value(vehicleIdName())}});
    ds.open(app_.db.connection());
    setCreating(false);
    setButtons(true, false, false, false, false);
    btnAttachPictureFile_->setEnabled(false);
    showData();
}

// The stored content, not the file at PATH, is what opens: a private copy of
// it goes to the system's viewer, and content that would run is not handed
// over at all.
void PicturesPage::openFile() {
    const Dataset& ds = dataset();
    const QString path = ds.value(u"PATH").toString();
    const QByteArray content = ds.value(u"PICTURE").toByteArray();
    btnOpenPicture_->setEnabled(false);
    if (!storedfile::fileExists(path) || content.isEmpty() ||
        storedfile::isRunnable(storedfile::fileNamePart(path), content))
        return;
    app_.platform.opener.openFile(copies_.write(content, path));
}

void PicturesPage::saveFile() {
    const Dataset& ds = dataset();
    const QByteArray content = ds.value(u"PICTURE").toByteArray();
    if (content.isEmpty())
        return;
    Dialogs::FileChoice choice;
    choice.fileName = storedfile::fileNamePart(ds.value(u"PATH").toString());
    const std::optional<QString> target = app_.dialogs().saveFile(choice);
    if (target)
        storedfile::saveContent(content, *target);
    btnSaveAttachPicture_->setEnabled(false);
}

// ---- browsing --------------------------------------------------------------

void PicturesPage::btnPictureUpClick() {
    guardedRun(QStringLiteral("btnPictureUpClick"), [this] { browse(+1); });
}

void PicturesPage::btnPictureDownClick() {
    guardedRun(QStringLiteral("btnPictureDownClick"), [this] { browse(-1); });
}

// "+" shows the next row, "-" the previous one; nothing moves past either
// end, nor away from a row being created. The file buttons follow the row
// shown, as a click on it in the grid would set them.
void PicturesPage::browse(int step) {
    const Dataset& ds = dataset();
    if (creating() || !ds.isOpen() || ds.isEmpty())
        return;
    const int target = ds.recNo() - 1 + step;
    if (target < 0 || target >= ds.recordCount())
        return;
    moveToGridRow(target);
    showData();
    if (ds.value(u"ID").toInt64(0) >= 1)
        showFileButtonsForRow();
}
