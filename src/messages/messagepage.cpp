/*
 * Builds a page of three tabs, for received messages, sent messages and writing a new one, and
 * carries out the clicks on them. A click on a list row moves the dataset to that row and fills
 * the detail panel from it. Deletions and read marks go through the functions of the messages
 * namespace, and refreshLists then reads the lists again. Writing runs on the sending dataset: New
 * opens it and appends a row, Send applies that row, Cancel drops it, and both of these finish in
 * endWriting. The enabled state of the Send button is also the sign that a message is being
 * written, which saveEnabled reports.
 */
#include "messages/messagepage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "core/dateformat.h"
#include "core/encode64.h"
#include "data/dataset.h"
#include "data/moduledatasets.h"
#include "messages/messages.h"
#include "messages/messagesdatasets.h"
#include "ui/datasetmodel.h"
#include "ui/gridcolours.h"
#include "ui/gridstyle.h"
#include "ui/recordpage.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/wraplabel.h"
#include "users/login.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both rules live at namespace scope because incomingColours and sentColours hand out references
// to them and buildGrid passes their address on. The sent list names no dataset, as its rule
// concerns the selected row only.
const GridColourRule kIncomingColours{"DBGrid6", &moduledata::tblMessage, GridColourKind::Messages};
const GridColourRule kSentColours{"DBGrid7", nullptr, GridColourKind::SelectedRowOnly};

// The order is fixed by buildDetail, which reads the names by index: sender, receiver, date,
// subject, then the memo for the stored text and the one for the decoded text. A swapped pair
// would name the wrong controls.
constexpr const char* kIncomingDetail[6] = {"dbsentsender1",  "dbsentreceiver1", "dbsentdate1",
                                            "dbsentsubject1", "dbsenttext1",     "dbsenttext2"};
constexpr const char* kSentDetail[6] = {"dbsentsender",  "dbsentreceiver", "dbsentdate",
                                        "dbsentsubject", "dbsenttext",     "dbsenttext3"};

// The yellow of a control that waits for input ($00FFFF).
const QString kWaitingStyle = QStringLiteral("background-color: #FFFF00;");

// Reads a numeric column as yes or no: any number but 0 is true, so a STATUS of 1 counts as read
// and 0 as unread.
bool flag(const Dataset& ds, const char* field) {
    return ds.value(QString::fromLatin1(field)).toInt64(0) != 0;
}

// Text in exactly the stored form, such as 2024-03-05 14:07:00, is shown in the given format
// settings. Text that does not parse, empty text included, comes back unchanged, so an odd date is
// still visible in the panel.
QString shownDateTime(const QString& stored, const FormatSettings& fs) {
    const QDateTime moment = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return moment.isValid() ? DateTimeToStr(moment, fs) : stored;
}

} // namespace

// The three datasets are references taken from the database object, so the page does not own them
// and they must outlive it. The build methods also fill the control pointers that the slots use
// later.
MessagePage::MessagePage(AppContext& app, PageShell& shell, QWidget* parent)
    : QWidget(parent), app_(app), shell_(shell), received_(app.db.dataset(moduledata::tblMessage)),
      sentList_(app.db.dataset(moduledata::tblMessageSent)),
      sending_(app.db.dataset(messages::tblMessageSending)) {
    setObjectName(QStringLiteral("tab8"));
    auto* column = new QVBoxLayout(this);
    PageControl1 = named<QTabWidget>(this, "PageControl1");
    PageControl1->addTab(buildIncoming(), QStringLiteral("Incoming"));
    PageControl1->addTab(buildSent(), QStringLiteral("Sent Items"));
    PageControl1->addTab(buildSending(), QStringLiteral("Sending"));
    column->addWidget(PageControl1);
}

const GridColourRule& MessagePage::incomingColours() {
    return kIncomingColours;
}

const GridColourRule& MessagePage::sentColours() {
    return kSentColours;
}

