#pragma once

#include "ui/recordpage.h"

#include <optional>

class QCheckBox;
class QTableView;
struct GridColourRule;

// The tire inventory (TIRES, tab "Tire Inventory"): the tires with their
// operation history, the covered distance and the active-only filter.
class TireInventoryPage : public RecordPage {
    Q_OBJECT
public:
    TireInventoryPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

    static const GridColourRule& colourRule();
    // The rule of the chosen tire's history (DBGrid65).
    static const GridColourRule& historyColourRule();
    // The rows of the lists that show tires are read again.
    void rereadTireLists();

public slots:
    void DBGrid57CellClick();
    void LoadTiresLists();
    void btnTireMileageUpdateClick();
    void onlyactivetiresChange();
    void dbtiresoriginalChange();
    void btnExport27Click();

protected:
    void beforePost() override;
    void afterSave() override;
    void onRowSelected() override;
    void selectRow() override;

private:
    Dataset& tireHistory_; // the tire history
    void buildWidgets();
    void showHistoryOf(const std::optional<QString>& tireCode);
    void updateMileage();

    QPushButton* btnMileage_ = nullptr;
    QCheckBox* onlyActive_ = nullptr;
    QTableView* history_ = nullptr;
};
