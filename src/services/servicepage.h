#pragma once

#include "core/storedfile.h"
#include "masterdata/documentfile.h"
#include "services/servicelines.h"
#include "ui/recordpage.h"

#include <memory>
#include <optional>

class DatasetModel;
class ServiceLinesPage;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The Service page (tab9): the services of the Main page's vehicle in
// tblService. Under the list, the selected service's part and labor lines
// with their sums, compared with the stored part and labor costs (the red
// lamps and "Update with SUM"), and its documents. Saving registers the
// service's odometer (source "Service"); the "=" button works out the tax
// and the total cost from the amounts and the company's tax percentages.
class ServicePage : public RecordPage {
    Q_OBJECT
public:
    ServicePage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();
    ~ServicePage() override;

    QTableView* DBGrid36 = nullptr; // the stock the service may take from
    QTableView* DBGrid37 = nullptr; // the service's part lines
    QTableView* DBGrid67 = nullptr; // the labor tasks of the catalogue
    QTableView* DBGrid68 = nullptr; // its labor lines
    QTableView* DBGrid75 = nullptr; // its documents
    ServiceLinesPage* partLines = nullptr;
    ServiceLinesPage* laborLines = nullptr;

public slots:
    void DBGrid9CellClick();
    void LoadServiceLists();
    void btnCostUpdate4Click();
    void btnCostUpdate5Click();
    void dbserviceinwarrantyChange();
    void btncalcservicecostClick();
    void btnAddServiceDocumentClick();
    void DBGrid75CellClick();
    void btnOpenDocument1Click();
    void btnDeleteClick() override;
    void btnLoadServicePartsClick();
    void btnLoadServicePartKitsClick();
    void DBGrid36CellClick();
    void btnAddServicePartsClick();
    void btnLoadLaborTasksClick();
    void DBGrid67CellClick();
    void btnAddLaborTaskClick();
    // Empties the lists of available stock and labor tasks.
    void CloseServiceAvailableLists();

protected:
    void onRowSelected() override;
    void selectRow() override;
    void showEvent(QShowEvent* event) override;

private:
    void buildWidgets();
    QWidget* buildLinesPanel();
    QWidget* buildStockSheet(QWidget* parent);
    QWidget* buildTaskSheet(QWidget* parent);
    void connectControls();
    void controlEdited(const QString& control);

    std::int64_t serviceId() const;
    // Opens the line datasets and narrows them to the service (none: to no
    // row at all).
    void showLinesOf(std::optional<std::int64_t> service);
    // The sums of the lines and the two lamps of the selected service.
    void compareCosts(std::int64_t service);
    void showLamp(QLabel* lamp, QPushButton* update, const QString& costControl,
                  const std::optional<double>& sum);
    void updateWithSum(servicelines::CostColumn column);
    void inWarrantyChanged();
    void calculateCost();
    void attachDocument();
    void openDocument();
    void loadStock(bool kits);
    void addPart();
    void addLaborTask();
    // The row of an available list the user clicked (its dataset is moved
    // there); 0 when none.
    std::int64_t clickedId(QTableView* grid, Dataset& dataset);
    // A stored service that takes no new lines tells the user so.
    bool refusedAsClosed();
    // Puts a value into the row being edited and its control's text.
    void setField(const char* control, const char* field, const Value& value, const QString& text);
    QString controlText(const char* control) const;
    bool checked(const char* control) const;

    QLineEdit* totalcost4_ = nullptr;
    QLineEdit* totalcost6_ = nullptr;
    QPushButton* btnCostUpdate4_ = nullptr;
    QPushButton* btnCostUpdate5_ = nullptr;
    QLabel* costproblem4_ = nullptr;
    QLabel* costproblem5_ = nullptr;
    QPushButton* btnAddServiceDocument_ = nullptr;
    QPushButton* btnOpenDocument1_ = nullptr;
    QWidget* pnPObottom1_ = nullptr;
    QPushButton* btnAddServiceParts_ = nullptr;
    QPushButton* btnAddLaborTask_ = nullptr;
    // The page's own queries: the available stock and labor tasks.
    std::shared_ptr<Dataset> stock_;
    std::shared_ptr<Dataset> tasks_;
    // The service's part lines, labor lines and documents.
    Dataset& partLines_;
    Dataset& laborLines_;
    Dataset& documents_;
    std::int64_t linesOf_ = 0;      // the service whose lines are shown
    std::optional<bool> stockKits_; // the kind of stock listed last; none: not listed
    DatasetModel* documentsModel_ = nullptr;
    storedfile::PrivateCopies copies_;
};
