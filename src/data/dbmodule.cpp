#include "data/dbmodule.h"

#include "core/exceptions.h"
#include "data/schema.h"
#include "data/schemaindexes.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

constexpr DatasetOptions kPlain{};
constexpr DatasetOptions kByKey{.locateByKey = true};
constexpr DatasetOptions kAutoApply{.autoApply = true};

// The datasets in the order RefreshAll visits them. A missing entry in the
// order (the old data source 13) had no dataset.
const std::vector<Tdbmodule::Definition> kDefinitions = {
    {"tblStatistics", "SELECT * FROM EXPENSE", "EXPENSE", kPlain},
    {"tblFuel", "SELECT * FROM FUEL", "FUEL", kPlain},
    {"tblVehicle", "SELECT * FROM VEHICLE", "VEHICLE", kPlain},
    {"tblUsers", "SELECT * FROM USERS", "USERS", kPlain},
    {"prgDataversion", "pragma data_version;", "", kPlain},
    {"tblSettings", "SELECT * FROM SETTINGS", "SETTINGS", kPlain},
    {"tblLog", "SELECT * FROM LOG", "LOG", kPlain},
    {"tblMessage", "SELECT * FROM MESSAGE", "MESSAGE", kPlain},
    {"tblMessageSent", "SELECT * FROM MESSAGE", "MESSAGE", kPlain},
    {"tblUsersReceiver", "SELECT * FROM USERS", "USERS", kPlain},
    {"tblMessageSending", "SELECT * FROM MESSAGE", "MESSAGE", kPlain},
    {"tblList", "SELECT * FROM LIST", "LIST", kAutoApply},
    {"tblPeople", "SELECT * FROM PEOPLE", "PEOPLE", kPlain},
    {"tblAccident", "SELECT * FROM ACCIDENT", "ACCIDENT", kPlain},
    {"tblBreakdown", "SELECT * FROM BREAKDOWN", "BREAKDOWN", kPlain},
    {"tblDocument", "SELECT * FROM DOCUMENT", "DOCUMENT", kPlain},
    {"tblExpense", "SELECT * FROM EXPENSE", "EXPENSE", kPlain},
    {"tblPartner", "SELECT * FROM PARTNER", "PARTNER", kPlain},
    {"tblTrip", "SELECT * FROM TRIP", "TRIP", kPlain},
    {"tblTire", "SELECT * FROM TIRE", "TIRE", kPlain},
    {"qryPayVehicle", "SELECT * FROM EXPENSE", "EXPENSE", kPlain},
    {"tblOdo", "SELECT * FROM ODOREADING", "ODOREADING", kPlain},
    {"tblExchange", "SELECT * FROM EXCHANGE", "EXCHANGE", kPlain},
    {"tblNote", "SELECT * FROM NOTE", "NOTE", kPlain},
    {"tblIncome", "SELECT * FROM INCOME", "INCOME", kPlain},
    {"tblAccessory", "SELECT * FROM ACCESSORY", "ACCESSORY", kPlain},
    {"qryCostTire", "SELECT * FROM EXPENSE", "EXPENSE", kPlain},
    {"tblModuleID", "SELECT * FROM MODULEID", "MODULEID", kPlain},
    {"qryVehicle", "SELECT * FROM VEHICLE where ACTIVE=1", "VEHICLE", kPlain},
    {"qryCostTrip", "SELECT * FROM EXPENSE", "EXPENSE", kPlain},
    {"qryCostAccident", "SELECT * FROM EXPENSE", "EXPENSE", kPlain},
    {"qryCostBreakdown", "SELECT * FROM EXPENSE", "EXPENSE", kPlain},
    {"tblPart", "SELECT * FROM PART", "PART", kPlain},
    {"tblPurchaseOrder", "SELECT * FROM PURCHASEORDER", "PURCHASEORDER", kPlain},
    {"qryPOItems", "SELECT * FROM POITEMS", "POITEMS", kPlain},
    {"tblPartInventory", "SELECT * FROM PARTINVENTORY", "PARTINVENTORY", kPlain},
    {"tblServiceItem", "SELECT * FROM SERVICEITEM", "SERVICEITEM", kPlain},
    {"tblService", "SELECT * FROM SERVICE", "SERVICE", kPlain},
    {"qryServicePart", "SELECT * FROM PARTUSED", "PARTUSED", kPlain},
    {"tblPartUsed", "SELECT * FROM PARTUSED", "PARTUSED", kPlain},
    {"tblMaintenance", "SELECT * FROM MAINTENANCE", "MAINTENANCE", kPlain},
    {"tblWorkOrder", "SELECT * FROM WORKORDER", "WORKORDER", kPlain},
    {"qryWorkorder", "SELECT * FROM WOITEMS", "WOITEMS", kPlain},
    {"tblReport", "SELECT * FROM REPORT", "REPORT", kPlain},
    {"tblReminder", "SELECT * FROM REMINDER", "REMINDER", kPlain},
    {"qryReminder", "SELECT * FROM REMINDER", "REMINDER", kPlain},
    {"tblPicture", "SELECT * FROM PICTURE", "PICTURE", kPlain},
    {"tblLicense", "SELECT * FROM LICENCE", "LICENCE", kPlain},
    {"tblTraining", "SELECT * FROM TRAINING", "TRAINING", kPlain},
    {"tblPenalty", "SELECT * FROM PENALTY", "PENALTY", kPlain},
    {"tblWarranty", "SELECT * FROM WARRANTY", "WARRANTY", kPlain},
    {"tblDepreciation", "SELECT * FROM DEPRECIATION", "DEPRECIATION", kByKey},
    {"tblActiveVehicle", "SELECT * FROM VEHICLE WHERE ACTIVE=1;", "VEHICLE", kPlain},
    {"qryFuelPrice", "SELECT * FROM FUEL", "FUEL", kPlain},
    {"tblSite", "SELECT * FROM SITE", "SITE", kPlain},
    {"tblMovement", "SELECT * FROM MOVEMENT", "MOVEMENT", kPlain},
    {"qryQuickCheck", "SELECT * FROM WOITEMS", "WOITEMS", kPlain},
    {"tblInsurance", "SELECT * FROM INSURANCE", "INSURANCE", kPlain},
    {"qryTripFuel", "SELECT * FROM FUEL", "FUEL", kPlain},
    {"tblTripStop", "SELECT * FROM TRIPSTOP", "TRIPSTOP", kPlain},
    {"tblEmission", "SELECT * FROM EMISSION", "EMISSION", kPlain},
    {"tblSpecification", "SELECT * FROM SPECIFICATION", "SPECIFICATION", kPlain},
    {"tblTireConfig", "SELECT * FROM TIRECONFIG", "TIRECONFIG", kPlain},
    {"tblTires", "SELECT * FROM TIRES", "TIRES", kPlain},
    {"qryTireAvailable", "SELECT * FROM TIRES WHERE INACTIVE=0 AND MOUNTED=0;", "TIRES", kPlain},
    {"qryTireMounted", "SELECT * FROM TIRES", "TIRES", kPlain},
    {"tblTireTrack", "SELECT * FROM TIRETRACK", "TIRETRACK", kPlain},
    {"qryTireTrack", "SELECT * FROM TIRETRACK", "TIRETRACK", kPlain},
    {"qryTripTire", "SELECT * FROM TIRETRACK", "TIRETRACK", kPlain},
    {"qryTireTripID", "SELECT * FROM TRIP", "TRIP", kPlain},
    {"qryServiceLabor", "SELECT * FROM LABORUSED", "LABORUSED", kPlain},
    {"qryMainSite", "SELECT * FROM SITE WHERE ACTIVE=1;", "SITE", kPlain},
    {"tblPartKit",
     "SELECT ID, PARTNUMBER, NAME, SITE, PARTKITITEM FROM PART WHERE PARTKIT=1 and ACTIVE=1;",
     "PART", kPlain},
    {"tblPartKitItem", "SELECT * FROM PARTKITITEM", "PARTKITITEM", kPlain},
    {"tblTravelOrder", "SELECT * FROM TRAVELORDER", "TRAVELORDER", kPlain},
    {"tblConsumptions", "SELECT * FROM CONSUMPTIONS", "CONSUMPTIONS", kPlain},
    {"qryServiceDocuments", "SELECT * FROM DOCUMENT", "DOCUMENT", kPlain},
    {"qryCertificateFuel", "", "", kPlain},
    {"qryCertificateOdo", "", "", kPlain},
    {"qryCertificateService", "", "", kPlain},
    {"tblFleet", "SELECT * FROM FLEET", "FLEET", kPlain},
};

