/*
 * Downloads news posts, keeps them in a file of the program folder and shows them in a grid with a
 * detail pane. A download starts from the button, which waits for it, or from a one-shot timer,
 * which runs it in the background. Both use fetchNews for the work that touches no widget, then
 * hand the result to takeFetch, which replaces the kept file or falls back to it. downloading_
 * keeps the two from overlapping. The read IDs must be loaded before rows are filled, because they
 * decide which posts are drawn as unread.
 */
#include "maker/newspanel.h"

#include "base/appcontext.h"
#include "base/dialogs.h"
#include "base/guarded.h"
#include "base/nettransfer.h"
#include "base/settingskeys.h"
#include "core/csvtext.h"
#include "core/downloadcheck.h"
#include "core/exceptions.h"
#include "core/newsfile.h"
#include "core/safefile.h"
#include "ui/backgroundwork.h"
#include "ui/makerserver.h"
#include "ui/widgets/wraplabel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kNewsPath = QStringLiteral("registration/message/files/qzv_messages.csv");
const QString kMessageFormPath = QStringLiteral("registration/message/message.php");
// The least number of columns the grid has after a load: a wider file adds columns, a narrower one
// leaves empty cells.
constexpr int kColumns = 6;
constexpr int kWidths[kColumns] = {50, 70, 150, 100, 150, 280};

// Reads the kept news file; safe off the window's thread. A file past the
// limits (left by an older version, say) is removed unread.
NewsRead readKeptNews(const QString& path) {
    // Each early return leaves present false, so a missing, oversized or unopenable file looks the
    // same to the caller: there is nothing to show.
    NewsRead read;
    QFile file(path);
    if (!file.exists())
        return read;
    // The size is checked before opening, so an oversized file is never loaded into memory.
    if (file.size() > kNewsFileBytes) {
        file.remove();
        return read;
    }
    if (!file.open(QIODevice::ReadOnly))
        return read;
    // The read has the same limit, so a file that grows after the size check still brings in no
    // more than kNewsFileBytes.
    read.table = readNewsFile(file.read(kNewsFileBytes));
    if (read.table.verdict.fault == DownloadFault::TooLarge) {
        file.close();
        file.remove();
        return read;
    }
    // present says only that the file was read. Its verdict may still be a fault, so callers test
    // both.
    read.present = true;
    return read;
}

// Adds the line limit to the byte limit of the transfer. The cancel flag is passed on as a bare
// pointer, so the caller has to keep it alive until the transfer ends.
TransferOptions newsOptions(const std::atomic_bool* cancel) {
    TransferOptions options = makerTransfer(kNewsFileBytes, cancel);
    options.maxLines = kDownloadedLines;
    return options;
}

// Runs off the window's thread and therefore gets the address and path as values instead of asking
// the panel. The kept file is read here too, but only when the answer cannot be used, so takeFetch
// has its rows ready in either case.
NewsFetch fetchNews(const QString& url, const QString& keptPath, TransferOptions options) {
    NewsFetch fetch;
    fetch.server = serverOf(url);
    // options is this function's own copy, so the progress object passed in by fetchAnswer can
    // replace the one in it without touching the caller's.
    fetch.got = fetchAnswer(options.progress, [&](const TransferProgress& progress) {
        options.progress = progress;
        return downloadBytes(url, options);
    });
    if (!fetch.got.failed)
        fetch.answer = readNewsFile(fetch.got.bytes);
    // The transfer is tested first: after a failed one, answer was never filled in and its verdict
    // says nothing about the download.
    if (fetch.got.failed || !fetch.answer.verdict.ok())
        fetch.kept = readKeptNews(keptPath);
    return fetch;
}

