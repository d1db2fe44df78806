#include "masterdata/personrecordspage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "ui/datasetmodel.h"

#include <QTableView>

namespace {

RecordPage::Declaration trainingsDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tsTrainings");
    d.dataset = QStringLiteral("tblTraining");
    d.record = QStringLiteral("Training");
    d.grid = QStringLiteral("DBGrid49");
    d.editHandler = QStringLiteral("dbtrainingnameChange");
    d.gridHandler = QStringLiteral("DBGrid49CellClick");
    d.keyControls = {QStringLiteral("dbtrainingname")};
    d.required = {{QStringLiteral("dbtrainingname")}};
    d.listsOnRowClick = false;
    d.parentDataset = QStringLiteral("tblPeople");
    d.confirmOnHome = false;
    return d;
}

RecordPage::Declaration penaltiesDeclaration() {
    RecordPage::Declaration d = trainingsDeclaration();
    d.page = QStringLiteral("tsPenalties");
    d.dataset = QStringLiteral("tblPenalty");
    d.record = QStringLiteral("Penalty");
    d.grid = QStringLiteral("DBGrid50");
    d.editHandler = QStringLiteral("dbpenaltynameChange");
    d.gridHandler = QStringLiteral("DBGrid50CellClick");
    d.keyControls = {QStringLiteral("dbpenaltyname")};
    d.required = {{QStringLiteral("dbpenaltyname")}};
    return d;
}

std::vector<FieldBinder::Binding> trainingBindings() {
    static const char* const pairs[][2] = {
        {"dbtrainingname", "NAME"},
        {"dbtrainingid", "TRAININGID"},
        {"dbtrainingtranee", "TRAINER"},
        {"dbtrainingdate", "DATE"},
        {"dbtrainingexpdate", "EXPIRATION"},
        {"dbtrainingtype", "TRAININGTYPE"},
        {"dbtrainingstatus", "STATUS"},
        {"dbtrainingresult", "RESULT"},
        {"dbtrainingvehgroup", "VEHICLEGROUP"},
        {"dbtrainingnote", "NOTE"},
        {"dbtrainingclosed", "CLOSED"},
    };
    return FieldBinder::pairs(pairs);
}

std::vector<FieldBinder::Binding> penaltyBindings() {
    static const char* const pairs[][2] = {
        {"dbpenaltyname", "NAME"},         {"dbpenaltyvehicle", "VEHICLEID"},
        {"dbpenaltytype", "TYPE"},         {"dbpenaltydate", "DATE"},
        {"dbpenaltydocid", "DOCID"},       {"dbpenaltylocation", "LOCATION"},
        {"dbpenaltyrepeated", "REPEATED"}, {"dbpenaltyfine", "FINE"},
        {"dbpenaltypenalty", "PENALTY"},   {"dbpenaltyexpiration", "EXPIRATION"},
        {"dbpenaltyaction", "ACTION"},     {"dbpenaltynote", "NOTE"},
        {"dbpenaltyclosed", "CLOSED"},
    };
    return FieldBinder::pairs(pairs);
}

} // namespace

PersonRecordsPage::PersonRecordsPage(AppContext& app, Kind kind, PageShell& shell, QWidget* parent)
    : RecordPage(app, kind == Kind::Trainings ? trainingsDeclaration() : penaltiesDeclaration(),
                 shell, parent),
      kind_(kind) {
    QStringList columns;
    if (kind == Kind::Trainings) {
        buildTrainingWidgets();
        attach(trainingBindings());
        columns = {QStringLiteral("ID"),      QStringLiteral("TRAININGID"),
                   QStringLiteral("NAME"),    QStringLiteral("STATUS"),
                   QStringLiteral("RESULT"),  QStringLiteral("TRAININGTYPE"),
                   QStringLiteral("TRAINER"), QStringLiteral("EXPIRATION")};
    } else {
        buildPenaltyWidgets();
        attach(penaltyBindings());
        columns = {
            QStringLiteral("ID"),        QStringLiteral("DATE"),      QStringLiteral("NAME"),
            QStringLiteral("VEHICLEID"), QStringLiteral("LOCATION"),  QStringLiteral("TYPE"),
            QStringLiteral("FINE"),      QStringLiteral("PENALTY"),   QStringLiteral("REPEATED"),
            QStringLiteral("CLOSED"),    QStringLiteral("EXPIRATION")};
    }
    model()->setFields(columns);
}

// The person's name is bound, so any name (O'Brien) selects its own rows.
void PersonRecordsPage::openFor(const QString& person) {
    Dataset& ds = dataset();
    const QString table = ds.table();
    ds.close();
    ds.setSql(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE PERSON=:person"),
              {{QStringLiteral(":person"), Value(person)}});
    ds.open(app_.db.connection());
    setCreating(false);
    setButtons(true, false, false, false, false);
    showData();
}

QString PersonRecordsPage::selectedPerson() const {
    Dataset& people = app_.db.dataset(u"tblPeople");
    if (!people.isOpen() || (people.isEmpty() && !people.isEditing()))
        return {};
    return people.value(u"FULLNAME").toString();
}

bool PersonRecordsPage::canCreate() const {
    return !selectedPerson().isEmpty();
}

void PersonRecordsPage::fillNewRecord() {
    dataset().setValue(u"PERSON", Value(selectedPerson()));
    dataset().setValue(u"NAME", Value(QString()));
}

void PersonRecordsPage::loadPersonLists() {
    guardedRun(kind_ == Kind::Trainings ? QStringLiteral("LoadTrainingLists")
                                        : QStringLiteral("LoadPenaltyLists"),
               [this] { loadLists(); });
}

void PersonRecordsPage::loadLists() {
    runListLoader(kind_ == Kind::Trainings ? QStringLiteral("LoadTrainingLists")
                                           : QStringLiteral("LoadPenaltyLists"));
}