// Whether the file reports the schema version this program works with. A
// file without SETTINGS reports none; the start-up's own version read then
// says why it cannot be opened.
bool atLatestVersion(Connection& db) {
    Statement settings = db.prepare(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='SETTINGS'"));
    if (!settings.step())
        return false;
    Statement version =
        db.prepare(QStringLiteral("SELECT VALUE FROM SETTINGS WHERE PARAMETER='DBVERSION'"));
    if (!version.step())
        return false;
    bool ok = false;
    const int stored = version.value(0).toString().trimmed().toInt(&ok);
    return ok && stored == latestSchemaVersion();
}

// The dataset RefreshAll leaves alone: the Main page's vehicle list keeps
// its position and filter.
bool skippedByRefreshAll(const QString& name) {
    return name == QLatin1String("tblActiveVehicle");
}

} // namespace

const std::vector<Tdbmodule::Definition>& Tdbmodule::definitions() {
    return kDefinitions;
}

Tdbmodule::Tdbmodule() : announcer_(std::make_unique<QObject>()) {
    connection_.writes().setOnEnd([this] { queueAnnouncement(); });
    datasets_.reserve(kDefinitions.size());
    for (const Definition& d : kDefinitions) {
        auto ds = std::make_unique<Dataset>(QString::fromLatin1(d.name), QString::fromLatin1(d.sql),
                                            QString::fromLatin1(d.table), d.options);
        if (ds->name() == QLatin1String("qryCostTire")) {
            ds->setFilter(
                [](const Row& row) { return Value::compare(row.value(u"MID"), Value(4)) == 0; },
                QStringLiteral("MID=4"));
        }
        datasets_.push_back(std::move(ds));
    }
}