QLabel* plainLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Server text is shown as it stands, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// Builds the widgets and connects them, but loads no news: the grid stays empty until a download
// or a menu choice fills it. The cancel flag is shared because a background transfer may outlive
// the panel and must still be able to read it.
NewsPanel::NewsPanel(AppContext& app, QWidget* parent)
    : QWidget(parent), app_(app), cancel_(std::make_shared<std::atomic_bool>(false)) {
    setObjectName(QStringLiteral("TabSheet85"));
    auto* column = new QVBoxLayout(this);

    auto* buttons = new QHBoxLayout;
    btnGetMessages = new QPushButton(QStringLiteral("Get messages"), this);
    btnGetMessages->setObjectName(QStringLiteral("btnGetMessages"));
    btnSendMessages = new QPushButton(QStringLiteral("Send message"), this);
    btnSendMessages->setObjectName(QStringLiteral("btnSendMessages"));
    lblNewsServer = new WrapLabel(QString(), this);
    lblNewsServer->setObjectName(QStringLiteral("lblNewsServer"));
    buttons->addWidget(btnGetMessages);
    buttons->addWidget(btnSendMessages);
    buttons->addWidget(lblNewsServer, 1);
    column->addLayout(buttons);

    messagetable = new QTableWidget(0, kColumns, this);
    messagetable->setObjectName(QStringLiteral("messagetable"));
    messagetable->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("OriginID"),
                                             QStringLiteral("Date"), QStringLiteral("From"),
                                             QStringLiteral("Subject"), QStringLiteral("Message")});
    for (int c = 0; c < kColumns; ++c)
        messagetable->setColumnWidth(c, kWidths[c]);
    messagetable->setSelectionBehavior(QAbstractItemView::SelectRows);
    messagetable->setSelectionMode(QAbstractItemView::SingleSelection);
    messagetable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    messagetable->verticalHeader()->setVisible(false);
    messagetable->setContextMenuPolicy(Qt::CustomContextMenu);
    // A click on a title sorts by that column; a second click reverses it.
    messagetable->horizontalHeader()->setSectionsClickable(true);
    // The first click on a column sorts it ascending, the second descending, the third ascending
    // again; another column starts ascending. Cells hold text and compare as text, so ID 10 comes
    // before ID 9. Automatic sorting is not switched on, because rows would then move while
    // fillRow is still setting their cells.
    connect(messagetable->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        QHeaderView* header = messagetable->horizontalHeader();
        const bool again = header->isSortIndicatorShown() && header->sortIndicatorSection() == c &&
                           header->sortIndicatorOrder() == Qt::AscendingOrder;
        const Qt::SortOrder order = again ? Qt::DescendingOrder : Qt::AscendingOrder;
        header->setSortIndicatorShown(true);
        header->setSortIndicator(c, order);
        messagetable->sortItems(c, order);
    });
    column->addWidget(messagetable, 3);

    readmessage = new QWidget(this);
    readmessage->setObjectName(QStringLiteral("readmessage"));
    auto* detail = new QFormLayout(readmessage);
    mesid = plainLabel("mesid", readmessage);
    mesdate = plainLabel("mesdate", readmessage);
    mesfrom = plainLabel("mesfrom", readmessage);
    messubject = plainLabel("messubject", readmessage);
    mestext = new QPlainTextEdit(readmessage);
    mestext->setObjectName(QStringLiteral("mestext"));
    mestext->setReadOnly(true);
    detail->addRow(QStringLiteral("ID"), mesid);
    detail->addRow(QStringLiteral("Date"), mesdate);
    detail->addRow(QStringLiteral("From"), mesfrom);
    detail->addRow(QStringLiteral("Subject"), messubject);
    detail->addRow(mestext);
    column->addWidget(readmessage, 2);

    // Kept hidden and used as a state: checked while all posts are shown, unchecked while one
    // topic is. showRead checks it, MenuItem10Click unchecks it and messagepopupPopup reads it.
    mesall = new QCheckBox(this);
    mesall->setObjectName(QStringLiteral("mesall"));
    mesall->setVisible(false);

    messagepopup = new QMenu(this);
    messagepopup->setObjectName(QStringLiteral("messagepopup"));
    MenuItem10 = messagepopup->addAction(QStringLiteral("Show only selected topic posts"));
    MenuItem10->setObjectName(QStringLiteral("MenuItem10"));
    MenuItem11 = messagepopup->addAction(QStringLiteral("Show all posts"));
    MenuItem11->setObjectName(QStringLiteral("MenuItem11"));

    getmes = new QTimer(this);
    getmes->setObjectName(QStringLiteral("getmes"));
    getmes->setInterval(5000);
    // One start gives one download, 5000 ms later. Starting it again before then begins the wait
    // anew.
    getmes->setSingleShot(true);

    connect(btnGetMessages, &QPushButton::clicked, this, &NewsPanel::btnGetMessagesClick);
    connect(btnSendMessages, &QPushButton::clicked, this, &NewsPanel::btnSendMessagesClick);
    connect(getmes, &QTimer::timeout, this, &NewsPanel::getmesTimer);
    // The row is -1 when no cell is current, which messagetableSelectCell has to turn away. A
    // mouse press changes the current cell before the click is reported, so the detail pane is
    // filled by the time messagetableClick runs.
    connect(messagetable, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { messagetableSelectCell(row); });
    connect(messagetable, &QTableWidget::cellClicked, this, [this] { messagetableClick(); });
    // The menu's entries are enabled or disabled before it opens. The position comes in the
    // viewport's coordinates, so the viewport, not the table, maps it to the screen.
    connect(messagetable, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        messagepopupPopup();
        messagepopup->popup(messagetable->viewport()->mapToGlobal(at));
    });
    connect(MenuItem10, &QAction::triggered, this, &NewsPanel::MenuItem10Click);
    connect(MenuItem11, &QAction::triggered, this, &NewsPanel::MenuItem11Click);

    // Shows the missing server before the first download is tried; serverMissing renews the label
    // at each later attempt.
    if (app_.ini.get(keys::MakerServer).trimmed().isEmpty())
        lblNewsServer->setText(app_.texts.text("maker_1"));
}

