#pragma once

#include <QWidget>

#include <cstdint>

class AppContext;
class Dataset;
class DatasetModel;
class QAction;
class QMenu;
class QPushButton;
class QTableView;
class RecordPage;

// The kits under the part list: the active kits (DBGrid58) and the items of
// the chosen kit (DBGrid70) with the buttons Refresh, Delete and Cancel, and
// the part list's menu that adds the chosen part to the chosen kit.
class PartKitLists : public QWidget {
    Q_OBJECT
public:
    // `parts` is the Part page; its grid gets the kit menu.
    PartKitLists(AppContext& app, RecordPage& parts, QWidget* parent = nullptr);
    // The kits of every site are listed again.
    void liftSiteNarrowing();

    // Reads the kit list again and shows the items of the kit now chosen.
    void rereadKits();

    QTableView* kitGrid() const { return DBGrid58; }
    QTableView* itemGrid() const { return DBGrid70; }
    QAction* addToKitItem() const { return MenuItem4; }

public slots:
    void DBGrid58CellClick();
    void DBGrid70CellClick();
    void partkititemPopup();
    void MenuItem4Click();
    void btnPartKitItemDeleteClick();
    void btnPartKitItemCancelClick();
    void btnPartKitItemRefreshClick();

private:
    void run(const char* calledBy, void (PartKitLists::*body)());
    void showItemsOfKit();
    void itemButtonsForRow();
    void addPartToKit();
    void deleteItem();
    void cancelItems();
    void refreshAll();
    void setItemButtons(bool on);
    // The part list's rows show the flags the database holds now, unless
    // the user is editing a part.
    void rereadParts();
    std::int64_t partId() const;
    std::int64_t kitId() const;

    AppContext& app_;
    RecordPage& parts_;
    Dataset& kits_;
    Dataset& items_;
    QTableView* DBGrid58 = nullptr;
    QTableView* DBGrid70 = nullptr;
    QPushButton* btnPartKitItemRefresh = nullptr;
    QPushButton* btnPartKitItemDelete = nullptr;
    QPushButton* btnPartKitItemCancel = nullptr;
    QMenu* partkititem = nullptr;
    QAction* MenuItem4 = nullptr;
    DatasetModel* kitModel_ = nullptr;
    DatasetModel* itemModel_ = nullptr;
};
