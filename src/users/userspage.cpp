// The Administration page: its widgets, the grid's columns, and the ticks
// that edit a user's rights and modules. The handlers are in
// userspage_handlers.cpp.
#include "users/userspage.h"

#include "base/appcontext.h"
#include "base/translation.h"
#include "data/dataset.h"
#include "data/moduledatasets.h"
#include "ui/datasetmodel.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/picturefield.h"
#include "ui/widgets/wraprow.h"
#include "users/usergrids.h"
#include "users/users.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

// Static, so the registration can point to it before any page exists; the constructor hands the
// same declaration to RecordPage. The control names in it repeat the object names given in
// buildWidgets and buildDetails, so a renamed widget must be renamed here too.
RecordPage::Declaration UsersPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab4");
    d.dataset = &moduledata::tblUsers;
    d.record = QStringLiteral("User");
    d.grid = QStringLiteral("DBGrid4");
    d.colourRule = &kUserColours;
    d.editHandler = QStringLiteral("dbUserNameChange");
    d.gridHandler = QStringLiteral("DBGrid4CellClick");
    d.homeButton = QStringLiteral("btnHome3");
    d.deleteButton = deletebutton::kLast;
    d.keyControls = {QStringLiteral("dbUserName")};
    d.required = {{QStringLiteral("dbUserName"), "msg_2", "msg_3"}};
    return d;
}

namespace {

// The grid's columns: the list of users without their passwords and
// pictures, titled from the text table.
// The columns the list grid shows, in order.
QStringList gridFields() {
    // Each of these fields has its title key in the constructor's setColumnTitles call; keep the
    // two lists in step.
    return {QStringLiteral("ID"),           QStringLiteral("USERNAME"),
            QStringLiteral("FULLNAME"),     QStringLiteral("DEPARTMENT"),
            QStringLiteral("EMAIL"),        QStringLiteral("LANGUAGE"),
            QStringLiteral("ACCESSMODULE"), QStringLiteral("ACCESSLEVEL"),
            QStringLiteral("ADMINISTRATOR")};
}

} // namespace

// The order of the steps counts: the widgets must exist before the model is set and the fields are
// attached, the model must be set before connectHandlers uses the grid's selection model, and the
// module items must exist before showTicks can tick them.
UsersPage::UsersPage(AppContext& app, PageShell& shell, QWidget* parent, int passwordIterations)
    : RecordPage(app, pageDeclaration(), shell, parent), passwordIterations_(passwordIterations) {
    buildWidgets();
    auto* list = new DatasetModel(dataset(), app.formats, DBGrid4);
    list->setFields(gridFields());
    list->setColumnTitles(app.texts, {{"ID", "title_4_0"},
                                      {"USERNAME", "title_4_1"},
                                      {"FULLNAME", "title_4_2"},
                                      {"DEPARTMENT", "title_4_3"},
                                      {"EMAIL", "title_4_4"},
                                      {"LANGUAGE", "title_4_5"},
                                      {"ACCESSMODULE", "title_4_6"},
                                      {"ACCESSLEVEL", "title_4_7"},
                                      {"ADMINISTRATOR", "title_4_8"}});
    // Gives the view a new selection model, so a connection made to an earlier one would miss the
    // row changes.
    DBGrid4->setModel(list);
    attach({{QStringLiteral("dbUserName"), QStringLiteral("USERNAME")},
            {QStringLiteral("dbUserFullName"), QStringLiteral("FULLNAME")},
            {QStringLiteral("dbUserDepartment"), QStringLiteral("DEPARTMENT")},
            {QStringLiteral("dbUserEmail"), QStringLiteral("EMAIL")},
            {QStringLiteral("dbUserLanguage"), QStringLiteral("LANGUAGE")},
            {QStringLiteral("dbUserModules"), QStringLiteral("ACCESSMODULE")},
            {QStringLiteral("dbUserLevel"), QStringLiteral("ACCESSLEVEL")},
            {QStringLiteral("dbUserFleetAdmin"), QStringLiteral("FLEETAPPROVAL")},
            {QStringLiteral("dbUserAdministrator"), QStringLiteral("ADMINISTRATOR")},
            {QStringLiteral("DBImage3"), QStringLiteral("PICTURE")}});
    connectHandlers();
    fillModuleList();
    // Called by hand because a line edit that has stayed empty since its creation has sent no
    // textChanged. Empty texts tick all three rights and the default modules.
    showTicks();
    // Everything stays closed until followRow finds a row that may be edited.
    setEditorsEnabled(false, false);
}

