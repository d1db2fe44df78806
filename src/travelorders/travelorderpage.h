#pragma once

#include "ui/recordpage.h"

struct GridColourRule;
struct GridSortRule;

// The Travel Order page (tab45): the travel orders of the Main page's
// vehicle, numbered with TravelOrderPrefix, with the route, the driver, the
// odometers and the four cost lines. "=" beside Distance takes the odometers'
// difference, "=" beside Total adds the cost lines; Print fills the
// travelorder.lrf template shipped beside the program with the current
// order and previews it.
class TravelOrderPage : public RecordPage {
    Q_OBJECT
public:
    TravelOrderPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

    // How the list sorts on a title click and colours its closed orders.
    static const GridSortRule& sortRule();
    static const GridColourRule& colourRule();

public slots:
    void DBGrid73CellClick();
    void LoadTravelOrderLists();
    void btncalctravelordercost1Click();
    void btncalctravelordercostClick();
    void btnPrintTravelOrderClick();

protected:
    void selectRow() override;
    void onRowSelected() override;
    void afterDelete() override;
    void afterCancel() override;
    void afterRefresh() override;

private:
    void buildWidgets();
    QString text(const char* control) const;
    // A computed value is an edit of the order like a typed one.
    void setField(const char* control, const char* field, const Value& value, const QString& shown);
    void print();

    QPushButton* btnPrint_ = nullptr;
};
