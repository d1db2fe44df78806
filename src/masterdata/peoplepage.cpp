#include "masterdata/peoplepage.h"

#include "app/appcontext.h"
#include "data/dataset.h"
#include "masterdata/listloaders.h"
#include "ui/datasetmodel.h"
#include "ui/listfilters.h"
#include "ui/spreadsheetexport.h"
#include "ui/widgets/lookupcombo.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace {

// The grid's columns in their order; their titles are title_12_0 onwards.
const char* const kGridColumns[] = {"FULLNAME", "USERID",   "DEPARTMENT", "DRIVER",   "TECHNICIAN",
                                    "CONTACT",  "EMPLOYEE", "RETAILER",   "CUSTOMER", "PURCHASER",
                                    "PARTNER",  "SITE",     "ACTIVE"};

RecordPage::Declaration peopleDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab12");
    d.dataset = QStringLiteral("tblPeople");
    d.record = QStringLiteral("People");
    d.grid = QStringLiteral("DBGrid12");
    d.editHandler = QStringLiteral("dbfullnameChange");
    d.gridHandler = QStringLiteral("DBGrid12CellClick");
    d.homeButton = QStringLiteral("btnHome9");
    d.subTabs = QStringLiteral("PageControl6");
    d.filterNumber = QStringLiteral("2");
    d.keyControls = {QStringLiteral("dbfullname")};
    d.required = {{QStringLiteral("dbfullname")}};
    d.siteBound = true;
    return d;
}

std::vector<FieldBinder::Binding> peopleBindings() {
    static const char* const pairs[][2] = {
        {"dbfullname", "FULLNAME"},
        {"dbuserid", "USERID"},
        {"dbfirstname", "FIRSTNAME"},
        {"dblastname", "LASTNAME"},
        {"dbbirthdate", "BIRTHDATE"},
        {"dbdriver", "DRIVER"},
        {"dbtechnician", "TECHNICIAN"},
        {"dbemployee", "EMPLOYEE"},
        {"dbretailer", "RETAILER"},
        {"dbcustomer", "CUSTOMER"},
        {"dbretailer1", "PURCHASER"},
        {"dbpeoplecontact", "CONTACT"},
        {"dbactive", "ACTIVE"},
        {"dbpeoplepartner", "PARTNER"},
        {"dbpeopledepartment", "DEPARTMENT"},
        {"dbpeoplegroup", "GROUP"},
        {"dbpeopleaccount", "ACCOUNT"},
        {"dbpeoplesite", "SITE"},
        {"dbcostcenter", "COSTCENTER"},
        {"dbhiredate", "HIRESTART"},
        {"dbhiredateend", "HIREFINISH"},
        {"dbfinishreason", "FINISHREASON"},
        {"dblaborrate", "LABORRATE"},
        {"dblicenceid", "LICENCEID"},
        {"dbhealthexamid", "HEALTHEXAMID"},
        {"dbpeoplecertifications", "QUALIFICATIONS"},
        {"dbpeoplenote", "NOTE"},
        {"picpeople", "PICTURE"},
        {"dbphone", "PHONE"},
        {"dbmoblile", "MOBILE"},
        {"dbemail", "EMAIL"},
        {"dbcountry", "COUNTRY"},
        {"dbcity", "CITY"},
        {"dbstate", "STATE"},
        {"dbpostalcode", "POSTALCODE"},
        {"dbaddress", "ADDRESS"},
    };
    std::vector<FieldBinder::Binding> bindings;
    for (const auto& p : pairs)
        bindings.push_back({QString::fromLatin1(p[0]), QString::fromLatin1(p[1])});
    return bindings;
}

} // namespace

PeoplePage::PeoplePage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, peopleDeclaration(), shell, parent) {
    buildWidgets();
    attach(peopleBindings());
    connectControls();
    QStringList columns;
    for (const char* name : kGridColumns)
        columns << QString::fromLatin1(name);
    model()->setFields(columns);
    model()->setGridTitles(app_.texts, 12);
}

void PeoplePage::connectControls() {
    connect(button(QStringLiteral("btnExport5")), &QPushButton::clicked, this,
            &PeoplePage::btnExport5Click);
    connect(button(QStringLiteral("btnFirst4")), &QPushButton::clicked, this,
            [this] { navigateClick("btnFirst4Click", false); });
    connect(button(QStringLiteral("btnLast4")), &QPushButton::clicked, this,
            [this] { navigateClick("btnLast4Click", true); });
}

void PeoplePage::DBGrid12CellClick() {
    gridCellClick();
}

void PeoplePage::LoadPeopleLists() {
    guardedRun(QStringLiteral("LoadPeopleLists"), [this] { loadLists(); });
}

void PeoplePage::loadLists() {
    listloaders::LoaderContext ctx;
    ctx.site = shell_.currentSite();
    ctx.formats = app_.formats;
    const listloaders::LoaderItems items =
        listloaders::runLoader(app_.db.connection(), QStringLiteral("LoadPeopleLists"), ctx);
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (auto* combo = findChild<LookupCombo*>(it.key()))
            combo->setOffered(it.value());
    }
}

void PeoplePage::onRowSelected() {
    openPersonRecords(dataset().value(u"FULLNAME").toString());
}

// A renamed person's trainings and penalties were renamed with the person
// by the database; they are read again under the new name.
void PeoplePage::afterCommit() {
    openPersonRecords(dataset().value(u"FULLNAME").toString());
}

void PeoplePage::openPersonRecords(const QString& person) {
    for (const char16_t* name : {u"tblTraining", u"tblPenalty"}) {
        Dataset& ds = app_.db.dataset(name);
        const QString table = ds.table();
        ds.close();
        ds.setSql(QStringLiteral("SELECT * FROM ") + table +
                      QStringLiteral(" WHERE PERSON=:person"),
                  {{QStringLiteral(":person"), Value(person)}});
        ds.open(app_.db.connection());
    }
}

void PeoplePage::btnExport5Click() {
    SpreadsheetExport(app_.texts, app_.formats, app_.platform, app_.report)
        .run("btnExport5Click", dataset(), FPSExport3Columns());
}

void PeoplePage::navigateClick(const char* handler, bool last) {
    guardedRun(QString::fromLatin1(handler), [this, last] {
        navigate(dataset(), last ? NavigationMove::Last : NavigationMove::First);
        showData();
    });
}