void UsersPage::buildWidgets() {
    auto* page = new QVBoxLayout(this);
    page->addWidget(buildButtonBar([this](QWidget* bar, WrapRow* row) {
        btnChangePassword_ = namedButton(bar, "btnChangePassword", "Change Password");
        // The start value. Later changes come from eventFilter, which reacts only when the Delete
        // button changes its state.
        btnChangePassword_->setEnabled(false);
        btnBackup = namedButton(bar, "btnBackup", "Backup");
        row->addWidget(btnChangePassword_);
        row->addWidget(btnBackup);
        // Left empty here; the window fills it through backupLabelsLayout.
        backupLabels_ = new QHBoxLayout;
        row->addLayout(backupLabels_);
    }));
    // Kept so that connectHandlers can watch this button, whose state Change Password copies.
    btnDeleteUser_ = button(QStringLiteral("btnDeleteUser"));

    auto* form = new QWidget(this);
    auto* middle = new QHBoxLayout(form);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(buildDetails());
    auto* right = new QVBoxLayout;
    right->addWidget(buildSpecialSettings());
    right->addStretch();
    middle->addLayout(right);
    middle->addStretch();
    pagelayout::addForm(page, form);

    DBGrid4 = named(new GridView(this), "DBGrid4");
    DBGrid4->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid4->verticalHeader()->hide();
    pagelayout::addGrid(page, DBGrid4);
}

// Builds the editors of one user and collects them in editors_, which setEditorsEnabled opens and
// closes as a group. The picture buttons stay out of that list because they follow a rule of their
// own: they are closed while a row is being created, when the editors are open.
QWidget* UsersPage::buildDetails() {
    auto* box = new QWidget(this);
    auto* columns = new QHBoxLayout(box);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    // The object name matters as much as the pointer: the constructor's attach list and the Cancel
    // handler both refer to the editors by these names.
    const auto addEdit = [&](const char* name, const char* caption) {
        auto* e = named(new QLineEdit(box), name);
        form->addRow(QString::fromLatin1(caption), e);
        editors_.push_back(e);
        return e;
    };
    dbUserName = addEdit("dbUserName", "User ID");
    addEdit("dbUserFullName", "Full Name");
    addEdit("dbUserDepartment", "Department");
    addEdit("dbUserEmail", "Email");
    addEdit("dbUserLanguage", "Language");

    // The texts are written by the ticks below them, never typed.
    dbUserModules = addEdit("dbUserModules", "Access module");
    // Stops typing only; setText from writeModulesText still works.
    dbUserModules->setReadOnly(true);
    lbUserModules = named(new QListWidget(box), "lbUserModules");
    lbUserModules->setMaximumHeight(120);
    form->addRow(QString(), lbUserModules);
    // Added by hand, since addEdit collects only the line edits it makes.
    editors_.push_back(lbUserModules);

    dbUserLevel = addEdit("dbUserLevel", "Access level");
    dbUserLevel->setReadOnly(true);
    auto* rights = new QHBoxLayout;
    const auto addRight = [&](const char* name, const char* caption) {
        auto* c = named(new QCheckBox(QString::fromLatin1(caption), box), name);
        rights->addWidget(c);
        editors_.push_back(c);
        // The signal is clicked, not toggled: clicked comes from the user's action and not from
        // setChecked, so showTicks can set the boxes without the text being written back.
        connect(c, &QCheckBox::clicked, this, [this] { writeRightsText(); });
        return c;
    };
    cbUserRightN = addRight("cbUserRightN", "New");
    cbUserRightS = addRight("cbUserRightS", "Save");
    cbUserRightD = addRight("cbUserRightD", "Delete");
    rights->addStretch();
    form->addRow(QString(), rights);

    // No pointer is kept for these boxes; they are tied to their columns by name in the
    // constructor's attach list.
    const auto addCheck = [&](const char* name, const char* caption) {
        auto* c = named(new QCheckBox(QString::fromLatin1(caption), box), name);
        form->addRow(QString(), c);
        editors_.push_back(c);
    };
    addCheck("dbUserFleetAdmin", "Fleet module approval");
    addCheck("dbUserAdministrator", "Administrator");
    columns->addLayout(form);

    auto* picture = new QVBoxLayout;
    DBImage3 = named(new PictureField(box), "DBImage3");
    DBImage3->setFixedSize(160, 160);
    picture->addWidget(DBImage3);
    btnAttachUserPicture_ =
        named(new QPushButton(QStringLiteral("Add Picture"), box), "btnAttachUserPicture");
    btnDeleteUserPicture_ =
        named(new QPushButton(QStringLiteral("Delete Picture"), box), "btnDeleteUserPicture");
    picture->addWidget(btnAttachUserPicture_);
    picture->addWidget(btnDeleteUserPicture_);
    picture->addStretch();
    columns->addLayout(picture);

    // Text and ticks drive each other: a new text, for instance from another row, resets the
    // ticks, and a tick rewrites the text. The flag showingTicks_ breaks the circle.
    connect(dbUserLevel, &QLineEdit::textChanged, this, [this] { showTicks(); });
    connect(dbUserModules, &QLineEdit::textChanged, this, [this] { showTicks(); });
    // Unlike clicked, itemChanged is also sent when code changes an item's tick, data or caption.
    // Code that does so has to block the list's signals, or the change would pass for the user's
    // edit.
    connect(lbUserModules, &QListWidget::itemChanged, this, [this] { writeModulesText(); });
    return box;
}

