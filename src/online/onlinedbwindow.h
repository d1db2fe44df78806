#pragma once

#include <QDialog>
#include <QList>

class AppContext;
class PageShell;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The online vehicle database window (onlinefrm): the shared table of all
// users' vehicles, the reservation of the user's online ID and the update
// of the Main page's vehicle in it. Every operation fetches the shared file
// afresh; an update uploads it again.
class OnlineVehicleDatabaseWindow : public QDialog {
    Q_OBJECT
public:
    OnlineVehicleDatabaseWindow(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    // Fills the window for the Main page's vehicle (the opening steps of
    // onlinedbbtn), connecting at once when OnlineAutoConnect is on.
    void prepare();

    QLineEdit* onlineuserid = nullptr;
    QPushButton* onlinecreateuserbtn = nullptr;
    QCheckBox* onlineautoconnect = nullptr;
    QLabel* onlinevehicle = nullptr;
    QLineEdit* onlinevehicleid = nullptr;
    QComboBox *onlineyear = nullptr, *onlinemaker = nullptr, *onlinemodel = nullptr,
              *onlineengine = nullptr, *onlinetransmission = nullptr, *onlinefuel = nullptr,
              *onlinebody = nullptr, *onlinetype = nullptr;
    QLineEdit *onlinebhp = nullptr, *onlinekw = nullptr;
    QCheckBox* onlineactive = nullptr;
    QLineEdit *onlineodometer = nullptr, *onlinedistance = nullptr, *onlineconsumption = nullptr,
              *qfillups = nullptr;
    QComboBox* onlinemethod = nullptr;
    QPushButton *connectbtn = nullptr, *updatebtn = nullptr, *closebtn = nullptr;
    QTableWidget* onlinedbgrid = nullptr;

public slots:
    void connectbtnClick();
    void onlinecreateuserbtnClick();
    void updatebtnClick();
    void ClosebtnClick();
    void onlineautoconnectChange();
    // A click on a column title: sorts by that column, ascending at the
    // first click and the other way at each further one.
    void onlinedbgridTitleClick(int column);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString localCopy() const;
    bool download(const char* missingTextId, int kind);
    void showTable();
    void message(const char* textId, int kind);

    AppContext& app_;
    PageShell& shell_;
    qint64 fetchedTime_ = -1;
    QList<bool> descending_; // per column: the direction of its last sort
    int sortedColumn_ = -1;  // the column whose title shows its direction
};

// onlinedbbtn: opens the window modally for the Main page's vehicle and
// returns when it is closed; says once that no server is set instead.
void openOnlineVehicleDatabase(AppContext& app, PageShell& shell, QWidget* window);