NewsPanel::~NewsPanel() {
    // A transfer still running ends early; its result is not wanted.
    cancel_->store(true);
}

QString NewsPanel::newsFile() const {
    return QDir(app_.programFolder()).filePath(QStringLiteral("qzv_messages.csv"));
}

QString NewsPanel::readFile() const {
    return QDir(app_.programFolder()).filePath(QStringLiteral("message_read.txt"));
}

// Tests the setting and brings the label in line with it, so the notice goes away at the next
// attempt after a server was entered. A setting of blanks counts as missing.
bool NewsPanel::serverMissing() {
    if (!app_.ini.get(keys::MakerServer).trimmed().isEmpty()) {
        lblNewsServer->clear();
        return false;
    }
    lblNewsServer->setText(app_.texts.text("maker_1"));
    return true;
}

// If the file cannot be opened, the IDs already in memory stay, since the list is cleared only
// after a successful open. Trimming drops the carriage return of Windows line ends, and skipping
// blanks drops the empty piece after the last newline.
void NewsPanel::loadReadList() {
    QFile file(readFile());
    if (!file.open(QIODevice::ReadOnly))
        return;
    readmes_.clear();
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString id = QString::fromUtf8(line).trimmed();
        if (!id.isEmpty())
            readmes_ << id;
    }
}

// Fetched and read off the window's thread; the kept file is replaced only
// by a whole 2xx answer within the limits that reads as news.
void NewsPanel::btnGetMessagesClick() {
    guarded(app_.report, "btnGetMessagesClick", [this] {
        // A background download may still be running, and the window keeps repainting during the
        // wait below. Two downloads at once would both replace the kept file.
        if (downloading_)
            return;
        loadReadList();
        messagetable->setRowCount(0);
        // Without a server the kept news is still shown, with the new-post notice.
        if (serverMissing()) {
            makerServerSet(app_, this);
            showFile(true);
            return;
        }
        downloading_ = true;
        const QString url = makerAddress(app_.ini, kNewsPath);
        const QString path = newsFile();
        NewsFetch fetch;
        // The work can use the locals by reference because runWaiting returns only after it has
        // ended; fetch is read right below.
        const std::optional<CaughtError> fault =
            runWaiting(window(), btnGetMessages->text(), [&](const WorkProgress& progress) {
                TransferOptions options = newsOptions(progress.cancelFlag());
                options.progress = progress;
                fetch = fetchNews(url, path, options);
            });
        // Reset before the fault is looked at, so a failed run does not block later downloads.
        downloading_ = false;
        // The transfer's failures are in the fetch: this is a fault of the
        // program.
        if (fault) {
            app_.report.ShowError(fault->className, fault->message,
                                  QStringLiteral("btnGetMessagesClick"), fault->resultCode);
            return;
        }
        takeFetch(fetch);
    });
}

