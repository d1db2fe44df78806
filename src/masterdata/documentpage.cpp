/*
 * The page for documents: a form and a grid over the DOCUMENT rows, with buttons to attach,
 * delete, save and open the file stored in a row. RecordPage carries the general editing; this
 * class declares its names and columns, adds the file buttons and two filter boxes, and overrides
 * hooks to keep the buttons in step. The list never carries file content, so each file action
 * takes the current row's ID and goes to documentfile directly. Changes of the filter and of a
 * stored file pass through reopenList, which reads the list again and resets the page.
 */
#include "masterdata/documentpage.h"

#include "base/appcontext.h"
#include "base/settingskeys.h"
#include "data/dataset.h"
#include "masterdata/masterdatagrids.h"
#include "masterdata/masterdatasets.h"
#include "ui/formtable.h"
#include "ui/waitcursor.h"
#include "ui/widgets/wraprow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

// The strings are object names, handler names and columns, so a wrong one is not noticed by the
// compiler. Names such as dbdocumentname have to agree with documentForm.
RecordPage::Declaration DocumentPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab11");
    d.dataset = &masterdata::tblDocument;
    d.firstButton = QStringLiteral("btnFirst3");
    d.lastButton = QStringLiteral("btnLast3");
    d.exportButton = QStringLiteral("btnExport4");
    // The columns the export writes, in its order.
    d.exportColumns =
        QStringLiteral("ID VEHICLEID PEOPLEID NAME DOCTYPE IDENTIFICATION EXPIRATION ISSUEDBY "
                       "ISSUEDON ACTIVE")
            .split(QLatin1Char(' '));
    // The grid shows fewer columns than the export writes: ID and IDENTIFICATION are exported but
    // not shown.
    d.record = QStringLiteral("Document");
    d.grid = QStringLiteral("DBGrid11");
    d.colourRule = &kDocumentColours;
    for (const char* column : {"VEHICLEID", "PEOPLEID", "NAME", "DOCTYPE", "EXPIRATION", "ISSUEDBY",
                               "ISSUEDON", "ACTIVE"})
        d.gridColumns << QString::fromLatin1(column);
    // The titles are keyed by column name, and each column of gridColumns has its entry; one added
    // there needs a title here as well.
    d.columnTitles = {{"VEHICLEID", "title_11_0"},  {"PEOPLEID", "title_11_1"},
                      {"NAME", "title_11_2"},       {"DOCTYPE", "title_11_3"},
                      {"EXPIRATION", "title_11_4"}, {"ISSUEDBY", "title_11_5"},
                      {"ISSUEDON", "title_11_6"},   {"ACTIVE", "title_11_7"}};
    d.editHandler = QStringLiteral("dbdocumenttypeChange");
    d.gridHandler = QStringLiteral("DBGrid11CellClick");
    d.homeButton = QStringLiteral("btnHome8");
    d.listLoader = QStringLiteral("LoadDocumentLists");
    // NAME is the key field of the form. It starts as an empty text, not as NULL, in a new record.
    d.keyControls = {QStringLiteral("dbdocumentname")};
    d.keysRequired = true;
    d.defaults = {{QStringLiteral("NAME"), Value(QString())}};
    return d;
}

namespace {

// What the document is, whose it is, who issued it and until when; the
// attached file's two buttons.
form::Form documentForm() {
    // The calls build the form in order, and column() starts the next group. Each field takes its
    // object name, its label and its column; the constructor finds the two file buttons again by
    // the names given here.
    form::Builder f;
    f.panel(nullptr, "Document");
    f.text("dbdocumentname", "Name", "NAME");
    f.lookup("dbdocumentvehicle", "Vehicle", "VEHICLEID").offers(offers::vehicles);
    f.lookup("dbdocumentperson", "Person", "PEOPLEID")
        .offers(offers::people(offers::Employee))
        .plus("btnadd61");
    f.lookup("dbdocumenttype", "Type", "DOCTYPE").offers(offers::list(7)).plus("btnadd13");
    f.text("dbdocumentid", "Identification", "IDENTIFICATION");
    f.column();
    f.text("dbdocumentissuedby", "Issued by", "ISSUEDBY");
    f.date("dbdocumentissuedon", "Issued on", "ISSUEDON");
    f.date("dbdocumentexpired", "Expiration", "EXPIRATION");
    f.check("dbdocumentactive", "Active", "ACTIVE");
    f.button("btnAttachDocumentFile", "Attach File");
    f.beside().button("btnDeleteDocumentFile", "Delete File");
    f.column();
    f.memo("dbdocumentnote", "Note", "NOTE", 5);
    return f.form();
}

// The list is read without the files' content: whatever statement the
// dataset had, it takes the one of the boxes.
void useList(Dataset& ds, Connection& db, bool vehicleOnly, bool activeOnly,
             const QString& vehicle) {
    const QString sql = documentfile::listSql(vehicleOnly, activeOnly);
    // Asked before close(), which would lose the answer. The statement is replaced while the
    // dataset is closed.
    const bool wasOpen = ds.isOpen();
    ds.close();
    // The vehicle is bound only when the statement contains :vehicle.
    if (vehicleOnly)
        ds.setSql(sql, {{QStringLiteral(":vehicle"), Value(vehicle)}});
    else
        ds.setSql(sql);
    // A dataset that was closed is opened too once the database is open, so the first call also
    // fills the list.
    if (wasOpen || db.isOpen())
        ds.open(db);
}

} // namespace

