/*
 * Downloads a user's online records as a CSV file, shows them in a grid and turns a chosen row
 * into a new fuel, maintenance or expense record. Login fetches and reads the file and fills the
 * grid, Check marks the rows already taken over, and choosing a row enables the button for its
 * kind, which leads to takeOver. takeOver writes nothing to the database: it passes the values to
 * the shell, which begins a record on the target page. The fields MID and SID tie a record to its
 * online item, and alreadyTaken searches by them.
 */
#include "online/onlinedatapage.h"

#include "base/appcontext.h"
#include "base/dialogs.h"
#include "base/guarded.h"
#include "base/nettransfer.h"
#include "base/settingscontrols.h"
#include "base/settingskeys.h"
#include "core/csvtext.h"
#include "core/downloadcheck.h"
#include "core/onlinedata.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "online/onlineserver.h"
#include "ui/backgroundwork.h"
#include "ui/makerserver.h"
#include "ui/recordpage.h"
#include "ui/widgets/named.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Where a record made from an item goes: its table, the ribbon button of
// its page, the page and the name its origin query is reported under.
struct Target {
    // Null for a kind that has no page here; btnOnlineCheckClick skips such rows by testing this
    // field.
    const char* table;
    const char* ribbonButton;
    const char* page;
};

// Maintenance, for example, gives table SERVICE and page tab9. OnlineKind::Other gives three null
// pointers, so a caller that may meet it must test the table first.
Target targetOf(OnlineKind kind) {
    switch (kind) {
    case OnlineKind::Fuel:
        return {"FUEL", "mbtn31", "tab2"};
    case OnlineKind::Maintenance:
        return {"SERVICE", "mbtn38", "tab9"};
    case OnlineKind::Expense:
        return {"EXPENSE", "mbtn32", "tab10"};
    case OnlineKind::Other:
        break;
    }
    return {nullptr, nullptr, nullptr};
}

// True when a record of `table` was made from the item with that server
// ID. The table name is one of ours; the ID is bound.
bool alreadyTaken(Connection& db, const char* table, const QString& serverId) {
    // A table name cannot be a bound value in SQL, so arg puts it in place of %1, while ?1 and ?2
    // stay in the text for binding.
    Statement q = db.prepare(
        QStringLiteral("SELECT ID FROM %1 WHERE MID=?1 AND SID=?2").arg(QLatin1String(table)));
    q.bind(1, Value(OnlineDataPage::kOnlineModule));
    q.bind(2, Value(serverId));
    return q.step();
}

// A fuel type is a LIST entry of TYPE '4'. A miss does not stop takeOver; it only brings a
// warning.
bool fuelTypeListed(Connection& db, const QString& fuelType) {
    Statement q = db.prepare(QStringLiteral("SELECT ID FROM LIST WHERE TYPE='4' AND VALUE=?1"));
    q.bind(1, Value(fuelType));
    return q.step();
}

// Keeps the date and drops the time: 14:07 on 5 March 2024 becomes 2024-03-05.
QString storedDate(const QDateTime& moment) {
    return moment.date().toString(QStringLiteral("yyyy-MM-dd"));
}

// csvgridDrawCell: a flag cell shows its mark picture at 2, 6 from the
// cell's corner instead of its text; other texts are drawn as they are.
class FlagCells : public QStyledItemDelegate {
public:
    FlagCells(AppContext& app, QObject* parent) : QStyledItemDelegate(parent), app_(app) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QString flag = index.data().toString();
        // Only the exact texts 1 and 0 become pictures. A cell that is still empty, as before
        // Check has run, is drawn in the usual way.
        if (flag != QLatin1String("1") && flag != QLatin1String("0")) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        guarded(app_.report, "csvgridDrawCell", [&] {
            QStyleOptionViewItem cell = option;
            // This copies the cell's text into the option, so the text has to be cleared after it,
            // or the digit would be drawn as well. The style still paints the background and the
            // selection.
            initStyleOption(&cell, index);
            cell.text.clear();
            cell.features &= ~QStyleOptionViewItem::HasDisplay;
            // An option without a widget has no style of its own to ask, so the application's
            // style draws the cell.
            const QWidget* view = option.widget;
            (view ? view->style() : QApplication::style())
                ->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
            painter->drawPixmap(option.rect.left() + 2, option.rect.top() + 6,
                                onlineFlagPicture(flag == QLatin1String("1")));
        });
    }

