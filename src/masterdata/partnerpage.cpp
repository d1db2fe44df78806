/*
 * Implements the Partner page by describing it as data and leaving the work to RecordPage. The
 * declaration names the dataset, grid, filter and key, and the form lists the controls with the
 * columns they edit; the constructor hands both to the base class. The page's one behaviour of its
 * own is a refresh that keeps the combo boxes, done with a flag shared by btnRefreshClick and
 * loadLists.
 */
#include "masterdata/partnerpage.h"

#include "masterdata/masterdatagrids.h"
#include "masterdata/masterdatasets.h"
#include "ui/formtable.h"

RecordPage::Declaration PartnerPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab21");
    d.dataset = &masterdata::tblPartner;
    d.firstButton = QStringLiteral("btnFirst11");
    d.lastButton = QStringLiteral("btnLast11");
    d.exportButton = QStringLiteral("btnExport12");
    d.record = QStringLiteral("Contact");
    d.grid = QStringLiteral("DBGrid19");
    d.sortRule = &kPartnerSort;
    d.colourRule = &kPartnerColours;
    d.gridColumns = {QStringLiteral("CODE"),    QStringLiteral("COMPANY"),   QStringLiteral("NAME"),
                     QStringLiteral("CONTACT"), QStringLiteral("OTHERTYPE"), QStringLiteral("SITE"),
                     QStringLiteral("ACTIVE")};
    // Title keys are numbered by the column's position in gridColumns, from title_19_0 for CODE to
    // title_19_6 for ACTIVE, so a column keeps its key only while its entry here names it.
    d.columnTitles = {{"CODE", "title_19_0"},      {"COMPANY", "title_19_1"},
                      {"NAME", "title_19_2"},      {"CONTACT", "title_19_3"},
                      {"OTHERTYPE", "title_19_4"}, {"SITE", "title_19_5"},
                      {"ACTIVE", "title_19_6"}};
    d.editHandler = QStringLiteral("dbcontactnameChange");
    d.gridHandler = QStringLiteral("DBGrid19CellClick");
    d.homeButton = QStringLiteral("btnHome16");
    d.listLoader = QStringLiteral("LoadContactLists");
    // Has to match the name given to the form builder in partnerForm.
    d.subTabs = QStringLiteral("pgpartner");
    // The 7 is the suffix of the radios all7, active7 and inactive7, and the page's opening steps
    // check all7 by that name.
    d.filter = RecordDeclaration::numberedFilter(7, "ACTIVE", FilterScope::Site);
    d.keyControls = {QStringLiteral("dbcontactname")};
    d.keysRequired = true;
    d.site = SiteBinding::Current;
    return d;
}

namespace {

// Data: the names and numbers, the partner's roles, the note. Extra Costs:
// the charges an income applies for the partner, an amount or, with "%"
// ticked, a percentage of the taxable amount.
form::Form partnerForm() {
    form::Builder f("pgpartner");
    f.tab("tsPartnerData", "Data");
    f.text("dbcontactname", "Name", "NAME");
    f.text("dbcontactcode", "Code", "CODE");
    f.text("dbcontactcompany", "Company", "COMPANY");
    f.lookup("dbcontactothertype", "Other type", "OTHERTYPE")
        .offers(offers::list(10))
        .plus("btnadd21");
    f.lookup("dbcontactsite", "Site", "SITE").offers(offers::sites);
    f.text("dbcontacttaxid", "Tax ID", "TAXID");
    f.text("dbcontactpo", "Overall PO", "OVERALLPO");
    f.text("dbcontactlaborrate", "Labor rate", "LABORRATE");
    f.column();
    f.check("dbcontactpetrolstation", "Petrol station", "PETROLSTATION");
    f.check("dbcontactgarage", "Garage", "GARAGE");
    f.check("dbcontactretailer", "Dealer/supplier", "DEALER");
    f.check("dbcontactmanufacturer", "Manufacturer", "MANUFACTURER");
    f.check("dbcontactcustomer", "Customer", "CUSTOMER");
    // Go by the column, not the control's name: dbcontactpetrolstation1 edits TRIP, and
    // dbcontactother1 below edits ACTIVE, the column that the filter and the row colours read.
    f.check("dbcontactpetrolstation1", "Trip location", "TRIP");
    f.check("dbcontactother", "Other", "OTHER");
    f.check("dbcontactownlocation", "Own Location", "OWNLOCATION");
    f.check("dbcontactother1", "Active", "ACTIVE");
    f.column();
    f.memo("dbcontactnote", "Note", "NOTE", 6);

    f.tab("tsPartnerContact", "Contact");
    f.text("dbcontact", "Contact Name", "CONTACT");
    f.text("dbcontactphone", "Phone", "PHONE");
    f.text("dbcontactmobile", "Mobile", "MOBILE");
    f.text("dbcontactemail", "Email", "EMAIL");
    f.text("dbcontactwebsite", "Website", "WEBSITE");
    f.text("dbcontactcountry", "Country", "COUNTRY");
    f.text("dbcontactcity", "City", "CITY");
    f.text("dbcontactstate", "State", "STATE");
    f.text("dbcontactpostalcode", "Postal code", "POSTALCODE");
    f.text("dbcontactaddress", "Address", "ADDRESS");

    f.tab("tsPartnerExtraCosts", "Extra Costs");
    // Each row holds the amount's control, caption and column, then the percent box's control and
    // column. The loop below relies on this order.
    const char* const charges[][5] = {
        {"dbpartnerextrapartcost", "Part cost", "PARTCOST", "dbpartnerextrapercent1", "PERCENT1"},
        {"dbpartnerextramaterialcost", "Material cost", "MATERIALCOST", "dbpartnerextrapercent2",
         "PERCENT2"},
        {"dbpartnerextralaborcost", "Labor cost", "LABORCOST", "dbpartnerextrapercent3",
         "PERCENT3"},
        {"dbpartnerextraothercost", "Other cost", "OTHERCOST", "dbpartnerextrapercent4",
         "PERCENT4"},
        {"dbpartnerextradiscountcost", "Discount", "DISCOUNTCOST", "dbpartnerextrapercent5",
         "PERCENT5"},
        {"dbpartnerextrafreightcost", "Freight cost", "FREIGHTCOST", "dbpartnerextrapercent6",
         "PERCENT6"},
    };
    for (const auto& c : charges) {
        f.text(c[0], c[1], c[2]);
        // beside() comes before the control it places, so the box lands next to the amount just
        // added. The first row gives a PARTCOST field with a "%" box on PERCENT1 at its side.
        f.beside().check(c[3], "%", c[4]).hint("% value / taxable");
    }
    return f.form();
}

} // namespace

// pageDeclaration() is static, so it can be called here before the page object exists.
PartnerPage::PartnerPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    buildPage(partnerForm());
}

// Skips the base loader while a refresh is running; otherwise the lists load as on other record
// pages.
void PartnerPage::loadLists() {
    if (refreshing_)
        return;
    RecordPage::loadLists();
}

// Refresh runs without the list loader.
void PartnerPage::btnRefreshClick() {
    // The flag has to be up before the base refresh starts, because a loadLists call made from
    // there reaches the override above and returns at once. Clearing it afterwards lets the next
    // row click load the lists again.
    refreshing_ = true;
    RecordPage::btnRefreshClick();
    refreshing_ = false;
}
