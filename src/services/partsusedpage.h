#pragma once

#include "ui/recordpage.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QTableView;

// The Parts Used page (tb30): the parts-used lines of the current vehicle
// or of all vehicles (tblPartUsed, DBGrid35), whose prices, warranty and
// note can be corrected; lines are never created here. Its second sub-page
// finds the parts fitted again and again within a recent period
// (DBGrid71, over the page's own query, which Refresh leaves alone and which
// is emptied when the page is opened or left).
class PartsUsedPage : public RecordPage {
    Q_OBJECT
public:
    PartsUsedPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();
    ~PartsUsedPage() override;

    QTableView* DBGrid71 = nullptr;

public slots:
    void DBGrid35CellClick();
    void partusedfilterChange();
    void btnRecurringPartsClick();
    void cbRecurrPartChange();
    void edtlastdaysChange();
    void edtrepeatedChange();
    void btnDeleteClick() override;
    // Empties the recurring parts' list.
    void CloseRecurringParts();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildRecurringSheet(QWidget* parent);
    void showSettingsEdits();
    void storeSetting(QLineEdit* edit);
    void showVehicleFilter();
    void checkRecurringParts();

    QCheckBox* partusedfilter_ = nullptr;
    QLineEdit* edtlastdays_ = nullptr;
    QLineEdit* edtrepeated_ = nullptr;
    QCheckBox* cbRecurrPart_ = nullptr;
    QCheckBox* cbRecurrMaterial_ = nullptr;
    QCheckBox* cbRecurrFluid_ = nullptr;
    std::shared_ptr<Dataset> recurring_;
    bool filterShown_ = true; // the state partusedfilter had when the list was last read
};
