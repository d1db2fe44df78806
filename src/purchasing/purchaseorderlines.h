#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class AppContext;
class Dataset;
class DatasetModel;
class FieldBinder;
class PageShell;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// The panel beside the order list (pnPO): the catalogue parts that may be
// ordered ("Availably Parts", DBGrid31 over the panel's own query), the lines of the
// selected order ("Ordered Parts", DBGrid32 over qryPOItems) with their
// price editors, Delete, Book-in, Save and Cancel, and the lines' total.
class PurchaseOrderLines : public QWidget {
    Q_OBJECT
public:
    // The order the page shows: its ID (0 for none or one not yet stored),
    // code and whether it is ticked closed.
    struct SelectedOrder {
        std::int64_t id = 0;
        QString poid;
        bool closed = false;
    };

    PurchaseOrderLines(AppContext& app, PageShell& shell,
                       std::function<SelectedOrder()> selectedOrder,
                       std::function<void()> reselectOrder, QWidget* parent = nullptr);
    ~PurchaseOrderLines() override;

    // The order selection's part: the line buttons and "Add to Purchase
    // Order" off, the order's lines listed and summed; without an order no
    // line at all.
    void showOrder(const std::optional<SelectedOrder>& order);
    // A line's price typed and not saved.
    bool hasPendingEdits() const;
    // Empties the list of parts that may be ordered.
    void closeParts();

public slots:
    void btnLoadPartsClick();
    void DBGrid31CellClick();
    void btnAddtoPOClick();
    void DBGrid32CellClick();
    void btnSavePOPartClick();
    void btnCancelPOPartClick();
    void btnDeletePOPartClick();
    void btnBookinPOPartClick();

private:
    void build();
    bool run(const char* handler, const std::function<void()>& body);
    void setLineButtons(bool on);
    Dataset& lines() const;
    Dataset& parts() const;
    // The stored line the user selected in DBGrid32, made the current one;
    // 0 when none is.
    std::int64_t selectedLine();
    void loadParts();
    void addToOrder();
    void saveLine();
    void cancelLine();
    void deleteLine();
    void bookIn();
    // Reads the lines again, back on the row number they were on.
    void rereadLines(int recNo);

    AppContext& app_;
    PageShell& shell_;
    std::function<SelectedOrder()> selectedOrder_;
    std::function<void()> reselectOrder_;
    std::shared_ptr<Dataset> parts_;
    std::unique_ptr<FieldBinder> binder_;
    std::int64_t selectedLineId_ = 0;

    QRadioButton* rbPart1_ = nullptr;
    QRadioButton* rbPart2_ = nullptr;
    QRadioButton* rbPart3_ = nullptr;
    QPushButton* btnLoadParts_ = nullptr;
    QPushButton* btnAddtoPO_ = nullptr;
    QPushButton* btnDeletePOPart_ = nullptr;
    QPushButton* btnBookinPOPart_ = nullptr;
    QPushButton* btnSavePOPart_ = nullptr;
    QPushButton* btnCancelPOPart_ = nullptr;
    QLineEdit* dbpartunitprice1_ = nullptr;
    QLineEdit* dbpartprice1_ = nullptr;
    QLineEdit* totalcost5_ = nullptr;
    QTableView* DBGrid31_ = nullptr;
    QTableView* DBGrid32_ = nullptr;
    DatasetModel* partsModel_ = nullptr;
    DatasetModel* linesModel_ = nullptr;
};
