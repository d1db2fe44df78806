#pragma once

#include <QWidget>

class AppContext;
class PageShell;
class QTableView;

// The Material page (tab31): what the current vehicle consumed, by kind of
// catalogue item (parts, materials or fluids), read-only in DBGrid39 over
// qryAdHoc. The list stays empty until one of the three buttons is pressed.
class MaterialPage : public QWidget {
    Q_OBJECT
public:
    MaterialPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    QTableView* DBGrid39 = nullptr;

public slots:
    void btnPartClick();
    void btnMaterialClick();
    void btnFluidsClick();
    void btnExport21Click();

private:
    void list(const char* handler, int kind);

    AppContext& app_;
    PageShell& shell_;
};
