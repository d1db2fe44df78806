/*
 * Runs the trainings list and the penalties list of one person with a single page class. The
 * constructor picks a declaration and a form by kind, hands the declaration to RecordPage and
 * builds the page from the form. openFor() then loads the rows of a given person and puts the page
 * back into its browsing state. New records take their owner from the current row of tblPeople at
 * that moment, not from the name last given to openFor(), so the two must be kept on the same
 * person.
 */
#include "masterdata/personrecordspage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "masterdata/masterdatagrids.h"
#include "masterdata/masterdatasets.h"
#include "ui/formtable.h"

namespace {

// Also the starting point for penaltiesDeclaration(), so a setting added here reaches the
// penalties page unless it is replaced there.
RecordPage::Declaration trainingsDeclaration() {
    RecordPage::Declaration d;
    d.list = recordlist::kDetails;
    d.page = QStringLiteral("tsTrainings");
    d.dataset = &masterdata::tblTraining;
    d.record = QStringLiteral("Training");
    d.grid = QStringLiteral("DBGrid49");
    d.colourRule = &kTrainingColours;
    // The grid shows a selection of the fields: DATE, VEHICLEGROUP, NOTE and CLOSED appear on the
    // form alone, while ID appears in the grid alone.
    for (const char* column :
         {"ID", "TRAININGID", "NAME", "STATUS", "RESULT", "TRAININGTYPE", "TRAINER", "EXPIRATION"})
        d.gridColumns << QString::fromLatin1(column);
    d.editHandler = QStringLiteral("dbtrainingnameChange");
    d.gridHandler = QStringLiteral("DBGrid49CellClick");
    d.listLoader = QStringLiteral("LoadTrainingLists");
    d.keyControls = {QStringLiteral("dbtrainingname")};
    d.keysRequired = true;
    // This changes one flag in the declaration's own list settings, so it must come after the
    // assignment of kDetails, which would overwrite it.
    d.list.listsOnRowClick = false;
    d.parentDataset = &masterdata::tblPeople;
    return d;
}

RecordPage::Declaration penaltiesDeclaration() {
    // What is not set again below carries over from the trainings, such as the list settings and
    // the parent dataset.
    RecordPage::Declaration d = trainingsDeclaration();
    d.page = QStringLiteral("tsPenalties");
    d.dataset = &masterdata::tblPenalty;
    d.record = QStringLiteral("Penalty");
    d.grid = QStringLiteral("DBGrid50");
    d.colourRule = &kPenaltyColours;
    // The loop appends, so without this the eight training columns would stand before the eleven
    // penalty columns.
    d.gridColumns.clear();
    for (const char* column : {"ID", "DATE", "NAME", "VEHICLEID", "LOCATION", "TYPE", "FINE",
                               "PENALTY", "REPEATED", "CLOSED", "EXPIRATION"})
        d.gridColumns << QString::fromLatin1(column);
    d.editHandler = QStringLiteral("dbpenaltynameChange");
    d.gridHandler = QStringLiteral("DBGrid50CellClick");
    d.listLoader = QStringLiteral("LoadPenaltyLists");
    d.keyControls = {QStringLiteral("dbpenaltyname")};
    d.keysRequired = true;
    return d;
}

// Each entry ties a control name to a caption and a column of the dataset. The name dbtrainingname
// must stay the same as the key control in trainingsDeclaration().
form::Form trainingForm() {
    form::Builder f;
    f.text("dbtrainingname", "Name", "NAME");
    f.text("dbtrainingid", "Training ID", "TRAININGID");
    f.text("dbtrainingtranee", "Trainee", "TRAINER");
    f.date("dbtrainingdate", "Date", "DATE");
    f.date("dbtrainingexpdate", "Expiration", "EXPIRATION");
    f.column();
    f.lookup("dbtrainingtype", "Training Type", "TRAININGTYPE")
        .offers(offers::list(32))
        .plus("btnadd38");
    f.lookup("dbtrainingstatus", "Status", "STATUS").offers(offers::list(33)).plus("btnadd39");
    f.lookup("dbtrainingresult", "Result", "RESULT").offers(offers::list(34)).plus("btnadd40");
    f.lookup("dbtrainingvehgroup", "Vehicle Group", "VEHICLEGROUP")
        .offers(offers::list(13))
        .plus("btnadd41");
    f.memo("dbtrainingnote", "Note", "NOTE");
    f.check("dbtrainingclosed", "Closed", "CLOSED");
    return f.form();
}

// The vehicle choices come from offers::vehicles instead of a numbered list, and the type is the
// one lookup here with a button beside it.
form::Form penaltyForm() {
    form::Builder f;
    f.text("dbpenaltyname", "Name", "NAME");
    f.lookup("dbpenaltyvehicle", "Vehicle", "VEHICLEID").offers(offers::vehicles);
    f.lookup("dbpenaltytype", "Type", "TYPE").offers(offers::list(35)).plus("btnadd43");
    f.date("dbpenaltydate", "Date", "DATE");
    f.date("dbpenaltyexpiration", "Expiration", "EXPIRATION");
    f.text("dbpenaltydocid", "Document ID.", "DOCID");
    f.text("dbpenaltylocation", "Location", "LOCATION");
    f.check("dbpenaltyrepeated", "Repeated", "REPEATED");
    f.column();
    f.text("dbpenaltyfine", "Fine", "FINE");
    f.text("dbpenaltypenalty", "Penalty Description", "PENALTY");
    f.memo("dbpenaltyaction", "Action", "ACTION");
    f.memo("dbpenaltynote", "Note", "NOTE");
    f.check("dbpenaltyclosed", "Closed", "CLOSED");
    return f.form();
}

} // namespace