private:
    AppContext& app_;
};

} // namespace

// Draws a disc of 12 by 12 pixels: green with a white tick for an imported item, red with a white
// cross for one that is not.
QPixmap onlineFlagPicture(bool imported) {
    QPixmap picture(12, 12);
    // A new pixmap has undefined content, so the corners outside the disc must be made transparent
    // first.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(imported ? QColor(0, 150, 0) : QColor(200, 0, 0));
    p.drawEllipse(QRectF(0, 0, 12, 12));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (imported) {
        // The y axis points down, so the stroke falls from (3, 6) to (5, 8.5) and then rises to
        // (9, 3.5).
        p.drawPolyline(QPolygonF{{3.0, 6.0}, {5.0, 8.5}, {9.0, 3.5}});
    } else {
        p.drawLine(QPointF(3.8, 3.8), QPointF(8.2, 8.2));
        p.drawLine(QPointF(8.2, 3.8), QPointF(3.8, 8.2));
    }
    return picture;
}

OnlineDataPage::OnlineDataPage(AppContext& app, PageShell& shell, QWidget* parent)
    : QWidget(parent), app_(app), shell_(shell) {
    setObjectName(QStringLiteral("tab41"));
    auto* page = new QVBoxLayout(this);

    auto* account = new QGridLayout;
    account->addWidget(new QLabel(QStringLiteral("Username"), this), 0, 0);
    edOnlineUsername = named<QLineEdit>(this, "edOnlineUsername");
    account->addWidget(edOnlineUsername, 0, 1);
    account->addWidget(new QLabel(QStringLiteral("Password"), this), 1, 0);
    edOnlinePassword = named<QLineEdit>(this, "edOnlinePassword");
    edOnlinePassword->setEchoMode(QLineEdit::Password);
    account->addWidget(edOnlinePassword, 1, 1);
    QPushButton* login = namedButton(this, "btnOnlineLogin", "Login and Download my Data");
    account->addWidget(login, 0, 2);
    QPushButton* check = namedButton(this, "btnOnlineCheck", "Check");
    account->addWidget(check, 1, 2);
    QPushButton* webLogin = namedButton(this, "lbOnlineLogin", "Web login");
    QPushButton* registration = namedButton(this, "lbOnlineRegister", "Register");
    for (QPushButton* link : {webLogin, registration}) {
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
    }
    account->addWidget(webLogin, 0, 3);
    account->addWidget(registration, 1, 3);
    account->setColumnStretch(4, 1);
    account->addWidget(namedButton(this, "btnHome42", "Main"), 0, 5);
    page->addLayout(account);

    auto* takeOvers = new QHBoxLayout;
    btnOnlineFuel = namedButton(this, "btnOnlineFuel", "Add Fuel");
    btnOnlineMaintenance = namedButton(this, "btnOnlineMaintenance", "Add Maintenance");
    btnOnlineExpense = namedButton(this, "btnOnlineExpense", "Add Expense");
    for (QPushButton* b : {btnOnlineFuel, btnOnlineMaintenance, btnOnlineExpense}) {
        // There is nothing to take over until a row is chosen; csvgridClick enables the button
        // that fits its kind.
        b->setEnabled(false);
        takeOvers->addWidget(b);
    }
    takeOvers->addStretch();
    page->addLayout(takeOvers);

    csvgrid = named<QTableWidget>(this, "csvgrid");
    csvgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    csvgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells may be edited before a row is taken over. takeOver reads the grid and not the
    // downloaded file, so the changes go into the new record. showRows locks the ID and the flag.
    csvgrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    csvgrid->verticalHeader()->hide();
    csvgrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Columns count from 0, so one more than the flag's index is needed for the flag column to
    // exist.
    csvgrid->setColumnCount(kFlagColumn + 1);
    // The table does not take ownership of a delegate; having the grid as parent is what deletes
    // it.
    csvgrid->setItemDelegateForColumn(kFlagColumn, new FlagCells(app_, csvgrid));
    page->addWidget(csvgrid, 1);

    connect(login, &QPushButton::clicked, this, &OnlineDataPage::btnOnlineLoginClick);
    connect(check, &QPushButton::clicked, this, &OnlineDataPage::btnOnlineCheckClick);
    connect(webLogin, &QPushButton::clicked, this, &OnlineDataPage::lbOnlineLoginClick);
    connect(registration, &QPushButton::clicked, this, &OnlineDataPage::lbOnlineRegisterClick);
    connect(btnOnlineFuel, &QPushButton::clicked, this, &OnlineDataPage::btnOnlineFuelClick);
    connect(btnOnlineMaintenance, &QPushButton::clicked, this,
            &OnlineDataPage::btnOnlineMaintenanceClick);
    connect(btnOnlineExpense, &QPushButton::clicked, this, &OnlineDataPage::btnOnlineExpenseClick);
    // A click on the cell that is already current changes nothing, and moving by keyboard is no
    // click, so both signals are needed. When both come for one click, the slot just runs twice
    // with the same result.
    connect(csvgrid, &QTableWidget::cellClicked, this, &OnlineDataPage::csvgridClick);
    connect(csvgrid, &QTableWidget::currentCellChanged, this, &OnlineDataPage::csvgridClick);
}

