#pragma once

#include <QWidget>

#include <memory>

class AppContext;
class Dataset;
class PageShell;
class QTableView;

// The Material page (tab31): what the current vehicle consumed, by kind of
// catalogue item (parts, materials or fluids), read-only in DBGrid39 over
// the page's own query. The list stays empty until one of the three buttons
// is pressed, and is emptied each time the page is opened.
class MaterialPage : public QWidget {
    Q_OBJECT
public:
    MaterialPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    ~MaterialPage() override;

    QTableView* DBGrid39 = nullptr;

public slots:
    void btnPartClick();
    void btnMaterialClick();
    void btnFluidsClick();
    void btnExport21Click();
    // Empties the list.
    void CloseMaterialList();

private:
    void list(const char* handler, int kind);

    AppContext& app_;
    PageShell& shell_;
    std::shared_ptr<Dataset> consumed_;
};
