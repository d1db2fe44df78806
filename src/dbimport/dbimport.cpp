/*
 * Turns the rows of a loaded export file into database records within one transaction.
 * importRecords() converts all rows first, then adds the names missing from LIST and PARTNER, and
 * then inserts the records through TargetRows. Prepared statements are reused in both writing
 * passes, one for each lookup kind and one for each column set. An error before the final commit
 * leaves the database unchanged. The remaining functions give the caller the connection's file
 * name and produce or save the log.
 */
#include "dbimport/dbimport.h"

#include "core/exceptions.h"
#include "core/safefile.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <QSet>

#include <sqlite3.h>

#include <map>

namespace {

struct LookupTarget {
    ImportLookup lookup;
    const char* sql; // the row a new name becomes
    const char* logLine;
};

// Each statement takes the name as its single parameter ?1. A new ImportLookup value that names a
// list needs an entry here, or targetOf() throws during the import.
const LookupTarget kLookups[] = {
    {ImportLookup::FuelProduct, "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('20', ?1, 1)",
     "1 fuel product has been successfully added! - "},
    {ImportLookup::FuelBrand, "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('17', ?1, 1)",
     "1 fuel brand has been successfully added! - "},
    {ImportLookup::ExpenseType, "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('9', ?1, 1)",
     "1 payment type product has been successfully added! - "},
    {ImportLookup::PetrolStation,
     "INSERT INTO PARTNER (NAME, ACTIVE, PETROLSTATION) VALUES (?1, 1, 1)",
     "1 petrol station has been successfully added! - "},
    {ImportLookup::Garage, "INSERT INTO PARTNER (NAME, ACTIVE, GARAGE) VALUES (?1, 1, 1)",
     "1 garage has been successfully added! - "},
};

const LookupTarget& targetOf(ImportLookup lookup) {
    for (const LookupTarget& t : kLookups) {
        if (t.lookup == lookup)
            return t;
    }
    throw EInvalidOperation(QStringLiteral("No list for an imported name"));
}

// Tells which set of known names applies: partner names live in PARTNER, the others in LIST.
bool isPartner(ImportLookup lookup) {
    return lookup == ImportLookup::PetrolStation || lookup == ImportLookup::Garage;
}

const char* tableName(ImportTable table) {
    switch (table) {
    case ImportTable::Fuel:
        return "FUEL";
    case ImportTable::Service:
        return "SERVICE";
    case ImportTable::Expense:
        return "EXPENSE";
    }
    return "";
}

// Names are kept exactly as stored and compared with letter case, so "Diesel" and "diesel" count
// as two names. NULL is left out, as it would otherwise turn into an empty name.
QSet<QString> readNames(Connection& db, const char* sql) {
    QSet<QString> names;
    Statement st = db.prepare(QString::fromLatin1(sql));
    while (st.step()) {
        if (!st.value(0).isNull())
            names.insert(st.value(0).toString());
    }
    return names;
}

// Dates are bound as YYYY-MM-DD text, the form a DATE column holds; the other alternatives go to
// the matching Value constructor.
Value bound(const ImportValue& v) {
    return std::visit(
        [](const auto& x) -> Value {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, QDate>)
                return Value(x.toString(Qt::ISODate));
            else
                return Value(x);
        },
        v.value);
}

// The insert of one column set, prepared once per import.
class TargetRows {
public:
    TargetRows(Connection& db, ImportTable table) : db_(db), table_(tableName(table)) {}

    void insert(const QString& vehicle, const std::vector<ImportValue>& values) {
        // The key lists the columns in order, so records that fill different columns get their own
        // statement. The comma keeps names apart: "AB", "C" gives "AB,C," and "A", "BC" gives
        // "A,BC,".
        QByteArray key;
        for (const ImportValue& v : values) {
            key += v.column;
            key += ',';
        }
        auto it = statements_.find(key);
        if (it == statements_.end()) {
            QString columns = QStringLiteral("\"VEHICLEID\"");
            QString places = QStringLiteral("?");
            for (const ImportValue& v : values) {
                // Column names become part of the SQL text because SQLite cannot bind identifiers;
                // the cell values are bound as parameters.
                columns += QStringLiteral(", \"%1\"").arg(QLatin1String(v.column));
                places += QStringLiteral(", ?");
            }
            it = statements_
                     .emplace(key, db_.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                                   .arg(QLatin1String(table_), columns, places)))
                     .first;
        }
        Statement& st = it->second;
        st.bind(1, vehicle);
        // Parameter 1 is the vehicle, so the values start at 2, in the same order as the columns
        // in the key.
        int at = 2;
        for (const ImportValue& v : values)
            st.bind(at++, bound(v));
        st.step();
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        st.reset();
    }

