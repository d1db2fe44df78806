#pragma once

#include "ui/recordpage.h"

// The Sites page (tab38): the sites of the fleet (depots, workshops, stores)
// whose names other records store. A stored or deleted site is shown at
// once in the Main page's site list, which offers the active ones.
class SitePage : public RecordPage {
    Q_OBJECT
public:
    SitePage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

public slots:
    void DBGrid54CellClick();
    void LoadSiteLists();

protected:
    void afterSave() override;
    void afterDelete() override;
};