void NewsPanel::startNewsTimer() {
    getmes->start();
}

// The quiet counterpart of btnGetMessagesClick: it does nothing when the setting is off or a
// download is running, and without a server it shows the kept news with no notice.
void NewsPanel::getmesTimer() {
    guarded(app_.report, "getmesTimer", [this] {
        // Matters when the method is called directly: a timer run still pending is dropped.
        getmes->stop();
        if (!app_.ini.get(keys::DownloadMessages) || downloading_)
            return;
        loadReadList();
        if (serverMissing()) {
            showFile(false);
            return;
        }
        downloading_ = true;
        // The job gets copies and not the panel, which may be destroyed while the transfer runs.
        // The destructor then sets this flag, and the job's share keeps it valid.
        const auto cancel = cancel_;
        const QString url = makerAddress(app_.ini, kNewsPath);
        const QString path = newsFile();
        // Shared by the job, which fills it, and the completion handler, which reads it after this
        // method has returned.
        auto fetch = std::make_shared<NewsFetch>();
        runInBackground(
            this,
            [cancel, url, path, fetch] {
                *fetch = fetchNews(url, path, newsOptions(cancel.get()));
            },
            [this, fetch](std::optional<CaughtError> failed) {
                // Cleared on success and failure alike, before anything that could leave the
                // handler early.
                downloading_ = false;
                if (failed) {
                    app_.report.ShowError(failed->className, failed->message,
                                          QStringLiteral("getmesTimer"), failed->resultCode);
                    return;
                }
                // Guarded again, because the outer guard ended when this method returned, long
                // before the handler runs.
                guarded(app_.report, "getmesTimer", [this, &fetch] {
                    // The grid is emptied only now, so earlier posts stay on view during a
                    // background transfer. The button empties it at the start.
                    messagetable->setRowCount(0);
                    takeFetch(*fetch);
                });
            });
    });
}

