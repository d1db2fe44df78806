#pragma once

#include "ui/datasetmodel.h"

#include "ui/leavablepage.h"

#include <QWidget>

class AppContext;
class Dataset;
class PageShell;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
struct GridColourRule;

// The Message page `tab8`: the messages received by the logged-in user
// (Incoming, DBGrid6 on tblMessage), those the user sent (Sent Items,
// DBGrid7 on tblMessageSent) and the writing of a new one (Sending, on
// tblMessageSending). Opening a received message marks it read for good; a
// sent message can be withdrawn only while it is unread.
class MessagePage : public QWidget, public LeavablePage {
    Q_OBJECT
public:
    MessagePage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    static const GridColourRule& incomingColours();
    static const GridColourRule& sentColours();

    // LeavablePage: a message being written is dropped by Cancel.
    bool saveEnabled(const QString& saveButton) const override;
    void cancel(const QString& cancelButton) override;

    QTabWidget* PageControl1 = nullptr;
    QTableView* DBGrid6 = nullptr;
    QTableView* DBGrid7 = nullptr;

public slots:
    void DBGrid6CellClick();
    void DBGrid7CellClick();
    void btnDeleteMessageClick();
    void btnDeleteSentMessageClick();
    void btnNewMessageClick();
    void btnSendMessageClick();
    void btnCancelMessageClick();
    void cbMesChange();

private:
    struct Detail {
        QLineEdit* sender;
        QLineEdit* receiver;
        QLineEdit* date;
        QLineEdit* subject;
        QPlainTextEdit* bound;   // the stored text
        QPlainTextEdit* decoded; // the decoded text of a crypted message
    };

    QWidget* buildIncoming();
    QWidget* buildSent();
    QWidget* buildSending();
    QWidget* buildDetail(Detail& detail, const char* const names[6]);
    QTableView* buildGrid(const char* name, Dataset& dataset, const ColumnTitles& columns,
                          const GridColourRule& rule);
    // Fills a detail panel from the current row of `dataset`.
    void showMessage(const Dataset& ds, const Detail& detail);
    // Reads both lists again for the logged-in user.
    void refreshLists();
    void setWriting(bool writing);
    void endWriting();
    QString currentUser() const;

    AppContext& app_;
    PageShell& shell_;
    // The messages received, sent, and the one being written.
    Dataset& received_;
    Dataset& sentList_;
    Dataset& sending_;
    Detail incoming_{};
    Detail sent_{};
    QPushButton* btnDeleteMessage_ = nullptr;
    QPushButton* btnDeleteSentMessage_ = nullptr;
    QPushButton* btnNewMessage_ = nullptr;
    QPushButton* btnSendMessage_ = nullptr;
    QPushButton* btnCancelMessage_ = nullptr;
    QComboBox* dbnewmesreceiver_ = nullptr;
    QLineEdit* dbnewmessubject_ = nullptr;
    QPlainTextEdit* dbnewmestext_ = nullptr;
    QCheckBox* cbMes_ = nullptr;
    QPlainTextEdit* encyptedmessage_ = nullptr;
};
