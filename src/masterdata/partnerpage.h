#pragma once

#include "ui/recordpage.h"

// The Partner page `tab21`: the businesses and places the records name
// (petrol stations, garages, dealers, manufacturers, customers, trip
// locations ...) in PARTNER through tblPartner, with their address, contact,
// tax data, labor rate and the charges an income's cost calculation applies
// for them.
//
// A partner's NAME is its key: other records hold it, so a rename follows
// into them and a partner still named somewhere cannot be deleted (the
// database refuses and the error is reported). The filter radios all7,
// active7 and inactive7 narrow the list to the active or inactive partners
// of the chosen site and those without a site. Refresh leaves the combo
// boxes as they are; the next row click reloads them.
class PartnerPage : public RecordPage {
    Q_OBJECT
public:
    PartnerPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

public slots:
    void btnRefreshClick() override;

protected:
    void loadLists() override;

private:
    bool refreshing_ = false;
};
