#include "masterdata/peoplepage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "masterdata/masterdatagrids.h"
#include "masterdata/masterdatasets.h"
#include "masterdata/personrecordspage.h"
#include "ui/formtable.h"

#include <QTabWidget>

RecordPage::Declaration PeoplePage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab12");
    d.dataset = &masterdata::tblPeople;
    d.firstButton = QStringLiteral("btnFirst4");
    d.lastButton = QStringLiteral("btnLast4");
    d.exportButton = QStringLiteral("btnExport5");
    // The columns the export writes, in its order.
    d.exportColumns =
        QStringLiteral(
            "ID FULLNAME DEPARTMENT DRIVER TECHNICIAN CONTACT EMPLOYEE RETAILER CUSTOMER PURCHASER "
            "PARTNER SITE ACTIVE COSTCENTER HIRESTART HIREFINISH FINISHREASON PHONE MOBILE EMAIL "
            "COUNTRY CITY STATE POSTALCODE ADDRESS LICENCEID HEALTHEXAMID GROUP")
            .split(QLatin1Char(' '));
    d.record = QStringLiteral("People");
    d.grid = QStringLiteral("DBGrid12");
    d.list = recordlist::kMainRecords;
    d.sortRule = &kPeopleSort;
    d.colourRule = &kPeopleColours;
    for (const char* column :
         {"FULLNAME", "USERID", "DEPARTMENT", "DRIVER", "TECHNICIAN", "CONTACT", "EMPLOYEE",
          "RETAILER", "CUSTOMER", "PURCHASER", "PARTNER", "SITE", "ACTIVE"})
        d.gridColumns << QString::fromLatin1(column);
    d.columnTitles = {
        {"FULLNAME", "title_12_0"},  {"USERID", "title_12_1"},     {"DEPARTMENT", "title_12_2"},
        {"DRIVER", "title_12_3"},    {"TECHNICIAN", "title_12_4"}, {"CONTACT", "title_12_5"},
        {"EMPLOYEE", "title_12_6"},  {"RETAILER", "title_12_7"},   {"CUSTOMER", "title_12_8"},
        {"PURCHASER", "title_12_9"}, {"PARTNER", "title_12_10"},   {"SITE", "title_12_11"},
        {"ACTIVE", "title_12_12"}};
    d.editHandler = QStringLiteral("dbfullnameChange");
    d.gridHandler = QStringLiteral("DBGrid12CellClick");
    d.homeButton = QStringLiteral("btnHome9");
    d.listLoader = QStringLiteral("LoadPeopleLists");
    d.subTabs = QStringLiteral("PageControl6");
    d.filter = RecordDeclaration::numberedFilter(2, "ACTIVE", FilterScope::Site);
    d.keyControls = {QStringLiteral("dbfullname")};
    d.keysRequired = true;
    d.site = SiteBinding::Current;
    d.pictures = {{QStringLiteral("picpeople"), QStringLiteral("lblchangepeoplepic"),
                   QStringLiteral("lblclearpeoplepic")}};
    return d;
}

