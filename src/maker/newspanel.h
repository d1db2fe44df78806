#pragma once

#include "core/downloadcheck.h"
#include "core/downloadedtable.h"

#include <QSet>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <memory>
#include <vector>

class AppContext;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

// The news file as read from disk: missing (or past the limits of a news
// file), or what reading it as news gave.
struct NewsRead {
    bool present = false;
    TableRead table;
};

// What a download of the news brought, worked out off the window's thread:
// the answer read as news, or why there is none, and the kept file.
struct NewsFetch {
    QString server;
    FetchedAnswer got;
    TableRead answer; // what the answer read as, when it came
    NewsRead kept;    // read when the answer is not taken
};

// The Main page's Messages tab: the maker's news posts, downloaded from the
// maker's server into qzv_messages.csv in the program folder and shown from
// that file; message_read.txt keeps the IDs of the posts the user opened.
class NewsPanel : public QWidget {
    Q_OBJECT
public:
    NewsPanel(AppContext& app, QWidget* parent = nullptr);
    ~NewsPanel() override;

    // Download and show, with the new-post notice. Waits for the transfer
    // with the window repainting.
    void btnGetMessagesClick();
    // The download once, a while after start-up, off the GUI thread.
    void startNewsTimer();
    void getmesTimer();
    void messagetableSelectCell(int row);
    void messagetableClick();
    void messagepopupPopup();
    void MenuItem10Click();
    void MenuItem11Click();
    void btnSendMessagesClick();

    QString newsFile() const;
    QString readFile() const;

    QTableWidget* messagetable = nullptr;
    QWidget* readmessage = nullptr;
    QLabel* mesid = nullptr;
    QLabel* mesdate = nullptr;
    QLabel* mesfrom = nullptr;
    QLabel* messubject = nullptr;
    QPlainTextEdit* mestext = nullptr;
    QPushButton* btnGetMessages = nullptr;
    QPushButton* btnSendMessages = nullptr;
    QLabel* lblNewsServer = nullptr; // says when no server is set
    QCheckBox* mesall = nullptr;
    QMenu* messagepopup = nullptr;
    QAction* MenuItem10 = nullptr;
    QAction* MenuItem11 = nullptr;
    QTimer* getmes = nullptr;

signals:
    // A download ended and the grid shows the file (tests wait for it).
    void newsShown();

private:
    void loadReadList();
    // Shows the local file; false when it is missing or no news file.
    bool showFile(bool notice);
    // Shows what was read of the file (off the window's thread after a
    // download); false when it is missing or no news file.
    bool showRead(const NewsRead& read, bool notice);
    // After a download: an answer that reads as news replaces the kept
    // file and is shown with the new-post notice; anything else is told
    // (a failure to connect and a missing file are not) and the kept file
    // is shown as it was.
    void takeFetch(const NewsFetch& fetch);
    std::vector<QStringList> readNews(bool& ok);
    // Fills a row, its post drawn bold red while unread.
    void fillRow(int row, const QStringList& cells, const QSet<QString>& read);
    // The row's look after its post was read.
    void markRead(int row);
    QSet<QString> readSet() const;
    bool serverMissing();

    AppContext& app_;
    QStringList readmes_;
    std::shared_ptr<std::atomic_bool> cancel_;
    bool downloading_ = false;
};
