#pragma once

#include "ui/recordpage.h"

class QLineEdit;
class QPushButton;

// The lines of the service selected on the Service page, on a sub-page of
// its own with its own buttons (Save, Cancel, Refresh, Delete; lines are
// added from the available lists, never with New) and edit state: the
// parts and kits used (qryServicePart, DBGrid37) or the labor lines
// (qryServiceLabor, DBGrid68). The Service page narrows the list to the
// service and compares the sum of the lines with the service's cost.
class ServiceLinesPage : public RecordPage {
    Q_OBJECT
public:
    enum class Kind { Parts, Labor };

    ServiceLinesPage(AppContext& app, Kind kind, PageShell& shell, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    // The sum of the lines and its "Update with SUM" button, in the bar.
    QLineEdit* totalEdit() const { return total_; }
    QPushButton* updateButton() const { return update_; }

signals:
    // Refresh read the lines again: the Service page selects its service
    // again (sums and lamps).
    void linesReread();

public slots:
    void dbservicelabordonebyChange();
    void dbservicelabordonebynameSelect();
    void btncalcservicecost1Click();
    void dbserviceparttaxableChange();
    void btncalcservicecost2Click();
    void btncalcservicecost3Click();
    void btnDeleteClick() override;

protected:
    bool validate() override;
    void afterRefresh() override;
    void onRowSelected() override;

private:
    void buildWidgets();
    void controlEdited(const QString& control);
    // The service of the current line is closed while closed records are
    // frozen: the user is told (msg_16) and the line's edits are dropped.
    bool refusedAsClosed();
    QString text(const char* control) const;
    bool checked(const char* control) const;
    // Puts a computed text into a control as the user would type it.
    void typeInto(const char* control, const QString& text);
    std::optional<double> number(const char* caption, const char* control) const;
    bool hasLine() const;
    void fillDoneByNames();
    void takeRate();
    void calculateLaborTotal();
    void defaultTaxPercent();
    void calculateSellingPrice();
    void calculatePartTotal();

    Kind kind_;
    QLineEdit* total_ = nullptr;
    QPushButton* update_ = nullptr;
};