// These boxes belong to the whole database and not to a user, so they are neither bound to the
// dataset nor listed in editors_. They are filled by loadSpecialSettings and written only by the
// group's own Save button.
QGroupBox* UsersPage::buildSpecialSettings() {
    auto* group =
        named(new QGroupBox(QStringLiteral("Special Settings"), this), "gbspecialsettings");
    auto* layout = new QVBoxLayout(group);
    const auto addCheck = [&](const char* name, const char* caption) {
        auto* c = named(new QCheckBox(QString::fromLatin1(caption), group), name);
        layout->addWidget(c);
        return c;
    };
    cbAutoLogin = addCheck("cbAutoLogin", "Auto Login");
    cbhidedbpath = addCheck("cbhidedbpath", "Hidden Database");
    cbuserlog = addCheck("cbuserlog", "User Logging");
    cbclosedfrozen = addCheck("cbclosedfrozen", "Closed Records Frozen");
    auto* save = named(new QPushButton(QStringLiteral("Save"), group), "btnSaveSpecialSettings");
    layout->addWidget(save);
    connect(save, &QPushButton::clicked, this, &UsersPage::btnSaveSpecialSettingsClick);
    return group;
}

void UsersPage::fillModuleList() {
    // Each setter below would otherwise send itemChanged and run writeModulesText on a half-filled
    // list.
    const QSignalBlocker quiet(lbUserModules);
    for (const ModuleRight& m : shell_.moduleRights()) {
        auto* item = new QListWidgetItem(lbUserModules);
        // The number is kept apart from the caption, so showTicks and writeModulesText work
        // whatever the language.
        item->setData(Qt::UserRole, m.number);
        // Without the selectable flag a row can be ticked but not highlighted.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so this is needed even for an
        // unticked one.
        item->setCheckState(Qt::Unchecked);
    }
    captionModuleList();
}

// Each module by its number and its ribbon caption in the current language.
void UsersPage::captionModuleList() {
    // A new caption counts as an item change too; unblocked, a change of language would put the
    // row into editing.
    const QSignalBlocker quiet(lbUserModules);
    int row = 0;
    // Rows are matched to modules by position alone, so this loop must run over the same list in
    // the same order as fillModuleList.
    for (const ModuleRight& m : shell_.moduleRights()) {
        // A text key comes first, then a caption looked up in the texts, and last the bare button
        // name, so no row is left without a label. Module 1 with the caption "Administration"
        // reads "1 Administration" when untranslated.
        const QString caption = m.textId    ? app_.texts.text(m.textId)
                                : m.caption ? app_.texts.caption(QString::fromLatin1(m.caption))
                                            : QString::fromLatin1(m.ribbonButton);
        lbUserModules->item(row++)->setText(QStringLiteral("%1 %2").arg(m.number).arg(caption));
    }
}

// A language chosen since the page was last shown retitles the modules.
void UsersPage::showEvent(QShowEvent* event) {
    captionModuleList();
    RecordPage::showEvent(event);
}

// Change Password is offered exactly when Delete is.
void UsersPage::connectHandlers() {
    connect(btnChangePassword_, &QPushButton::clicked, this, &UsersPage::btnChangePasswordClick);
    connect(btnAttachUserPicture_, &QPushButton::clicked, this,
            &UsersPage::btnAttachUserPictureClick);
    connect(btnDeleteUserPicture_, &QPushButton::clicked, this,
            &UsersPage::btnDeleteUserPictureClick);
    // A widget has no signal for being enabled or disabled, so the change is caught as an event.
    btnDeleteUser_->installEventFilter(this);
    // Keys move the row without a click; the editors follow the row.
    connect(DBGrid4->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { followRow(); });
}

// The event arrives after the state has changed, so isEnabled() already gives the new value. The
// event is then passed on to RecordPage and not swallowed, so the Delete button still handles it
// itself.
bool UsersPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == btnDeleteUser_ && event->type() == QEvent::EnabledChange)
        btnChangePassword_->setEnabled(btnDeleteUser_->isEnabled());
    return RecordPage::eventFilter(watched, event);
}

// The layout stays the property of the page; a caller adds to it but must not delete it. It is set
// from the constructor on.
QLayout& UsersPage::backupLabelsLayout() const {
    return *backupLabels_;
}