DocumentPage::DocumentPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    // The order matters: buildPage creates the controls that button() then finds, and
    // addBarControls creates the Open File and Save File buttons that the table below copies as
    // pointers.
    buildPage(documentForm());
    addBarControls();
    btnAttachDocumentFile_ = button(QStringLiteral("btnAttachDocumentFile"));
    btnDeleteDocumentFile_ = button(QStringLiteral("btnDeleteDocumentFile"));
    const std::pair<QPushButton*, void (DocumentPage::*)()> buttons[] = {
        {btnAttachDocumentFile_, &DocumentPage::btnAttachDocumentFileClick},
        {btnDeleteDocumentFile_, &DocumentPage::btnDeleteDocumentFileClick},
        {btnOpenDocument_, &DocumentPage::btnOpenDocumentClick},
        {btnSaveAttachDocument_, &DocumentPage::btnSaveAttachDocumentClick},
    };
    for (const auto& [b, slot] : buttons)
        connect(b, &QPushButton::clicked, this, slot);
    // No row has been chosen yet, so no file action is offered.
    setFileButtons(false, false, false, false);
}

// Open File, Save File and the two filter boxes follow the record buttons.
void DocumentPage::addBarControls() {
    QPushButton* refresh = button(QStringLiteral("btnRefreshDocument"));
    QWidget* bar = refresh->parentWidget();
    // The bar's layout has to be a WrapRow, since the new controls are inserted at a position in
    // it.
    auto* row = dynamic_cast<WrapRow*>(bar->layout());
    // The position moves on with each insertion, so the controls stand behind Refresh in the order
    // in which they are added.
    int at = row->indexOf(refresh) + 1;
    const auto add = [&](QWidget* w) { row->insertWidget(at++, w); };
    btnOpenDocument_ = new QPushButton(QStringLiteral("Open File"), bar);
    btnOpenDocument_->setObjectName(QStringLiteral("btnOpenDocument"));
    add(btnOpenDocument_);
    btnSaveAttachDocument_ = new QPushButton(QStringLiteral("Save File"), bar);
    btnSaveAttachDocument_->setObjectName(QStringLiteral("btnSaveAttachDocument"));
    add(btnSaveAttachDocument_);
    docfilter_ = new QCheckBox(QStringLiteral("Filtered for Active Vehicle"), bar);
    docfilter_->setObjectName(QStringLiteral("docfilter"));
    add(docfilter_);
    onlyactivedocuments_ = new QCheckBox(QStringLiteral("Only active documents"), bar);
    onlyactivedocuments_->setObjectName(QStringLiteral("onlyactivedocuments"));
    add(onlyactivedocuments_);
    for (QCheckBox* box : {docfilter_, onlyactivedocuments_})
        connect(box, &QCheckBox::toggled, this, [this] {
            // refilling_ is set while the code itself changes the boxes, so that the list is read
            // once afterwards and not at each toggle.
            if (!refilling_)
                guardedRun(QStringLiteral("docfilterChange"), [this] { docfilterChange(); });
        });
}

void DocumentPage::showEvent(QShowEvent* event) {
    Dataset& ds = dataset();
    // Another user of the dataset may have left a different statement in it; comparing the text
    // with what the boxes call for shows that. The list is then read again, but not while a record
    // is being edited or changes are pending, since reopenList would discard them.
    if (ds.sql() !=
            documentfile::listSql(docfilter_->isChecked(), onlyactivedocuments_->isChecked()) &&
        !ds.isEditing() && ds.changeCount() == 0)
        guardedRun(QStringLiteral("docfilterChange"), [this] { docfilterChange(); });
    RecordPage::showEvent(event);
}

void DocumentPage::docfilterChange() {
    // 0 asks for no particular document, so a changed filter starts at the first row.
    reopenList(0);
}

