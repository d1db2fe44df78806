#pragma once

#include <QPixmap>
#include <QWidget>

class AppContext;
class PageShell;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The 12 x 12 marks of csvgrid's imported column: noticon1 (a white tick on
// green) for an item already taken over, noticon (a white cross on red) for
// one that is not.
QPixmap onlineFlagPicture(bool imported);

// The Online Data page (tab41): downloads the fill-ups, maintenance and
// expenses the user recorded on the maker's web pages, shows them in
// csvgrid, marks which were already taken over, and begins a new fuel,
// service or expense record of the Main page's vehicle from a row, on the
// target page, for the user to check and save there.
class OnlineDataPage : public QWidget {
    Q_OBJECT
public:
    // The origin of the records made here (MODULEID of the online data).
    static constexpr int kOnlineModule = 37;
    // The imported-flag column of csvgrid.
    static constexpr int kFlagColumn = 12;

    OnlineDataPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    QLineEdit* edOnlineUsername = nullptr;
    QLineEdit* edOnlinePassword = nullptr;
    QTableWidget* csvgrid = nullptr;
    QPushButton* btnOnlineFuel = nullptr;
    QPushButton* btnOnlineMaintenance = nullptr;
    QPushButton* btnOnlineExpense = nullptr;

public slots:
    void btnOnlineLoginClick();
    void btnOnlineCheckClick();
    void csvgridClick();
    void btnOnlineFuelClick();
    void btnOnlineMaintenanceClick();
    void btnOnlineExpenseClick();
    void lbOnlineLoginClick();
    void lbOnlineRegisterClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showRows(const std::vector<QStringList>& rows);
    void takeOver(const char* calledBy, int kind);
    void openMakerPage(const char* calledBy, const char* path);
    QString cell(int row, int column) const;

    AppContext& app_;
    PageShell& shell_;
};
