#pragma once

#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasetdefinition.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The data module: the one connection to the database file and every named
// dataset the pages show and edit (tblFuel, tblVehicle, qryCostTire ...).
// It defines the datasets the window and several folders share itself; the
// page folders add their own (add). Lives for the whole run.
class Tdbmodule {
public:
    using Definition = DatasetDefinition;
    // The datasets the module defines itself, in the order RefreshAll visits
    // them.
    static const std::vector<const Definition*>& ownDefinitions();

    Tdbmodule();
    Tdbmodule(const Tdbmodule&) = delete;
    Tdbmodule& operator=(const Tdbmodule&) = delete;

    // Opens the file with write-ahead logging, the 500 ms busy timeout and
    // enforced links (see Connection::open). A file at the current schema
    // version gets the indexes it lacks (addMissingIndexes); a file of
    // another version is left as it is, for the upgrade or the refusal that
    // follows. When adding them fails for another reason than a file that
    // cannot be written now, the connection is closed again and the error
    // thrown.
    void connect(const QString& path);
    // Closes every dataset, the own queries too, then the connection.
    void disconnect();
    bool connected() const { return connection_.isOpen(); }
    Connection& connection() { return connection_; }

    // Adds the datasets a page folder defines, after those the module has,
    // in the order given; RefreshAll visits them in that order. A definition
    // the module has already is passed over; another one of a name the
    // module has throws EDatabaseError.
    void add(const std::vector<const Definition*>& definitions);
    // The definitions of the module's datasets, in the order of datasets().
    const std::vector<const Definition*>& definitions() const { return definitions_; }
    // The names of the datasets opened at the login, in that order.
    QStringList openedAtLogin() const;

    // Throws EDatabaseError for a name or definition the module does not have.
    Dataset& dataset(QStringView name);
    Dataset& dataset(const Definition& definition);
    const std::vector<std::unique_ptr<Dataset>>& datasets() const { return datasets_; }

    // A page's own working query: a dataset without a statement yet, on the
    // module's connection once the page gives it one, that the page holds
    // and no other page sees. While the page holds it, the module treats it
    // as one of its own after them: RefreshAll re-reads it when it is open
    // (unless `refreshAll` is Skip), announceCommits tells it and disconnect
    // closes it. Not found by dataset().
    enum class RefreshAllRule : std::uint8_t { Reread, Skip };
    std::shared_ptr<Dataset> ownQuery(const QString& name,
                                      RefreshAllRule refreshAll = RefreshAllRule::Reread);

    // Opens the named datasets in the order given / every dataset. A working
    // query without a text of its own stays closed until its page gives it one.
    void open(std::initializer_list<const char*> names);
    void open(const QStringList& names);
    void openAll();
    // Opens the named datasets without reading them: each reads its rows
    // when it is first asked for them (Dataset::openDeferred).
    void openDeferred(const QStringList& names);

    // Where the routines that pass no error on report a failure: the
    // error's class name, its message and the routine's name. Without a
    // sink the failure is thrown.
    using ErrorSink = std::function<void(const QString& errClass, const QString& message,
                                         const QString& calledBy)>;
    void setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }

    // Re-reads every open dataset (the Main page's vehicle list and the own
    // queries that ask to be skipped excepted), then takes the present
    // data version as seen. A failure stops the refresh, leaves
    // LastDataVersion as it was and goes to the error sink as "RefreshAll".
    void RefreshAll();

    // After the program's own commits, once the handler that made them has
    // returned (the next turn of the event loop, which the module asks for at
    // each commit): the present data version is taken as seen, and every
    // open dataset whose rows a written table made stale tells its views
    // (Dataset::announceStale), which read it again when they are shown.
    // Pages do not re-read other pages' datasets nor mark the version seen
    // after a save themselves. Runs at once when called; does nothing
    // without a commit since its last run. A failure goes to the error sink
    // as "announceCommits".
    void announceCommits();

    // "pragma data_version" of the connection.
    std::int64_t dataVersion();
    // Takes the present data version as seen: after RefreshAll and after
    // every commit of this program's own.
    void markSeen();
    std::int64_t LastDataVersion() const { return lastDataVersion_; }

private:
    void queueAnnouncement();
    struct OwnQuery {
        std::weak_ptr<Dataset> dataset;
        RefreshAllRule refreshAll;
    };
    // The own queries pages still hold; those let go of are dropped.
    std::vector<std::pair<std::shared_ptr<Dataset>, RefreshAllRule>> ownQueries();

    Connection connection_;
    // The context of the queued announcement: it goes with the module.
    std::unique_ptr<QObject> announcer_;
    bool announcementQueued_ = false;
    std::vector<std::unique_ptr<Dataset>> datasets_;
    std::vector<const Definition*> definitions_; // one per dataset
    std::vector<OwnQuery> ownQueries_;
    std::int64_t lastDataVersion_ = 0;
    ErrorSink errorSink_;
};
