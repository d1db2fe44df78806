#pragma once

#include "ui/recordpage.h"

class QPushButton;
class QRadioButton;
class QWidget;

// The Recurring Tasks page (tab28): the recurring tasks (MAINTENANCE) of
// the Main page's vehicle, made on the Tasks page; no New. "Perform
// Recurring Task" writes a service or an expense from the selected task and
// moves its last and next values on; "Skip Task" moves only the next values
// on. Each is one commit, and only an active recurring task offers them.
class RecurringTaskPage : public RecordPage {
    Q_OBJECT
public:
    RecurringTaskPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

public slots:
    void DBGrid38CellClick();
    void btnCreateService1Click();
    void btnCreateServiceOKClick();
    void btnCreateServiceCancelClick();
    void btnSkipServiceClick();

protected:
    void selectRow() override;

private:
    void perform();
    void skip();
    // Stores the user's edits of the selected row first; false when they
    // are still pending (refused or failed).
    bool editsStored();
    void closePanel();
    // Reads the rows again and returns to the recurring task `id`.
    void reread(std::int64_t id);
    std::int64_t recurringId() const;

    QPushButton* btnCreateService1_ = nullptr;
    QPushButton* btnSkipService_ = nullptr;
    QWidget* pnMakeService_ = nullptr;
    QRadioButton* tt7_ = nullptr;
    QRadioButton* tt8_ = nullptr;
};