namespace {

// General: the names and where the person belongs; the company data and the
// memos; the picture and the person's roles. The trainings and penalties
// follow as tabs of their own.
form::Form peopleForm() {
    form::Builder f("PageControl6");
    f.tab(nullptr, "General");
    f.text("dbfullname", "Full Name", "FULLNAME");
    f.text("dbuserid", "User ID", "USERID");
    f.text("dbfirstname", "First Name", "FIRSTNAME");
    f.text("dblastname", "Last Name", "LASTNAME");
    f.date("dbbirthdate", "Birth Date", "BIRTHDATE");
    f.lookup("dbpeoplepartner", "Partner", "PARTNER").offers(offers::partners()).plus("btnadd62");
    f.lookup("dbpeopledepartment", "Department", "DEPARTMENT")
        .offers(offers::list(5))
        .plus("btnadd14");
    f.lookup("dbpeoplegroup", "Group", "GROUP").offers(offers::list(13)).plus("btnadd15");
    f.lookup("dbpeopleaccount", "Account", "ACCOUNT").offers(offers::list(44)).plus("btnadd87");
    f.lookup("dbpeoplesite", "Site", "SITE").offers(offers::sites);
    f.column();
    f.text("dbcostcenter", "Cost Center", "COSTCENTER");
    f.date("dbhiredate", "Hire Start", "HIRESTART");
    f.date("dbhiredateend", "Hire Finish", "HIREFINISH");
    f.text("dbfinishreason", "Finish Reason", "FINISHREASON");
    f.text("dblaborrate", "Labor Rate", "LABORRATE");
    f.text("dblicenceid", "Licence ID", "LICENCEID");
    f.text("dbhealthexamid", "Health Exam ID", "HEALTHEXAMID");
    f.memo("dbpeoplecertifications", "Qualifications", "QUALIFICATIONS");
    f.memo("dbpeoplenote", "Note", "NOTE");
    f.column();
    f.picture("picpeople", "PICTURE");
    f.link("lblchangepeoplepic", "Change");
    f.beside().link("lblclearpeoplepic", "Clear");
    f.check("dbdriver", "Driver", "DRIVER");
    f.beside().check("dbtechnician", "Technician", "TECHNICIAN");
    f.check("dbemployee", "Employee", "EMPLOYEE");
    f.beside().check("dbretailer", "Retailer", "RETAILER");
    f.check("dbcustomer", "Customer", "CUSTOMER");
    f.beside().check("dbretailer1", "Purchaser", "PURCHASER");
    f.check("dbpeoplecontact", "Contact", "CONTACT");
    f.beside().check("dbactive", "Active", "ACTIVE");

    f.tab(nullptr, "Availability");
    f.text("dbphone", "Phone", "PHONE");
    f.text("dbmoblile", "Mobile", "MOBILE");
    f.text("dbemail", "E-mail", "EMAIL");
    f.text("dbcountry", "Country", "COUNTRY");
    f.text("dbcity", "City", "CITY");
    f.text("dbstate", "State", "STATE");
    f.text("dbpostalcode", "Postal Code", "POSTALCODE");
    f.text("dbaddress", "Address", "ADDRESS");
    return f.form();
}

} // namespace

PeoplePage::PeoplePage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    buildPage(peopleForm(), [this](QWidget* body) {
        auto* tabs = static_cast<QTabWidget*>(body);
        trainings = new PersonRecordsPage(app_, PersonRecordsPage::Kind::Trainings, shell_, tabs);
        tabs->addTab(trainings, QStringLiteral("Trainings"));
        penalties = new PersonRecordsPage(app_, PersonRecordsPage::Kind::Penalties, shell_, tabs);
        tabs->addTab(penalties, QStringLiteral("Penalties"));
    });
    addChildPage(trainings);
    addChildPage(penalties);
}

void PeoplePage::LoadTrainingLists() {
    trainings->LoadLists();
}

void PeoplePage::LoadPenaltyLists() {
    penalties->LoadLists();
}

// The clicked person's lists are read again. Unsaved trainings or penalties
// stay while their person is clicked; another person's lists replace them
// only when the user agrees (with ConfirmNoSave on), else the grid goes back
// to their person.
void PeoplePage::onRowSelected() {
    const QString person = dataset().value(u"FULLNAME").toString();
    if (childPagesPending()) {
        if (person == openPerson_)
            return;
        if (!app_.dropEditsConfirmed()) {
            returnToOpenPerson();
            return;
        }
    }
    openPersonRecords(person);
}

// The saved person's trainings and penalties are shown (a renamed person's
// were renamed with the person by the database). Unsaved edits of the lists
// shown so far are dropped only when the user agrees (with ConfirmNoSave
// on); otherwise those lists stay as they are.
void PeoplePage::afterCommit() {
    const QString person = dataset().value(u"FULLNAME").toString();
    if (childPagesPending() && !app_.dropEditsConfirmed())
        return;
    openPersonRecords(person);
}

// A click on the row being edited changes nothing: its lists stay those of
// the stored person.
void PeoplePage::selectRow() {
    if (dataset().isOpen() && dataset().state() == Dataset::State::Edit)
        return;
    RecordPage::selectRow();
}

void PeoplePage::openPersonRecords(const QString& person) {
    trainings->openFor(person);
    penalties->openFor(person);
    openPerson_ = person;
}

void PeoplePage::returnToOpenPerson() {
    dataset().locate(u"FULLNAME", Value(openPerson_));
    showData();
}