// The kind is tested twice, and both tests must agree: the declaration names a key control that
// has to exist in the form built from the second test.
PersonRecordsPage::PersonRecordsPage(AppContext& app, Kind kind, PageShell& shell, QWidget* parent)
    : RecordPage(app, kind == Kind::Trainings ? trainingsDeclaration() : penaltiesDeclaration(),
                 shell, parent),
      kind_(kind) {
    buildPage(kind == Kind::Trainings ? trainingForm() : penaltyForm());
}

// The person's name is bound, so any name (O'Brien) selects its own rows.
void PersonRecordsPage::openFor(const QString& person) {
    Dataset& ds = dataset();
    // A table name cannot be a bound parameter, so it is joined into the statement as text, while
    // the person is bound.
    const QString table = ds.table();
    ds.close();
    ds.setSql(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE PERSON=:person"),
              {{QStringLiteral(":person"), Value(person)}});
    ds.open(app_.db.connection());
    // Opening another person's rows ends any adding state, and just the first of the five button
    // flags stays on.
    setCreating(false);
    setButtons(true, false, false, false, false);
    showData();
}

QString PersonRecordsPage::selectedPerson() const {
    Dataset& people = app_.db.dataset(masterdata::tblPeople);
    // An empty dataset still counts when a row is being edited, which covers the first person
    // being entered into an empty table. Otherwise an empty string stands for no person.
    if (!people.isOpen() || (people.isEmpty() && !people.isEditing()))
        return {};
    return people.value(u"FULLNAME").toString();
}

// A current person whose FULLNAME is empty blocks new records as well, since there would be no
// name to file them under.
bool PersonRecordsPage::canCreate() const {
    return !selectedPerson().isEmpty();
}

void PersonRecordsPage::fillNewRecord() {
    // PERSON is the column openFor() selects on, so this value is what makes the new row show up
    // in the person's list.
    dataset().setValue(u"PERSON", Value(selectedPerson()));
    // NAME starts out empty and is the field behind the required key control, so the user has to
    // enter it.
    dataset().setValue(u"NAME", Value(QString()));
}
