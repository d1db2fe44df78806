/*
 * Holds one connection and the datasets that read and write through it, and keeps their rows
 * current. add makes a Dataset for each definition, connect opens the file, and the open methods
 * then hand the connection to the datasets. Rows are brought up to date along two paths:
 * RefreshAll re-reads open datasets at once, while the end of a transaction queues
 * announceCommits, which lets stale ones tell their views. datasets_ and definitions_ run in step,
 * index for index. Pages' own queries are held by weak pointers, so they live only as long as a
 * page holds them.
 */
#include "data/dbmodule.h"

#include "data/moduledatasets.h"

#include "core/exceptions.h"
#include "data/schema.h"
#include "data/schemaindexes.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

namespace {

// The module's own datasets in the order RefreshAll visits them.
const std::vector<const Tdbmodule::Definition*> kDefinitions = {
    &moduledata::tblVehicle,
    &moduledata::tblUsers,
    &moduledata::prgDataversion,
    &moduledata::tblSettings,
    &moduledata::tblLog,
    &moduledata::tblMessage,
    &moduledata::tblMessageSent,
    &moduledata::tblExchange,
    &moduledata::tblModuleID,
    &moduledata::qryVehicle,
    &moduledata::tblActiveVehicle,
    &moduledata::qryMainSite,
    &moduledata::qryCertificateFuel,
    &moduledata::qryCertificateOdo,
    &moduledata::qryCertificateService,
};

// Whether the file reports the schema version this program works with. A
// file without SETTINGS reports none; the start-up's own version read then
// says why it cannot be opened.
bool atLatestVersion(Connection& db) {
    // The catalogue is asked first because preparing the version query against a file without a
    // SETTINGS table would itself fail.
    Statement settings = db.prepare(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='SETTINGS'"));
    if (!settings.step())
        return false;
    Statement version =
        db.prepare(QStringLiteral("SELECT VALUE FROM SETTINGS WHERE PARAMETER='DBVERSION'"));
    if (!version.step())
        return false;
    bool ok = false;
    // The stored value is read as text and trimmed, so " 12 " counts as 12. Text that is no whole
    // number clears ok and counts as another version.
    const int stored = version.value(0).toString().trimmed().toInt(&ok);
    return ok && stored == latestSchemaVersion();
}

// The dataset RefreshAll leaves alone: the Main page's vehicle list keeps
// its position and filter.
bool skippedByRefreshAll(const QString& name) {
    return name == QLatin1String("tblActiveVehicle");
}

} // namespace

const std::vector<const Tdbmodule::Definition*>& Tdbmodule::ownDefinitions() {
    return kDefinitions;
}

Tdbmodule::Tdbmodule() : announcer_(std::make_unique<QObject>()) {
    // The callback keeps a pointer to this module, which stays right because the module can be
    // neither copied nor moved.
    connection_.writes().setOnEnd([this] { queueAnnouncement(); });
    add(kDefinitions);
}

void Tdbmodule::add(const std::vector<const Definition*>& definitions) {
    for (const Definition* d : definitions) {
        // Definitions are compared by address, not by content, so handing over the same list twice
        // adds nothing.
        if (std::find(definitions_.begin(), definitions_.end(), d) != definitions_.end())
            continue;
        const QString name = QString::fromLatin1(d->name);
        for (const auto& ds : datasets_) {
            // Names must be unique because dataset(name) returns the first match. Datasets added
            // earlier in the same call stay when this throws.
            if (ds->name() == name)
                throw EDatabaseError(
                    QStringLiteral("The data module has two datasets named %1").arg(name));
        }
        auto ds = std::make_unique<Dataset>(name, QString::fromLatin1(d->sql),
                                            QString::fromLatin1(d->table), d->options);
        if (d->prepare)
            d->prepare(*ds);
        // Both lists grow by one together: dataset(definition) finds the position in definitions_
        // and uses it as the index into datasets_.
        datasets_.push_back(std::move(ds));
        definitions_.push_back(d);
    }
}

QStringList Tdbmodule::openedAtLogin() const {
    QStringList names;
    for (const Definition* d : definitions_) {
        if (d->opening == Definition::Opening::AtLogin)
            names << QString::fromLatin1(d->name);
    }
    return names;
}

void Tdbmodule::connect(const QString& path) {
    connection_.open(path);
    try {
        if (atLatestVersion(connection_))
            addMissingIndexes(connection_);
    } catch (...) {
        // Closed again so that connected() does not report an open file after connect has thrown.
        connection_.close();
        throw;
    }
}

void Tdbmodule::disconnect() {
    // The datasets are closed while the connection they read through is still open.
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

Dataset& Tdbmodule::dataset(const Definition& definition) {
    const auto found = std::find(definitions_.begin(), definitions_.end(), &definition);
    if (found == definitions_.end())
        throw EDatabaseError(QStringLiteral("The data module has no dataset %1")
                                 .arg(QLatin1String(definition.name)));
    return *datasets_[std::size_t(found - definitions_.begin())];
}

std::shared_ptr<Dataset> Tdbmodule::ownQuery(const QString& name, RefreshAllRule refreshAll) {
    auto own = std::make_shared<Dataset>(name, QString());
    // Called only for its side effect: it drops the entries of queries that no page holds any
    // more, so the list does not grow with each page opened.
    ownQueries();
    ownQueries_.push_back({own, refreshAll});
    return own;
}

std::vector<std::pair<std::shared_ptr<Dataset>, Tdbmodule::RefreshAllRule>>
Tdbmodule::ownQueries() {
    // The result holds shared pointers, so a query let go of by its page during the caller's loop
    // lives until the loop ends. Being a separate list, it also stays valid when ownQuery adds an
    // entry meanwhile.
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
        // Datasets already open are passed over here, whereas open(names) calls open on them
        // again.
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
        // Reached only when each refresh above has succeeded; an exception jumps past it.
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
    // One queued call serves several commits: three saves in one handler set the flag once and
    // lead to one announcement. Without an application object there is no event loop to deliver
    // it, so nothing is queued.
    if (announcementQueued_ || !QCoreApplication::instance())
        return;
    announcementQueued_ = true;
    // With announcer_ as the context, Qt discards the queued call when the module is destroyed
    // first, so the lambda does not run on a dead module.
    QMetaObject::invokeMethod(
        announcer_.get(), [this] { announceCommits(); }, Qt::QueuedConnection);
}

void Tdbmodule::announceCommits() {
    // Cleared before the work starts, so a commit made while the views are being told queues a run
    // of its own.
    announcementQueued_ = false;
    // The queued call can arrive after disconnect, when there is no data version to read.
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
    // Told after a rollback as well as after a commit; only markSeen above depends on
    // ended.committed.
    for (auto& ds : datasets_)
        ds->announceStale();
    for (auto& [own, rule] : ownQueries())
        own->announceStale();
}
