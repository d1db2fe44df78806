#include "masterdata/peoplepage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "masterdata/personrecordspage.h"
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
    d.pictures = {{QStringLiteral("picpeople"), QStringLiteral("lblchangepeoplepic"),
                   QStringLiteral("lblclearpeoplepic")}};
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
    return FieldBinder::pairs(pairs);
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
    for (PersonRecordsPage* records : {trainings, penalties}) {
        connect(records, &RecordPage::parentReread, this, [this] {
            showData();
            trainings->showData();
            penalties->showData();
        });
    }
}

void PeoplePage::LoadTrainingLists() {
    trainings->loadPersonLists();
}

void PeoplePage::LoadPenaltyLists() {
    penalties->loadPersonLists();
}

bool PeoplePage::hasPendingEdits() const {
    return RecordPage::hasPendingEdits() || personRecordsPending();
}

bool PeoplePage::personRecordsPending() const {
    return trainings->hasPendingEdits() || penalties->hasPendingEdits();
}

void PeoplePage::DBGrid12CellClick() {
    gridCellClick();
}

void PeoplePage::LoadPeopleLists() {
    guardedRun(QStringLiteral("LoadPeopleLists"), [this] { loadLists(); });
}

void PeoplePage::loadLists() {
    runListLoader(QStringLiteral("LoadPeopleLists"));
}

// The clicked person's lists are read again. Unsaved trainings or penalties
// stay while their person is clicked; another person's lists replace them
// only when the user agrees (with ConfirmNoSave on), else the grid goes back
// to their person.
void PeoplePage::onRowSelected() {
    const QString person = dataset().value(u"FULLNAME").toString();
    if (personRecordsPending()) {
        if (person == openPerson_)
            return;
        if (app_.ini.get(keys::ConfirmNoSave) &&
            app_.dialogs().showMessage(app_.texts, "msg_156", "msg_155",
                                       Dialogs::Kind::Confirmation,
                                       Dialogs::Yes | Dialogs::No) == Dialogs::No) {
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
    if (personRecordsPending() && app_.ini.get(keys::ConfirmNoSave) &&
        app_.dialogs().showMessage(app_.texts, "msg_156", "msg_155", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) == Dialogs::No)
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
    Dataset& ds = dataset();
    for (int r = 0; r < ds.recordCount(); ++r) {
        if (ds.row(r).value(u"FULLNAME").toString() == openPerson_) {
            ds.setRecNo(r + 1);
            break;
        }
    }
    showData();
}