private:
    Connection& db_;
    const char* table_;
    std::map<QByteArray, Statement> statements_;
};

} // namespace

ImportOutcome importRecords(Connection& db, const ImportJob& job,
                            const std::vector<ImportRow>& rows, const ImportProgress& progress) {
    const ImportFormat& format = importFormat(job.kind);
    ImportOutcome out;
    const auto first = static_cast<std::size_t>(format.firstRecord);
    // The sizes are unsigned, so a file with fewer rows than firstRecord has to be caught before
    // the subtraction, which would wrap around.
    const qint64 total = rows.size() > first ? static_cast<qint64>(rows.size() - first) : 0;
    const auto report = [&](qint64 done) {
        // Reports every thousandth record and the last: 2500 records give calls at 1000, 2000 and
        // 2500. Without records there is no call.
        if (progress && (done % 1000 == 0 || done == total))
            progress(done, total);
    };

    // Every record converted first: a bad cell stops the import before
    // anything is written.
    std::vector<std::vector<ImportValue>> records;
    records.reserve(static_cast<std::size_t>(total));
    for (std::size_t r = first; r < rows.size(); ++r)
        records.push_back(convertRecord(job.kind, rows[r], job.reading, job.today));

    // Declared before the statements, so on an early exit they are destroyed before the
    // transaction is.
    Transaction transaction(db);
    QSet<QString> listValues = readNames(db, "SELECT VALUE FROM LIST");
    QSet<QString> partnerNames = readNames(db, "SELECT NAME FROM PARTNER");
    std::map<ImportLookup, Statement> adders;
    // Lives outside the try block because the handler uses it to find the failing line; both loops
    // count through it.
    std::size_t at = 0;
    try {
        for (; at < records.size(); ++at) {
            for (const ImportValue& v : records[at]) {
                if (v.lookup == ImportLookup::None)
                    continue;
                // A value with a lookup must hold a QString; std::get throws for any other
                // alternative.
                const QString& name = std::get<QString>(v.value);
                QSet<QString>& known = isPartner(v.lookup) ? partnerNames : listValues;
                if (known.contains(name))
                    continue;
                const LookupTarget& target = targetOf(v.lookup);
                auto adder = adders.find(v.lookup);
                if (adder == adders.end())
                    adder =
                        adders.emplace(v.lookup, db.prepare(QString::fromLatin1(target.sql))).first;
                adder->second.bind(1, name);
                adder->second.step();
                adder->second.reset();
                // Later records with the same name then find it: two rows with a new "Diesel" add
                // one LIST row and one log line.
                known.insert(name);
                out.log << QString::fromLatin1(target.logLine) + name;
            }
        }
        out.log << QStringLiteral("Database is ready for importing!");

        TargetRows targets(db, format.table);
        // Starts over from the first record, now that the names the records use are present.
        for (at = 0; at < records.size(); ++at) {
            targets.insert(job.vehicle, records[at]);
            ++out.added;
            out.log << QStringLiteral("1 record successfully added! Total records added: %1")
                           .arg(out.added);
            report(static_cast<qint64>(at + 1));
        }
    } catch (const ESQLDatabaseError& e) {
        // Adds the line of the record being handled and keeps the result code. Index at counts
        // from the first record, so firstRecord is added to reach its row in rows.
        throw ESQLDatabaseError(
            QStringLiteral("Line %1: %2").arg(rows[first + at].line).arg(e.message()),
            e.resultCode());
    }
    // Stands outside the try block: a failing commit belongs to no single record, so its error
    // passes on without a line number.
    transaction.commit();
    out.log << QStringLiteral("Database importing has been successfully finished!");
    return out;
}

QString connectionFile(Connection& db) {
    // The handle is used only while the connection is open; a closed one gives an empty string.
    const char* name = db.isOpen() ? sqlite3_db_filename(db.handle(), "main") : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

QString importFailedLine(const QString& error) {
    return QStringLiteral("Database importing has failed, nothing has been imported! - ") + error;
}

void saveImportLog(const QString& path, const QStringList& lines) {
    SafeFile file(path);
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';
    // The steps run in order and stop at the first failure, so commit() is reached only after a
    // complete write. An empty list still writes an empty file.
    if (!file.open() || !file.write(bytes) || !file.commit())
        throw EInOutError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}
