#pragma once

#include "ui/recordpage.h"

class QAction;
class QMenu;
class QPushButton;

// The Note page (tab25): the issues reported about the Main page's vehicle
// in tblNote. A saved note's odometer is registered as a reading (source
// "Note"). "Create Service" turns an open note into a new repair service;
// the grid's menu turns a confirmed note into a new service begun on the
// Service page, which the user completes there. The work-order item stays
// disabled until there is a work-order page.
class NotePage : public RecordPage {
    Q_OBJECT
public:
    NotePage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

    QMenu* confirmnote = nullptr;
    QAction* noteworkorder = nullptr;
    QAction* notemaintenance = nullptr;

public slots:
    void DBGrid24CellClick();
    void LoadNoteLists();
    void btnCreateService2Click();
    // Enables the menu's items for the current note.
    void confirmnotePopup();
    void notemaintenanceClick();
    void noteworkorderClick();

protected:
    void onRowSelected() override;
    void selectRow() override;

private:
    void createService();
    void makeMaintenance();
    void makeWorkOrder();
    void buildMenu();

    QPushButton* btnCreateService2_ = nullptr;
};
