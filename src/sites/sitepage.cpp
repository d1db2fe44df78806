/*
 * Maintains the sites through the standard record page: the declaration names dataset, columns and
 * handlers, siteForm describes the fields, and buildPage makes the page from that description.
 * After a save or a delete the page asks the shell to reload its sites, so that lists outside this
 * page follow the change.
 */
#include "sites/sitepage.h"

#include "sites/sitegrids.h"
#include "sites/sitesdatasets.h"
#include "ui/formtable.h"

RecordPage::Declaration SitePage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab38");
    d.dataset = &sites::tblSite;
    d.exportButton = QStringLiteral("btnExport24");
    d.record = QStringLiteral("Site");
    d.grid = QStringLiteral("DBGrid54");
    d.colourRule = &kSiteColours;
    // NOTE is left out of the list and appears only as a memo in the form.
    d.gridColumns = {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("TYPE"),
                     QStringLiteral("ACTIVE")};
    d.columnTitles = {{"ID", "title_54_0"},
                      {"NAME", "title_54_1"},
                      {"TYPE", "title_54_2"},
                      {"ACTIVE", "title_54_3"}};
    d.editHandler = QStringLiteral("dbsitenameChange");
    d.gridHandler = QStringLiteral("DBGrid54CellClick");
    d.homeButton = QStringLiteral("btnHome40");
    d.listLoader = QStringLiteral("LoadSiteLists");
    d.keysRequired = true;
    d.defaults = {{QStringLiteral("NAME"), Value(QString())}};
    return d;
}

namespace {

form::Form siteForm() {
    form::Builder f;
    f.panel("pnSite", "Site");
    // The one key field of the form, to which keysRequired in the declaration relates.
    f.text("dbsitename", "Name", "NAME").key();
    f.lookup("dbsitetype", "Type", "TYPE").offers(offers::list(39)).plus("btnadd46");
    f.check("dbsiteactive", "Active", "ACTIVE");
    f.column();
    f.memo("dbsitenote", "Note", "NOTE", 4);
    return f.form();
}

} // namespace

SitePage::SitePage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    // No extra controls are needed here, so the common layout is enough; MovementPage builds its
    // own because of the item filter.
    buildPage(siteForm());
}

void SitePage::DBGrid54CellClick() {
    gridCellClick();
}

void SitePage::LoadSiteLists() {
    guardedRun(QStringLiteral("LoadSiteLists"), [this] { loadLists(); });
}

void SitePage::afterSave() {
    // Any save may have changed a name or the active flag, so the reload is not limited to new
    // sites.
    shell_.reloadSites();
}

void SitePage::afterDelete() {
    shell_.reloadSites();
}