// Has three outcomes: a good answer is kept and shown, a failed transfer is told if it is worth
// telling, and an answer that is not news is told by its kind of fault. The last two end with the
// kept file.
void NewsPanel::takeFetch(const NewsFetch& fetch) {
    const FetchedAnswer& got = fetch.got;
    const DownloadVerdict& verdict = fetch.answer.verdict;
    if (!got.failed && verdict.ok()) {
        // The bytes are kept as they came, not rebuilt from the table, so a later read of the file
        // gives the same rows. The grid is filled from the answer already read, without going back
        // to the disk.
        replaceFile(newsFile(), got.bytes);
        showRead({true, fetch.answer}, true);
        return;
    }
    // The cut-short message is considered only when transferRefusalTold returns false, so one
    // failure does not bring up both.
    if (got.failed) {
        // A server that cannot be reached or has no news file is not told:
        // the kept news is what there is.
        if (!transferRefusalTold(app_, *got.failed, "msg_122") && got.cutShort)
            app_.report.ShowRefusal("msg_122", "dl_2", {fetch.server});
    } else if (verdict.fault == DownloadFault::WebPage) {
        app_.dialogs().showMessage(app_.texts, "msg_223", "msg_227", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
    } else if (verdict.fault == DownloadFault::CutShort) {
        app_.report.ShowRefusal("msg_122", "dl_2", {fetch.server});
    } else {
        app_.report.ShowRefusal("msg_122", "dl_1", {fetch.server, QString::number(verdict.line)});
    }
    // No new-post notice here, as these posts were not just downloaded.
    showRead(fetch.kept, false);
}

// Reads the kept file from disk again. ok is false when it is missing or not news; the web page
// case is told here, the others return silently. On success the first row is the header, so
// callers start at index 1.
std::vector<QStringList> NewsPanel::readNews(bool& ok) {
    const NewsRead read = readKeptNews(newsFile());
    ok = read.present && read.table.verdict.ok();
    if (read.present && read.table.verdict.fault == DownloadFault::WebPage)
        app_.dialogs().showMessage(app_.texts, "msg_223", "msg_227", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
    return read.table.rows;
}

// Built once per fill, so that looking up each row's ID does not search the whole list. readmes_
// itself stays a list to keep the order in which posts were read.
QSet<QString> NewsPanel::readSet() const {
    return QSet<QString>(readmes_.begin(), readmes_.end());
}

// Items get their look before they go into the grid, so a long file is
// filled without a second pass over every cell.
void NewsPanel::fillRow(int row, const QStringList& cells, const QSet<QString>& read) {
    // A row without cells gives an empty ID. The read list never holds one, so such a row is drawn
    // as unread.
    const bool unread = !read.contains(cells.value(0));
    QFont bold = messagetable->font();
    bold.setBold(true);
    for (int c = 0; c < messagetable->columnCount(); ++c) {
        // Short rows get empty items for the missing cells, so each column has an item. The table
        // takes ownership in setItem.
        auto* item = new QTableWidgetItem(c < cells.size() ? cells[c] : QString());
        if (unread) {
            item->setFont(bold);
            item->setForeground(QBrush(Qt::red));
        }
        messagetable->setItem(row, c, item);
    }
}

void NewsPanel::markRead(int row) {
    for (int c = 0; c < messagetable->columnCount(); ++c) {
        if (QTableWidgetItem* item = messagetable->item(row, c)) {
            QFont font = item->font();
            font.setBold(false);
            item->setFont(font);
            // An empty brush, rather than black, removes the red and lets the table's own text
            // colour show again.
            item->setForeground(QBrush());
        }
    }
}

// Reads the file on the calling thread. After a download this is not needed, as fetchNews has
// already read it.
bool NewsPanel::showFile(bool notice) {
    return showRead(readKeptNews(newsFile()), notice);
}

// A kept file that is no news file shows nothing; a web page (an error
// page an older version kept) is told as a failed download.
bool NewsPanel::showRead(const NewsRead& read, bool notice) {
    // Returns without touching the grid, so callers that want it empty clear it first. newsShown
    // is sent on this way too, so a listener is not left waiting.
    if (!read.present || !read.table.verdict.ok()) {
        if (read.present && read.table.verdict.fault == DownloadFault::WebPage)
            app_.dialogs().showMessage(app_.texts, "msg_223", "msg_227", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
        emit newsShown();
        return false;
    }
    const std::vector<QStringList>& rows = read.table.rows;
    int columns = 0;
    for (const QStringList& r : rows)
        columns = std::max(columns, static_cast<int>(r.size()));
    // With rows of 4 and 8 cells the grid gets 8 columns; with rows of 4 only, it gets 6.
    messagetable->setColumnCount(std::max(columns, kColumns));
    if (!rows.empty())
        messagetable->setHorizontalHeaderLabels(rows.front());
    // The first row went into the header: 11 rows in the file make 10 posts. An empty table gives
    // 0, not -1.
    messagetable->setRowCount(static_cast<int>(rows.size()) - (rows.empty() ? 0 : 1));
    const QSet<QString> readIds = readSet();
    for (std::size_t i = 1; i < rows.size(); ++i)
        fillRow(static_cast<int>(i) - 1, rows[i], readIds);
    mesall->setChecked(true);
    // Counts are compared, not IDs: 12 posts against 9 read IDs bring the notice, 9 against 9 do
    // not.
    if (notice && messagetable->rowCount() > readmes_.size())
        app_.dialogs().showMessage(app_.texts, "msg_122", "msg_266", Dialogs::Kind::Information,
                                   Dialogs::Ok);
    emit newsShown();
    return true;
}

void NewsPanel::messagetableSelectCell(int row) {
    guarded(app_.report, "messagetableSelectCell", [this, row] {
        const auto cell = [this, row](int c) {
            QTableWidgetItem* item = messagetable->item(row, c);
            return item ? item->text() : QString();
        };
        // Happens when the current cell goes away, for instance as the grid is emptied. The detail
        // pane then keeps the last post.
        if (row < 0 || row >= messagetable->rowCount())
            return;
        mesid->setText(cell(0));
        // Column 1, the OriginID, is left out of the pane, so the index jumps from 0 to 2.
        mesdate->setText(cell(2));
        mesfrom->setText(cell(3));
        messubject->setText(cell(4));
        mestext->setPlainText(cell(5));
    });
}

void NewsPanel::messagetableClick() {
    guarded(app_.report, "messagetableClick", [this] {
        const int row = messagetable->currentRow();
        QTableWidgetItem* item = row >= 0 ? messagetable->item(row, 0) : nullptr;
        if (!item)
            return;
        const QString id = item->text();
        // An empty ID cannot be recorded, a known one needs no write, and an ID other than the one
        // in the detail pane is not the post on view.
        if (id.isEmpty() || readmes_.contains(id) || id != mesid->text())
            return;
        readmes_ << id;
        // The whole list is written each time: IDs 7 and 9 become two lines with a final newline,
        // which loadReadList reads back as the same two. A failed write throws, so the row keeps
        // its unread look.
        const QString error = writeFileSafely(
            readFile(), (readmes_.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        if (!error.isEmpty())
            throw EInOutError(error);
        markRead(row);
    });
}

// The hidden mesall decides, so exactly one of the two entries can be chosen.
void NewsPanel::messagepopupPopup() {
    MenuItem10->setEnabled(mesall->isChecked());
    MenuItem11->setEnabled(!mesall->isChecked());
}

void NewsPanel::MenuItem10Click() {
    guarded(app_.report, "MenuItem10Click", [this] {
        // The topic must be taken out before the grid is emptied, because that deletes the item it
        // is read from. With no row selected there is no number, and the conversion error is
        // thrown with the grid untouched.
        const int row = messagetable->currentRow();
        QTableWidgetItem* item = row >= 0 ? messagetable->item(row, 0) : nullptr;
        bool isNumber = false;
        const int topic = item ? item->text().trimmed().toInt(&isNumber) : 0;
        if (!isNumber)
            throw EConvertError(QStringLiteral("\"%1\" is not a valid integer value")
                                    .arg(item ? item->text() : QString()));
        messagetable->setRowCount(0);
        bool ok = false;
        const std::vector<QStringList> rows = readNews(ok);
        if (!ok)
            return;
        // Turning the number back into text evens out the cell: " 012" is looked for as "12".
        const QString wanted = QString::number(topic);
        const QSet<QString> readIds = readSet();
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const QStringList& r = rows[i];
            // Keeps the post itself and those naming it as their origin. For topic 12 these are
            // the row with ID 12 and the rows with OriginID 12. A missing cell reads as empty and
            // matches no number.
            if (r.value(0) != wanted && r.value(1) != wanted)
                continue;
            const int at = messagetable->rowCount();
            messagetable->insertRow(at);
            fillRow(at, r, readIds);
        }
        // Reached only after a good read, so a failed one leaves the menu state as it was.
        mesall->setChecked(false);
    });
}

// Goes back to the full list from disk, read IDs included. When the file reads as news, showRead
// also checks mesall again, which makes the topic entry available.
void NewsPanel::MenuItem11Click() {
    guarded(app_.report, "MenuItem11Click", [this] {
        loadReadList();
        messagetable->setRowCount(0);
        showFile(false);
    });
}

void NewsPanel::btnSendMessagesClick() {
    guarded(app_.report, "btnSendMessagesClick", [this] {
        // The form's address is built only once makerServerSet has agreed.
        if (makerServerSet(app_, this))
            app_.platform.opener.openUrl(makerAddress(app_.ini, kMessageFormPath));
    });
}