// The account edits show what the settings hold (they are loaded after the
// page is made).
void OnlineDataPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    SettingsControls* settings = shell_.settingsControls();
    const QString user =
        settings ? settings->text(u"edOnlineUsername") : app_.ini.get(keys::OnlineUN);
    const QString password =
        settings ? settings->text(u"edOnlinePassword") : app_.ini.get(keys::OnlinePW);
    // Only an empty edit is filled, so a name typed here survives leaving the page and coming
    // back.
    if (edOnlineUsername->text().isEmpty())
        edOnlineUsername->setText(user);
    if (edOnlinePassword->text().isEmpty())
        edOnlinePassword->setText(password);
}

// A cell that was never filled has no item and reads as empty text, so rows shorter than the grid
// need no special care by the callers.
QString OnlineDataPage::cell(int row, int column) const {
    const QTableWidgetItem* item = csvgrid->item(row, column);
    return item ? item->text() : QString();
}

// The file's header line titles the columns; every other line is a row.
void OnlineDataPage::showRows(const std::vector<QStringList>& rows) {
    csvgrid->clearContents();
    // The header line is not counted: four lines make three rows. An empty list is handled apart,
    // as it would otherwise give -1.
    csvgrid->setRowCount(rows.empty() ? 0 : static_cast<int>(rows.size()) - 1);
    // The grid is as wide as the longest line but has at least the columns up to the flag, even
    // for a file with short lines or for no file.
    int columns = kFlagColumn + 1;
    for (const QStringList& row : rows)
        columns = std::max(columns, static_cast<int>(row.size()));
    csvgrid->setColumnCount(columns);
    QStringList titles = rows.empty() ? QStringList() : rows.front();
    // Titles are padded to the full width, which also makes sure that the flag's title exists
    // before it is set below.
    while (titles.size() < columns)
        titles << QString();
    titles[kFlagColumn] = QStringLiteral("imported");
    csvgrid->setHorizontalHeaderLabels(titles);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r].at(c));
            // The server's ID stays as it came: it names the item.
            if (c == 0 || c == kFlagColumn)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            csvgrid->setItem(static_cast<int>(r) - 1, c, item);
        }
    }
    csvgrid->resizeColumnsToContents();
}