void Tdbmodule::connect(const QString& path) {
    connection_.open(path);
    try {
        if (atLatestVersion(connection_))
            addMissingIndexes(connection_);
    } catch (...) {
        connection_.close();
        throw;
    }
}

void Tdbmodule::disconnect() {
    for (auto& ds : datasets_)
        ds->close();
    for (auto& [own, rule] : ownQueries())
        own->close();
    connection_.close();
}

Dataset& Tdbmodule::dataset(QStringView name) {
    for (auto& ds : datasets_) {
        if (ds->name() == name)
            return *ds;
    }
    throw EDatabaseError(QStringLiteral("The data module has no dataset %1").arg(name));
}

std::shared_ptr<Dataset> Tdbmodule::ownQuery(const QString& name, RefreshAllRule refreshAll) {
    auto own = std::make_shared<Dataset>(name, QString());
    ownQueries();
    ownQueries_.push_back({own, refreshAll});
    return own;
}

std::vector<std::pair<std::shared_ptr<Dataset>, Tdbmodule::RefreshAllRule>>
Tdbmodule::ownQueries() {
    std::vector<std::pair<std::shared_ptr<Dataset>, RefreshAllRule>> held;
    std::erase_if(ownQueries_, [&](const OwnQuery& q) {
        std::shared_ptr<Dataset> ds = q.dataset.lock();
        if (!ds)
            return true;
        held.emplace_back(std::move(ds), q.refreshAll);
        return false;
    });
    return held;
}

void Tdbmodule::open(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names)
        list << QString::fromLatin1(name);
    open(list);
}

void Tdbmodule::open(const QStringList& names) {
    for (const QString& name : names) {
        Dataset& ds = dataset(name);
        if (!ds.sql().isEmpty())
            ds.open(connection_);
    }
}

void Tdbmodule::openDeferred(const QStringList& names) {
    for (const QString& name : names) {
        Dataset& ds = dataset(name);
        if (!ds.sql().isEmpty())
            ds.openDeferred(connection_);
    }
}

void Tdbmodule::openAll() {
    for (auto& ds : datasets_) {
        if (!ds->sql().isEmpty() && !ds->isOpen())
            ds->open(connection_);
    }
}

void Tdbmodule::RefreshAll() {
    try {
        for (auto& ds : datasets_) {
            if (ds->isOpen() && !skippedByRefreshAll(ds->name()))
                ds->refresh();
        }
        for (auto& [own, rule] : ownQueries()) {
            if (own->isOpen() && rule == RefreshAllRule::Reread)
                own->refresh();
        }
        markSeen();
    } catch (...) {
        if (!errorSink_)
            throw;
        const CaughtError error = currentError();
        errorSink_(error.className, error.message, QStringLiteral("RefreshAll"));
    }
}

std::int64_t Tdbmodule::dataVersion() {
    return connection_.dataVersion();
}

void Tdbmodule::markSeen() {
    lastDataVersion_ = dataVersion();
}

// Called inside the engine's commit or rollback: nothing may use the
// connection here.
void Tdbmodule::queueAnnouncement() {
    if (announcementQueued_ || !QCoreApplication::instance())
        return;
    announcementQueued_ = true;
    QMetaObject::invokeMethod(
        announcer_.get(), [this] { announceCommits(); }, Qt::QueuedConnection);
}

void Tdbmodule::announceCommits() {
    announcementQueued_ = false;
    if (!connection_.isOpen())
        return;
    const WriteLog::Ended ended = connection_.writes().takeEnded();
    if (ended.tables.isEmpty())
        return;
    // A rollback is no commit of this program's: what others committed
    // meanwhile stays unseen.
    if (ended.committed) {
        try {
            markSeen();
        } catch (...) {
            if (!errorSink_)
                throw;
            const CaughtError error = currentError();
            errorSink_(error.className, error.message, QStringLiteral("announceCommits"));
            return;
        }
    }
    for (auto& ds : datasets_)
        ds->announceStale();
    for (auto& [own, rule] : ownQueries())
        own->announceStale();
}