// ---- rights and modules ----------------------------------------------------

// The ticks show what the row's texts grant.
void UsersPage::showTicks() {
    // True while writeRightsText or writeModulesText is setting a text. The ticks already show the
    // user's choice then, and need no reset.
    if (showingTicks_)
        return;
    showingTicks_ = true;
    // An empty text gives "NSD" and ticks all three boxes; "," gives no letters and clears them.
    const QString rights = users::grantedRights(dbUserLevel->text());
    cbUserRightN->setChecked(rights.contains(QLatin1Char('N')));
    cbUserRightS->setChecked(rights.contains(QLatin1Char('S')));
    cbUserRightD->setChecked(rights.contains(QLatin1Char('D')));
    const std::vector<int> modules = users::grantedModules(dbUserModules->text());
    {
        // Without the blocker the first changed item would call for the text to be rewritten from
        // ticks that are only partly set.
        const QSignalBlocker quiet(lbUserModules);
        for (int i = 0; i < lbUserModules->count(); ++i) {
            QListWidgetItem* item = lbUserModules->item(i);
            // Compares module numbers, not row positions. A number in the text that has no item
            // here ticks nothing, and so is left out when a later tick rewrites the text.
            const bool on = std::find(modules.begin(), modules.end(),
                                      item->data(Qt::UserRole).toInt()) != modules.end();
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    }
    showingTicks_ = false;
}

// A tick is the user's edit of the bound text: the text is written as if
// typed, so the binder takes it into the row and the page enters editing.
void UsersPage::writeRightsText() {
    // The text is built anew from all three boxes, not patched. A row with an empty text shows
    // every box ticked; unticking Delete therefore stores ",N,S,".
    QString letters;
    if (cbUserRightN->isChecked())
        letters += QLatin1Char('N');
    if (cbUserRightS->isChecked())
        letters += QLatin1Char('S');
    if (cbUserRightD->isChecked())
        letters += QLatin1Char('D');
    // With no box ticked this is "," and not an empty text, which would grant every right.
    const QString text = users::rightsText(letters);
    // Setting the text sends textChanged, which calls showTicks; the flag makes that call return
    // at once.
    showingTicks_ = true;
    dbUserLevel->setText(text);
    showingTicks_ = false;
    // A line edit sends textEdited for typing but not for setText, so it is sent here by hand.
    emit dbUserLevel->textEdited(text);
}

void UsersPage::writeModulesText() {
    // Ticks set while a text is being shown or written are not the user's edit and must not be
    // stored as one.
    if (showingTicks_)
        return;
    std::vector<int> modules;
    for (int i = 0; i < lbUserModules->count(); ++i) {
        const QListWidgetItem* item = lbUserModules->item(i);
        if (item->checkState() == Qt::Checked)
            modules.push_back(item->data(Qt::UserRole).toInt());
    }
    // The first tick on a row with an empty list writes the default modules out too, since they
    // were shown as ticked: the user then keeps them by number and no longer by default.
    const QString text = users::modulesText(modules);
    // The same order as in writeRightsText: set the text under the flag, then report it as typed
    // once the flag is down.
    showingTicks_ = true;
    dbUserModules->setText(text);
    showingTicks_ = false;
    emit dbUserModules->textEdited(text);
}

// ---- editors ---------------------------------------------------------------

void UsersPage::setEditorsEnabled(bool on, bool pictureButtons) {
    // Disabling the list and the boxes also stops ticking, which read-only texts alone would not
    // do.
    for (QWidget* w : editors_)
        w->setEnabled(on);
    btnAttachUserPicture_->setEnabled(pictureButtons);
    btnDeleteUserPicture_->setEnabled(pictureButtons);
}

// The editors are open for the row being created and for a stored row that
// is not built in; the pictures only for a stored row.
void UsersPage::followRow() {
    // Tested first, because a row being created has no stored name to judge by. Its picture
    // buttons stay closed: setPicture updates a stored row by its ID, and there is none yet.
    if (creating()) {
        setEditorsEnabled(true, false);
        return;
    }
    const Dataset& ds = dataset();
    // Must come before the row is read below, as there is no current row to index in a closed or
    // empty dataset.
    if (!ds.isOpen() || ds.isEmpty()) {
        setEditorsEnabled(false, false);
        return;
    }
    // The stored name decides, not one being typed.
    const Value stored = ds.row(ds.recNo() - 1).oldValue(ds.columnIndex(u"USERNAME"));
    // Typing "bob" over a stored "admin" thus leaves the row closed, and typing "admin" into an
    // ordinary row does not lock its editors halfway through.
    const bool open = !users::isBuiltIn(stored.toString());
    setEditorsEnabled(open, open);
}