// Reads the list as the boxes say and returns to the document `keepId`
// (0: the first row).
void DocumentPage::reopenList(std::int64_t keepId) {
    Dataset& ds = dataset();
    // Pending edits are given up before the statement changes. Callers that must not lose them
    // have to check first, as showEvent does.
    if (ds.isEditing() || ds.changeCount() > 0)
        ds.cancelUpdates();
    useList(ds, app_.db.connection(), docfilter_->isChecked(), onlyactivedocuments_->isChecked(),
            app_.session.working.vehicle);
    // The document may no longer be in the narrowed list; the result of locate is not used, and
    // the page goes on with the row the dataset stands on.
    if (keepId > 0)
        ds.locate(u"ID", Value(keepId));
    // The page leaves the creating state and the buttons go back to their resting set before the
    // row is shown and selected.
    setCreating(false);
    setButtons(true, false, false, false, false);
    showData();
    gridCellClick();
}

std::int64_t DocumentPage::currentId() const {
    const Dataset& ds = dataset();
    // 0 stands for "no document" and covers a closed dataset, an empty list and an ID without a
    // value. The file actions test for id < 1 before they do anything.
    if (!ds.isOpen() || ds.isEmpty())
        return 0;
    return ds.value(u"ID").toInt64(0);
}

void DocumentPage::setFileButtons(bool attach, bool deleteFile, bool save, bool open) {
    btnAttachDocumentFile_->setEnabled(attach);
    btnDeleteDocumentFile_->setEnabled(deleteFile);
    btnSaveAttachDocument_->setEnabled(save);
    btnOpenDocument_->setEnabled(open);
}

void DocumentPage::LoadDocumentLists() {
    // The handler named in the declaration; guardedRun is given its name together with the work.
    guardedRun(QStringLiteral("LoadDocumentLists"), [this] { loadLists(); });
}

void DocumentPage::DBGrid11CellClick() {
    gridCellClick();
}

// A file can be attached to a saved document only; a stored file can be
// deleted, saved out and opened.
void DocumentPage::onRowSelected() {
    const std::int64_t id = currentId();
    // Only the length is asked for, so moving through the list does not load the files. A stored
    // file of 0 bytes counts as none.
    const bool stored = documentfile::storedSize(app_.db.connection(), id) > 0;
    // A filled CREATEDBY is taken as the sign of a saved row. A saved document without a file can
    // thus be attached to, while the other three buttons stay off.
    setFileButtons(!dataset().value(u"CREATEDBY").toString().isEmpty(), stored, stored, stored);
}

void DocumentPage::selectRow() {
    RecordPage::selectRow();
    // Comes after the base class so that it has the last word: without a current document the four
    // file buttons are off.
    if (currentId() < 1)
        setFileButtons(false, false, false, false);
}

// New starts from the whole list, without the boxes.
void DocumentPage::btnNewClick() {
    // Skipped when a new record is already being entered, because reading the list again would
    // throw it away.
    if (!creating()) {
        refilling_ = true;
        // Remembered before the boxes are cleared. With both ticked, the list is read once here,
        // not twice through their signals; with neither ticked it is not read at all.
        const bool changed = docfilter_->isChecked() || onlyactivedocuments_->isChecked();
        docfilter_->setChecked(false);
        onlyactivedocuments_->setChecked(false);
        refilling_ = false;
        if (changed)
            guardedRun(QStringLiteral("docfilterChange"), [this] { docfilterChange(); });
    }
    RecordPage::btnNewClick();
    // creating() is asked after the base class has run, so the box is locked only if a new record
    // was really started. afterSave and afterCancel unlock it.
    onlyactivedocuments_->setEnabled(!creating());
    // A new record has no stored row yet that could take a file.
    setFileButtons(false, false, false, false);
}

void DocumentPage::afterSave() {
    onlyactivedocuments_->setEnabled(true);
    // The file buttons stay off until a row is selected again, which looks at that row afresh.
    setFileButtons(false, false, false, false);
}

void DocumentPage::afterCancel() {
    // Cancelling ends the new record as saving does, so the box locked by btnNewClick is released
    // here too.
    onlyactivedocuments_->setEnabled(true);
    setFileButtons(false, false, false, false);
}

void DocumentPage::afterDelete() {
    setFileButtons(false, false, false, false);
}

void DocumentPage::afterRefresh() {
    setFileButtons(false, false, false, false);
}

// The saved or restored document lies beyond the list the boxes narrowed:
// both boxes are cleared and the whole list is read (the caller warns).
bool DocumentPage::liftListFilter() {
    // The flag keeps the toggles from running docfilterChange, whose reopenList would cancel
    // updates and move to the first row. The list is read directly below, and the buttons are left
    // to the caller.
    refilling_ = true;
    docfilter_->setChecked(false);
    onlyactivedocuments_->setChecked(false);
    refilling_ = false;
    useList(dataset(), app_.db.connection(), false, false, app_.session.working.vehicle);
    return false;
}