// The per-user file is fetched into memory (it never lands on disk) and
// shown only when it reads as online data. A refused account, a missing
// file or a failed connection: "Download failed!"; an answer cut short or
// of another shape is told as such. The stored account changes only with a
// download that is shown.
void OnlineDataPage::btnOnlineLoginClick() {
    guarded(app_.report, "btnOnlineLoginClick", [this] {
        // Empties the grid before anything can fail, so no rows of an earlier download stand
        // beside an error message.
        showRows({});
        if (!makerServerSet(app_, this))
            return;
        const QString user = edOnlineUsername->text();
        const QString password = edOnlinePassword->text();
        // Name and password are percent-encoded so that their characters cannot change the shape
        // of the address: a/b becomes a%2Fb and stays one part of the path.
        const QString url = makerAddress(
            app_.ini,
            QStringLiteral("online/files/") + QString::fromLatin1(QUrl::toPercentEncoding(user)) +
                QStringLiteral("_fuels_") + QString::fromLatin1(QUrl::toPercentEncoding(password)) +
                QStringLiteral(".csv"));
        // Fetched and read off the window's thread; a body past the limit
        // is stopped as it comes and never read.
        FetchedAnswer got;
        TableRead read;
        // The work function fills `got` and `read` by reference, and they are looked at only after
        // this call has returned.
        runWaitingOrThrow(window(), QStringLiteral("Downloading online data ..."),
                          [&](const WorkProgress& progress) {
                              // The size limit and the cancel flag are set here and the line limit
                              // just below, so the transfer itself can stop early.
                              TransferOptions options =
                                  makerTransfer(kOnlineDataBytes, progress.cancelFlag());
                              options.maxLines = kDownloadedLines;
                              got = fetchAnswer(progress, [&](const TransferProgress& seen) {
                                  options.progress = seen;
                                  return downloadBytes(url, options);
                              });
                              // A failed fetch has nothing to read; `read` then keeps its initial
                              // state and got.failed decides below.
                              if (!got.failed)
                                  read = readOnlineDataFile(got.bytes);
                          });
        if (got.failed && transferRefusalTold(app_, *got.failed, "msg_223"))
            return;
        const QString server = serverOf(url);
        // A short answer can be noticed by the transfer or by the reader of the file. Both are
        // tested before the general failure, whose message would say less.
        if (got.cutShort || read.verdict.fault == DownloadFault::CutShort) {
            app_.report.ShowRefusal("msg_223", "dl_4", {server});
            return;
        }
        // A web page in place of the file gets the same message as a failed download.
        if (got.failed || read.verdict.fault == DownloadFault::WebPage) {
            app_.dialogs().showMessage(app_.texts, "msg_223", "msg_227", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
            return;
        }
        // What is left is a file of the wrong shape; the message names the server and the line
        // where reading stopped.
        if (!read.verdict.ok()) {
            app_.report.ShowRefusal("msg_223", "dl_3",
                                    {server, QString::number(read.verdict.line)});
            return;
        }
        app_.ini.set(keys::OnlineUN, user);
        app_.ini.set(keys::OnlinePW, password);
        // The settings controls hold their own copy of the account, and showEvent prefers it to
        // the stored one, so it has to follow the change.
        if (SettingsControls* settings = shell_.settingsControls()) {
            settings->setText(u"edOnlineUsername", user);
            settings->setText(u"edOnlinePassword", password);
        }
        showRows(read.rows);
    });
}

void OnlineDataPage::btnOnlineCheckClick() {
    guarded(app_.report, "btnOnlineCheckClick", [this] {
        Connection& db = app_.db.connection();
        // Asks the database anew for each row, so running it again brings the flags up to date.
        // Rows of an unknown kind have no table to search and keep their flag cell.
        for (int row = 0; row < csvgrid->rowCount(); ++row) {
            const Target target = targetOf(onlineKind(cell(row, onlinecol::Kind)));
            if (!target.table)
                continue;
            const bool found = alreadyTaken(db, target.table, cell(row, onlinecol::Id));
            auto* flag = new QTableWidgetItem(found ? QStringLiteral("1") : QStringLiteral("0"));
            flag->setFlags(flag->flags() & ~Qt::ItemIsEditable);
            // The table owns its items and deletes the one it replaces, so repeated checks leave
            // nothing behind.
            csvgrid->setItem(row, kFlagColumn, flag);
        }
    });
}

// The row's kind enables the one button that takes it over; a row of
// another kind leaves the buttons as they are.
void OnlineDataPage::csvgridClick() {
    const int row = csvgrid->currentRow();
    // The current row is -1 when no cell is current, as in an empty grid.
    if (row < 0)
        return;
    const OnlineKind kind = onlineKind(cell(row, onlinecol::Kind));
    if (kind == OnlineKind::Other)
        return;
    // The kind equals one of the three at this point, so exactly one button ends up enabled.
    btnOnlineFuel->setEnabled(kind == OnlineKind::Fuel);
    btnOnlineMaintenance->setEnabled(kind == OnlineKind::Maintenance);
    btnOnlineExpense->setEnabled(kind == OnlineKind::Expense);
}

void OnlineDataPage::btnOnlineFuelClick() {
    // The three buttons share takeOver and differ only in the kind and in the name that goes to
    // guarded and to the shell.
    takeOver("btnOnlineFuelClick", static_cast<int>(OnlineKind::Fuel));
}

void OnlineDataPage::btnOnlineMaintenanceClick() {
    takeOver("btnOnlineMaintenanceClick", static_cast<int>(OnlineKind::Maintenance));
}

void OnlineDataPage::btnOnlineExpenseClick() {
    takeOver("btnOnlineExpenseClick", static_cast<int>(OnlineKind::Expense));
}

// The row is read first, so a bad ID or date begins no record. The target
// page is opened through its ribbon button and begins a new record with its
// own New; the row's values go into it, and the user saves it there.
void OnlineDataPage::takeOver(const char* calledBy, int kindNumber) {
    guarded(app_.report, calledBy, [this, calledBy, kindNumber] {
        const int row = csvgrid->currentRow();
        if (row < 0)
            return;
        const auto kind = static_cast<OnlineKind>(kindNumber);
        const Target target = targetOf(kind);
        // Takes the texts as they stand in the grid, with the user's edits.
        QStringList cells;
        for (int c = 0; c < csvgrid->columnCount(); ++c)
            cells << cell(row, c);
        const OnlineItem item = readOnlineItem(cells);
        Connection& db = app_.db.connection();
        // Searched again here and not read from the flag column, because Check may not have run,
        // or a record may have been saved since.
        if (alreadyTaken(db, target.table, cells.at(onlinecol::Id))) {
            app_.dialogs().showMessage(app_.texts, "msg_223", "msg_225", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
            return;
        }
        if (kind == OnlineKind::Fuel && !fuelTypeListed(db, item.fuelType))
            app_.dialogs().showMessage(app_.texts, "msg_223", "msg_226", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
        const QString vehicle = app_.session.working.vehicle;
        // An item of another vehicle than the current one needs a Yes. The item's vehicle is not
        // among the values passed on, so this question is the only place where the difference
        // shows.
        if (item.vehicle != vehicle &&
            app_.dialogs().showMessage(app_.texts, "msg_223", "msg_224",
                                       Dialogs::Kind::Confirmation,
                                       Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
            return;

        // These four fields are common to all kinds. MID and SID are the pair alreadyTaken looks
        // for, so the item counts as taken once a record with them is saved.
        std::vector<std::pair<QString, Value>> values{
            {QStringLiteral("MID"), Value(kOnlineModule)},
            {QStringLiteral("SID"), Value(static_cast<long long>(item.serverId))},
            {QStringLiteral("DATE"), Value(storedDate(item.date))},
            {QStringLiteral("ODOMETER"), Value(item.odometer)}};
        const auto set = [&values](const char* field, Value value) {
            values.emplace_back(QString::fromLatin1(field), std::move(value));
        };
        // The tables name the same amount differently: item.cost goes to COST for fuel, TOTALCOST
        // for maintenance and TOTAL for an expense.
        switch (kind) {
        case OnlineKind::Fuel:
            set("FUELTYPE", Value(item.fuelType));
            set("QUANTITY", Value(item.quantity));
            set("COST", Value(item.cost));
            set("FULL", Value(item.full));
            break;
        case OnlineKind::Maintenance:
            set("NAME", Value(item.name));
            set("TOTALCOST", Value(item.cost));
            break;
        case OnlineKind::Expense:
            set("NAME", Value(item.name));
            set("TOTAL", Value(item.cost));
            break;
        case OnlineKind::Other:
            break;
        }
        set("NOTE", Value(item.note));
        // Passes on the ribbon button, the page, the values and the calling button's name; no
        // record is written in this method.
        shell_.openAndBegin({QString::fromLatin1(target.ribbonButton),
                             QString::fromLatin1(target.page), std::move(values),
                             QString::fromLatin1(calledBy), true});
    });
}

// Opens a page of the server through the platform's opener. `path` is relative, and makerAddress
// completes it from the settings, so nothing is opened unless makerServerSet agrees first.
void OnlineDataPage::openMakerPage(const char* calledBy, const char* path) {
    guarded(app_.report, calledBy, [this, path] {
        if (!makerServerSet(app_, this))
            return;
        app_.platform.opener.openUrl(makerAddress(app_.ini, QString::fromLatin1(path)));
    });
}

void OnlineDataPage::lbOnlineLoginClick() {
    openMakerPage("lbOnlineLoginClick", "online/login.php");
}

void OnlineDataPage::lbOnlineRegisterClick() {
    openMakerPage("lbOnlineRegisterClick", "online/register.php");
}