// Makes a read-only list on a dataset, where a click selects a whole row and one row at a time.
// Both message grids come from here, so that they differ only in name, dataset, columns and colour
// rule.
QTableView* MessagePage::buildGrid(const char* name, Dataset& dataset, const ColumnTitles& columns,
                                   const GridColourRule& rule) {
    auto* grid = named<GridView>(this, name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    // The model is a child of the grid and is deleted with it, while the dataset it shows stays
    // with its owner.
    auto* model = new DatasetModel(dataset, app_.formats, grid);
    model->setColumns(app_.texts, columns);
    grid->setModel(model);
    // The odometer goes in as a function, so the styling gets the session's value of the moment it
    // asks, not the one from when the page was built.
    styleGrid(
        *grid, *model, app_, [this] { return app_.session.working.odometer(); }, &rule);
    return grid;
}

// Fills `detail` with the new controls as it builds them. The box has no parent here; the caller's
// layout gives it one. Both memos sit in the same place of the form, and showMessage decides which
// of them is seen.
QWidget* MessagePage::buildDetail(Detail& detail, const char* const names[6]) {
    auto* box = new QWidget;
    auto* form = new QFormLayout(box);
    const auto edit = [&](const char* n, const char* caption) {
        auto* e = named<QLineEdit>(box, n);
        e->setReadOnly(true);
        form->addRow(QString::fromLatin1(caption), e);
        return e;
    };
    detail.sender = edit(names[0], "Sender");
    detail.receiver = edit(names[1], "Receiver");
    detail.date = edit(names[2], "Date");
    detail.subject = edit(names[3], "Subject");
    detail.bound = named<QPlainTextEdit>(box, names[4]);
    detail.decoded = named<QPlainTextEdit>(box, names[5]);
    auto* texts = new QVBoxLayout;
    for (QPlainTextEdit* memo : {detail.bound, detail.decoded}) {
        memo->setReadOnly(true);
        pagelayout::setMemoLines(memo, 5);
        texts->addWidget(memo);
    }
    form->addRow(QStringLiteral("Message"), texts);
    return box;
}

QWidget* MessagePage::buildIncoming() {
    auto* tab = named<QWidget>(nullptr, "mestab1");
    auto* column = new QVBoxLayout(tab);
    auto* bar = new QHBoxLayout;
    btnDeleteMessage_ = namedButton(tab, "btnDeleteMessage", "Delete");
    // Stays off until DBGrid6CellClick has shown a message, so there is a chosen row to delete.
    btnDeleteMessage_->setEnabled(false);
    bar->addWidget(btnDeleteMessage_);
    bar->addStretch();
    bar->addWidget(namedButton(tab, "btnHome30", "Main"));
    column->addLayout(bar);
    DBGrid6 = buildGrid("DBGrid6", received_,
                        ColumnTitles{{"ID", "title_6_0"},
                                     {"SENDER", "title_6_1"},
                                     {"DATE", "title_6_2"},
                                     {"SUBJECT", "title_6_3"},
                                     {"READDATE", "title_6_4"},
                                     {"STATUS", "title_6_5"}},
                        kIncomingColours);
    pagelayout::addGrid(column, DBGrid6, 3);
    pagelayout::addForm(column, buildDetail(incoming_, kIncomingDetail));
    // With no message opened yet, neither memo is shown; showMessage turns on the fitting one at
    // the first click.
    incoming_.bound->setVisible(false);
    incoming_.decoded->setVisible(false);
    // Grid rows count from 0 and records from 1, so a click on the first row goes to record 1. The
    // record must be set before the slot runs, because the slot reads whatever record is current.
    connect(DBGrid6, &QTableView::clicked, this, [this](const QModelIndex& at) {
        received_.setRecNo(at.row() + 1);
        DBGrid6CellClick();
    });
    connect(btnDeleteMessage_, &QPushButton::clicked, this, &MessagePage::btnDeleteMessageClick);
    return tab;
}

QWidget* MessagePage::buildSent() {
    auto* tab = named<QWidget>(nullptr, "mestab2");
    auto* column = new QVBoxLayout(tab);
    auto* bar = new QHBoxLayout;
    btnDeleteSentMessage_ = namedButton(tab, "btnDeleteSentMessage", "Delete");
    btnDeleteSentMessage_->setEnabled(false);
    bar->addWidget(btnDeleteSentMessage_);
    bar->addStretch();
    bar->addWidget(namedButton(tab, "btnHome37", "Main"));
    column->addLayout(bar);
    DBGrid7 = buildGrid("DBGrid7", sentList_,
                        ColumnTitles{{"ID", "title_7_0"},
                                     {"RECEIVER", "title_7_1"},
                                     {"DATE", "title_7_2"},
                                     {"SUBJECT", "title_7_3"},
                                     {"READDATE", "title_7_4"},
                                     {"STATUS", "title_7_5"}},
                        kSentColours);
    pagelayout::addGrid(column, DBGrid7, 3);
    pagelayout::addForm(column, buildDetail(sent_, kSentDetail));
    // Here the memo for stored text is visible from the start and only the decoded one waits for a
    // crypted message.
    sent_.decoded->setVisible(false);
    // The same step from row to record as in the Incoming tab: row 4 is record 5.
    connect(DBGrid7, &QTableView::clicked, this, [this](const QModelIndex& at) {
        sentList_.setRecNo(at.row() + 1);
        DBGrid7CellClick();
    });
    connect(btnDeleteSentMessage_, &QPushButton::clicked, this,
            &MessagePage::btnDeleteSentMessageClick);
    return tab;
}

// Two editors stand for one message text, the plain one in the form and the one in the group box.
// The tick of cbMes_ decides which is visible and which one Send reads.
QWidget* MessagePage::buildSending() {
    auto* tab = named<QWidget>(nullptr, "mestab3");
    auto* column = new QVBoxLayout(tab);
    auto* bar = new QHBoxLayout;
    btnNewMessage_ = namedButton(tab, "btnNewMessage", "New");
    btnSendMessage_ = namedButton(tab, "btnSendMessage", "Send");
    btnCancelMessage_ = namedButton(tab, "btnCancelMessage", "Cancel");
    for (QPushButton* b : {btnNewMessage_, btnSendMessage_, btnCancelMessage_})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(namedButton(tab, "btnHome38", "Main"));
    column->addLayout(bar);

    auto* form = new QFormLayout;
    dbnewmesreceiver_ = named<QComboBox>(tab, "dbnewmesreceiver");
    dbnewmessubject_ = named<QLineEdit>(tab, "dbnewmessubject");
    dbnewmestext_ = named<QPlainTextEdit>(tab, "dbnewmestext");
    pagelayout::setMemoLines(dbnewmestext_, 8);
    form->addRow(QStringLiteral("Receiver"), dbnewmesreceiver_);
    form->addRow(QStringLiteral("Subject"), dbnewmessubject_);
    form->addRow(QStringLiteral("Message"), dbnewmestext_);
    column->addLayout(form);
    auto* warning = named(new WrapLabel(QString(), tab), "lbmeswarning");
    warning->setText(QStringLiteral("Important: messages are not encrypted, so sending of "
                                    "confidential messages is not recommended!"));
    column->addWidget(warning);
    auto* group = new QGroupBox(QStringLiteral("Encrypted message"), tab);
    auto* inGroup = new QVBoxLayout(group);
    cbMes_ = named<QCheckBox>(group, "cbMes");
    cbMes_->setText(QStringLiteral("use encrypted message format"));
    encyptedmessage_ = named<QPlainTextEdit>(group, "encyptedmessage");
    pagelayout::setMemoLines(encyptedmessage_, 8);
    // Matches the unticked box. The toggled signal comes only with a change, so the first state
    // has to be set by hand.
    encyptedmessage_->setVisible(false);
    inGroup->addWidget(cbMes_);
    inGroup->addWidget(encyptedmessage_);
    column->addWidget(group);
    column->addStretch(1);

    connect(btnNewMessage_, &QPushButton::clicked, this, &MessagePage::btnNewMessageClick);
    connect(btnSendMessage_, &QPushButton::clicked, this, &MessagePage::btnSendMessageClick);
    connect(btnCancelMessage_, &QPushButton::clicked, this, &MessagePage::btnCancelMessageClick);
    connect(cbMes_, &QCheckBox::toggled, this, &MessagePage::cbMesChange);
    // Comes after the buttons and the receiver box are made, since it touches all of them.
    setWriting(false);
    return tab;
}

QString MessagePage::currentUser() const {
    return app_.session.CurrentUser;
}

// Exactly one of the two memos is visible afterwards: the decoded one for a crypted message, the
// stored one for any other.
void MessagePage::showMessage(const Dataset& ds, const Detail& detail) {
    detail.sender->setText(ds.value(u"SENDER").toString());
    detail.receiver->setText(ds.value(u"RECEIVER").toString());
    detail.date->setText(shownDateTime(ds.value(u"DATE").toString(), app_.formats));
    detail.subject->setText(ds.value(u"SUBJECT").toString());
    const QString stored = ds.value(u"TEXT").toString();
    const bool crypted = flag(ds, "CRYPTED");
    detail.bound->setPlainText(stored);
    detail.bound->setVisible(!crypted);
    // An uncrypted message empties the hidden memo, so no decoded text of an earlier message is
    // left in it.
    detail.decoded->setPlainText(crypted ? messages::shownText(stored, true) : QString());
    detail.decoded->setVisible(crypted);
}

void MessagePage::refreshLists() {
    selectUserMessages(app_.db, currentUser());
}

// Works on the current record of the received list, so a caller must place the dataset first. On a
// closed or empty dataset it does nothing, and the Delete button stays as it was.
void MessagePage::DBGrid6CellClick() {
    guarded(app_.report, "DBGrid6CellClick", [this] {
        Dataset& ds = received_;
        if (!ds.isOpen() || ds.isEmpty())
            return;
        btnDeleteMessage_->setEnabled(true);
        showMessage(received_, incoming_);
        if (!flag(ds, "STATUS")) {
            // The ID is kept before the lists are read again, because it is the only way back to
            // this message afterwards.
            const std::int64_t id = ds.value(u"ID").toInt64(0);
            // True only when this call turned the row from unread to read. Otherwise the row was
            // already marked or is gone, and the lists are not read again.
            if (messages::markRead(app_.db.connection(), id, app_.clock().now())) {
                refreshLists();
                // Reading the lists again can leave the dataset on another record, so the message
                // is looked up by its ID and its row selected anew. Record 3 is grid row 2.
                if (ds.locate(u"ID", Value(static_cast<long long>(id))))
                    DBGrid6->selectRow(ds.recNo() - 1);
            }
        }
        shell_.CheckNewMessage();
    });
}

// Shows the sent message without marking it: STATUS tells whether the receiver has opened it, and
// the sender's look must not change that.
void MessagePage::DBGrid7CellClick() {
    guarded(app_.report, "DBGrid7CellClick", [this] {
        Dataset& ds = sentList_;
        if (!ds.isOpen() || ds.isEmpty())
            return;
        btnDeleteSentMessage_->setEnabled(true);
        showMessage(sentList_, sent_);
    });
}

// The right is checked first, then that there is a record, and only then is the user asked. Any
// answer but Yes leaves the message and the button as they are.
void MessagePage::btnDeleteMessageClick() {
    guarded(app_.report, "btnDeleteMessageClick", [this] {
        if (!app_.rightGranted('D', "msg_27"))
            return;
        Dataset& ds = received_;
        if (!ds.isOpen() || ds.isEmpty())
            return;
        if (app_.dialogs().showMessage(app_.texts, "msg_7", "msg_19", Dialogs::Kind::Confirmation,
                                       Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
            return;
        messages::removeReceived(app_.db.connection(), ds.value(u"ID").toInt64(0));
        // The message that was shown is gone, so the button waits for the next click on a row.
        btnDeleteMessage_->setEnabled(false);
        refreshLists();
        shell_.CheckNewMessage();
    });
}

void MessagePage::btnDeleteSentMessageClick() {
    guarded(app_.report, "btnDeleteSentMessageClick", [this] {
        if (!app_.rightGranted('D', "msg_27"))
            return;
        Dataset& ds = sentList_;
        if (!ds.isOpen() || ds.isEmpty())
            return;
        const bool yes =
            app_.dialogs().showMessage(app_.texts, "msg_7", "msg_19", Dialogs::Kind::Confirmation,
                                       Dialogs::Yes | Dialogs::No) == Dialogs::Yes;
        // Switched off before the answer is looked at, so after a No the row must be clicked
        // again. The Incoming tab differs here: its button stays on after a No.
        btnDeleteSentMessage_->setEnabled(false);
        if (!yes)
            return;
        const messages::Withdrawal result =
            messages::withdrawSent(app_.db.connection(), ds.value(u"ID").toInt64(0));
        // Only a message already read is told to the user, and it stays in the list. Withdrawn and
        // Gone both go on to the reload, which takes the row out of the list.
        if (result == messages::Withdrawal::AlreadyRead) {
            app_.dialogs().showMessage(app_.texts, "msg_31", "msg_33", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
            return;
        }
        refreshLists();
        shell_.CheckNewMessage();
    });
}

// The one place that switches between idle and writing. New is off while a row is open, and Send
// and Cancel are on only then. The empty style sheet takes the yellow off the receiver box again.
void MessagePage::setWriting(bool writing) {
    btnNewMessage_->setEnabled(!writing);
    btnSendMessage_->setEnabled(writing);
    btnCancelMessage_->setEnabled(writing);
    dbnewmesreceiver_->setStyleSheet(writing ? kWaitingStyle : QString());
}

// The common end of Send and Cancel, to be called once the row has been applied or dropped. With
// the dataset closed, a later btnSendMessageClick returns at its isOpen check.
void MessagePage::endWriting() {
    Dataset& sending = sending_;
    sending.close();
    setWriting(false);
    app_.db.markSeen();
}

void MessagePage::btnNewMessageClick() {
    guarded(app_.report, "btnNewMessageClick", [this] {
        dbnewmesreceiver_->clear();
        dbnewmesreceiver_->addItems(messages::receivers(app_.db.connection()));
        // Filling an empty box selects its first entry; -1 undoes this, so no user is addressed
        // before one is chosen.
        dbnewmesreceiver_->setCurrentIndex(-1);
        dbnewmessubject_->clear();
        dbnewmestext_->clear();
        encyptedmessage_->clear();
        // Only the row being written: the messages of others are no
        // business of this dataset.
        Dataset& sending = sending_;
        // WHERE 0 holds for no row, so the query brings the columns of MESSAGE and no records.
        sending.setSql(QStringLiteral(R"(SELECT * FROM "MESSAGE" WHERE 0)"));
        sending.open(app_.db.connection());
        sending.append();
        // The format ticks as the new row holds it, not as the last message
        // was sent.
        cbMes_->setChecked(sending.value(u"CRYPTED").isTrue());
        // Comes after the append, so that Send is enabled only once there is a row to fill.
        setWriting(true);
        dbnewmesreceiver_->setFocus();
    });
}

// Only swaps the visible editor. No text is carried over, so each editor keeps what was typed in
// it.
void MessagePage::cbMesChange() {
    guarded(app_.report, "cbMesChange", [this] {
        const bool crypted = cbMes_->isChecked();
        dbnewmestext_->setVisible(!crypted);
        encyptedmessage_->setVisible(crypted);
    });
}

void MessagePage::btnSendMessageClick() {
    guarded(app_.report, "btnSendMessageClick", [this] {
        if (!app_.rightGranted('N', "msg_25"))
            return;
        Dataset& sending = sending_;
        if (!sending.isOpen())
            return;
        const bool crypted = cbMes_->isChecked();
        // The encoded text is put into the plain editor, so TEXT is filled from one place in both
        // cases. CRYPTED must be stored with it, as shownText decodes only by that flag.
        if (crypted)
            dbnewmestext_->setPlainText(Encode64(encyptedmessage_->toPlainText()));
        // New leaves the row in editing. A row that was posted but not applied, as when
        // applyUpdates fails, is open but no longer editing and has to be reopened before values
        // are set.
        if (!sending.isEditing())
            sending.edit();
        sending.setValue(u"SENDER", currentUser());
        sending.setValue(u"RECEIVER", dbnewmesreceiver_->currentText());
        sending.setValue(u"DATE", storedDateTime(app_.clock().now()));
        sending.setValue(u"SUBJECT", dbnewmessubject_->text());
        sending.setValue(u"TEXT", dbnewmestext_->toPlainText());
        // A new message starts unread; markRead and withdrawSent both look for this state.
        sending.setValue(u"STATUS", false);
        sending.setValue(u"CRYPTED", crypted);
        sending.post();
        // Writes the posted row to the database. It must come before endWriting, which closes the
        // dataset.
        sending.applyUpdates(app_.db.connection());
        endWriting();
        // The new message appears among the sent ones, and among the received ones too when the
        // user wrote to themselves.
        refreshLists();
        app_.dialogs().showMessage(app_.texts, "msg_31", "msg_32", Dialogs::Kind::Information,
                                   Dialogs::Ok);
        shell_.CheckNewMessage();
    });
}

// An edit in progress is dropped first, then the updates still pending. With no row open, only the
// buttons are reset.
void MessagePage::btnCancelMessageClick() {
    guarded(app_.report, "btnCancelMessageClick", [this] {
        Dataset& sending = sending_;
        if (sending.isOpen()) {
            if (sending.isEditing())
                sending.cancel();
            sending.cancelUpdates();
        }
        endWriting();
    });
}

// Send is enabled exactly while a message is being written, so the button itself holds the answer.
// Any other button name gives false.
bool MessagePage::saveEnabled(const QString& saveButton) const {
    return saveButton == QLatin1String("btnSendMessage") && btnSendMessage_->isEnabled();
}

// Does the same as a click on Cancel; any other name is ignored.
void MessagePage::cancel(const QString& cancelButton) {
    if (cancelButton == QLatin1String("btnCancelMessage"))
        btnCancelMessageClick();
}