// ---- the stored file -------------------------------------------------------

void DocumentPage::btnAttachDocumentFileClick() {
    // The click handlers add nothing but guardedRun, so an exception from the work, such as
    // EInOutError for an unreadable file, is handled there and not in the work itself.
    guardedRun(QStringLiteral("btnAttachDocumentFileClick"), [this] { attachFile(); });
}

void DocumentPage::btnSaveAttachDocumentClick() {
    guardedRun(QStringLiteral("btnSaveAttachDocumentClick"), [this] { saveFile(); });
}

void DocumentPage::btnOpenDocumentClick() {
    guardedRun(QStringLiteral("btnOpenDocumentClick"), [this] { openFile(); });
}

void DocumentPage::btnDeleteDocumentFileClick() {
    guardedRun(QStringLiteral("btnDeleteDocumentFileClick"), [this] { deleteFile(); });
}

// The file goes straight into the stored document; the list is read again
// as the boxes say and stays on that document. A file that is missing,
// too large or unreadable is reported and changes nothing.
void DocumentPage::attachFile() {
    const std::int64_t id = currentId();
    // The same test that enables the button, repeated because the row is what counts at the moment
    // of the click.
    if (id < 1 || dataset().value(u"CREATEDBY").toString().isEmpty())
        return;
    // The right is asked for before the file dialog, so a user without it does not choose a file
    // in vain.
    if (!app_.rightGranted('S', "msg_26"))
        return;
    Dialogs::FileChoice choice;
    choice.initialDir = app_.ini.get(keys::AttachmentFolderName, app_.programFolder());
    const std::optional<QString> file = app_.dialogs().openFile(choice);
    if (!file)
        return;
    WaitCursor wait;
    // The setting is in megabytes. It is widened to 64 bits before the multiplication: 2048 gives
    // 2147483648, which no longer fits a 32-bit int.
    const std::int64_t limit = std::int64_t{app_.ini.get(keys::AttachmentSizeLimit)} * 1024 * 1024;
    documentfile::attachFile(app_.db.connection(), id, *file, limit);
    // Reached only if the file was stored, because attachFile throws otherwise. It also discards
    // pending edits of the list.
    reopenList(id);
}

void DocumentPage::saveFile() {
    const std::int64_t id = currentId();
    if (id < 1)
        return;
    // Read from the database by ID, because the list holds no content.
    const QByteArray content = documentfile::readContent(app_.db.connection(), id);
    if (content.isEmpty())
        return;
    Dialogs::FileChoice choice;
    // Only the name part of the stored path is proposed; the folder may belong to another
    // computer.
    choice.fileName = storedfile::fileNamePart(dataset().value(u"PATH").toString());
    const std::optional<QString> target = app_.dialogs().saveFile(choice);
    if (target)
        storedfile::saveContent(content, *target);
    // Switched off after the dialog, whether the file was saved or the dialog cancelled, until a
    // row is selected again.
    btnSaveAttachDocument_->setEnabled(false);
}

// A private copy of the stored content goes to the system's viewer; the
// file at the stored path is never opened, and content that would run is
// not handed over at all.
void DocumentPage::openFile() {
    // Switched off first, so a second click does not open another copy; it stays off through the
    // early returns as well.
    btnOpenDocument_->setEnabled(false);
    const std::int64_t id = currentId();
    if (id < 1)
        return;
    const QString path = dataset().value(u"PATH").toString();
    const QByteArray content = documentfile::readContent(app_.db.connection(), id);
    // The check looks at the name and the content, both as stored, and comes before a copy is
    // written, so refused content does not reach the disk here.
    if (content.isEmpty() || storedfile::isRunnable(storedfile::fileNamePart(path), content))
        return;
    // The stored path only goes into the making of the copy; what the system opens is the file
    // name that write() returns.
    app_.platform.opener.openFile(copies_.write(content, path));
}

void DocumentPage::deleteFile() {
    const std::int64_t id = currentId();
    if (id < 1)
        return;
    // The right is checked before the question, and the question before any change; any answer but
    // Yes leaves the file stored.
    if (!app_.rightGranted('D', "msg_27"))
        return;
    if (app_.dialogs().showMessage(app_.texts, "msg_15", "msg_19", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    // Removes the file from the row and not the document itself, so the list can return to the
    // same ID, now without a stored file.
    documentfile::clearFile(app_.db.connection(), id);
    reopenList(id);
}
