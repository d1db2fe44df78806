// Importing export files of other programs into a vehicle's records: the
// names found or added, the rows written, the log, and a failure that leaves
// the database as it was.
#include "dbimport/dbimport.h"

#include "core/exceptions.h"
#include "support/databasetest.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Runs export fixtures through the whole import and compares the tables, the count and the log
// with literal expected text. load() reads a file into rows and passes them through
// removeBlanks(), job() carries the vehicle and the source formats, and importRecords() writes the
// rows and returns the outcome. Each test starts from the names the fixture class inserts, so a
// name in a file is either found or added. Files are looked up under RODAVO_SOURCE_DIR, or two
// directories above this source when that is unset or empty. saveImportLog() is tested apart from
// the import.
QString fixture(const char* name) {
    QString root = qEnvironmentVariable("RODAVO_SOURCE_DIR");
    if (root.isEmpty())
        root = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
    return root + QStringLiteral("/tests/fixtures/import/") + QLatin1String(name);
}

// The separator comes from the format of the kind, so one helper serves the files of both
// programs. A file that does not open is recorded as a failure without ending the test, because
// ASSERT_TRUE cannot be used in a function that returns a value.
std::vector<ImportRow> load(const char* name, ImportKind kind) {
    QFile file(fixture(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    std::vector<ImportRow> rows;
    readImportFile(file, importFormat(kind).separator,
                   [&](ImportRow row) { rows.push_back(std::move(row)); });
    removeBlanks(kind, rows);
    return rows;
}

// VAN-1; "Diesel" already an expense type, "Shell Nord" already a garage.
class DbImport : public DatabaseTest {
protected:
    // "Shell Nord" has GARAGE set and PETROLSTATION left out, so a test can tell a partner that
    // was merely reused from one whose flags were changed.
    DbImport() {
        db.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
                               "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('9', 'Diesel', 1);"
                               "INSERT INTO PARTNER (NAME, ACTIVE, GARAGE) VALUES "
                               "('Shell Nord', 1, 1);"));
    }

    ImportJob job(ImportKind kind, const char* date, const char* separator, const char* decimal) {
        ImportJob j;
        j.kind = kind;
        j.vehicle = QStringLiteral("VAN-1");
        j.reading = readingFormats({QString::fromLatin1(date), QString::fromLatin1(separator),
                                    QString::fromLatin1(decimal)},
                                   FormatSettings{});
        // A fixed day keeps the results independent of the clock: the Parking payment is expected
        // with exactly this date, 2026-03-10.
        j.today = QDate(2026, 3, 10);
        return j;
    }

    // What an import may change, in one line.
    QString snapshot() {
        // The counts stand in a fixed order, so one row left behind by a failed import, a name in
        // LIST or PARTNER included, makes two snapshots differ.
        return one("SELECT (SELECT COUNT(*) FROM FUEL) || '|' || (SELECT COUNT(*) FROM LIST) || "
                   "'|' || (SELECT COUNT(*) FROM PARTNER) || '|' || (SELECT COUNT(*) FROM "
                   "SERVICE) || '|' || (SELECT COUNT(*) FROM EXPENSE)");
    }
};

TEST_F(DbImport, AQuorvexFuelFileAddsItsRowsAndOnlyTheNamesThatAreNew) {
    const ImportOutcome out =
        importRecords(db, job(ImportKind::QuorvexFuel, "dd.mm.yyyy", ".", ","),
                      load("fuel.trf", ImportKind::QuorvexFuel));
    EXPECT_EQ(out.added, 3);
    // In SQLite one null operand makes the whole || result null, so columns that may be null go
    // through IFNULL and show as '-'. The closing "--" is CREATEDBY and MID, both null. The
    // mileages agree with the odometer: 12600 - 12000 = 600 and 13150 - 12600 = 550, while the
    // first row has no earlier reading and stays null.
    EXPECT_EQ(column("SELECT VEHICLEID || '|' || DATE || '|' || ODOMETER || '|' || "
                     "IFNULL(MILEAGE, '-') || '|' || QUANTITY || '|' || IFNULL(UNITPRICE, '-') || "
                     "'|' || COST || '|' || IFNULL(PRODUCT, '-') || '|' || FULL || '|' || "
                     "IFNULL(DEALER, '-') || '|' || IFNULL(CREATEDBY, '-') || IFNULL(MID, '-') "
                     "FROM FUEL ORDER BY ID"),
              (QStringList{"VAN-1|2019-05-12|12000.0|-|40.5|1.459|59.09|Diesel|1|Shell Nord|--",
                           QStringLiteral(u"VAN-1|2019-05-26|12600.0|600.0|38.2|1.479|56.5|Diesel"
                                          u"|1|Tankstelle; Süd|--"),
                           "VAN-1|2019-06-09|13150.0|550.0|0.0|1.469|0.0|Super 95|0|-|--"}));
    // "Diesel" is an expense type already and serves as the product; the
    // garage "Shell Nord" serves as the station.
    EXPECT_EQ(column("SELECT TYPE || '|' || VALUE || '|' || ACTIVE FROM LIST WHERE VALUE IN "
                     "('Diesel', 'Super 95') ORDER BY ID"),
              (QStringList{"9|Diesel|1", "20|Super 95|1"}));
    // The two flags stand side by side: "-1" is a garage only, "1-" a petrol station only. Shell
    // Nord is the dealer of a fuel row and still does not get the station flag.
    EXPECT_EQ(column("SELECT NAME || '|' || IFNULL(PETROLSTATION, '-') || IFNULL(GARAGE, '-') || "
                     "'|' || ACTIVE FROM PARTNER ORDER BY ID"),
              (QStringList{"Shell Nord|-1|1", QStringLiteral(u"Tankstelle; Süd|1-|1")}));
    // Comparing the whole list fixes the order too: names are added first, then the records with a
    // running total, then the closing line. "Diesel" and "Shell Nord" were found, so a line about
    // either would fail here.
    EXPECT_EQ(out.log,
              (QStringList{QStringLiteral(u"1 petrol station has been successfully added! - "
                                          u"Tankstelle; Süd"),
                           "1 fuel product has been successfully added! - Super 95",
                           "Database is ready for importing!",
                           "1 record successfully added! Total records added: 1",
                           "1 record successfully added! Total records added: 2",
                           "1 record successfully added! Total records added: 3",
                           "Database importing has been successfully finished!"}));
}

TEST_F(DbImport, ServiceAndPaymentFilesOfBothProgramsWriteTheirRows) {
    const struct {
        const char* file;
        ImportKind kind;
        const char *date, *separator, *decimal;
        int added;
    } files[] = {
        {"service.trm", ImportKind::QuorvexService, "dd.mm.yyyy", ".", ",", 2},
        {"payment.tra", ImportKind::QuorvexPayment, "dd.mm.yyyy", ".", ",", 1},
        {"service.csv", ImportKind::VelkoService, "yyyy-mm-dd", "-", ",", 2},
        {"payment.csv", ImportKind::VelkoPayment, "yyyy-mm-dd", "-", ",", 2},
    };
    // The files go into one database one after the other, so the order of the array decides the
    // row order below. A name added by an earlier file is already known to a later one, as
    // "Insurance" is when payment.csv follows payment.tra.
    for (const auto& f : files) {
        EXPECT_EQ(
            importRecords(db, job(f.kind, f.date, f.separator, f.decimal), load(f.file, f.kind))
                .added,
            f.added)
            << f.file;
    }
    // The first two rows come from service.trm, the last two from service.csv. NAME is two parts
    // joined by " - ", and the joint stays when one part is empty: "Brakes - " and " - Wipers".
    EXPECT_EQ(column("SELECT DATE || '|' || IFNULL(ODOMETER, '-') || '|' || NAME || '|' || "
                     "IFNULL(TOTALCOST, '-') || '|' || IFNULL(CLOSED, '-') || '|' || "
                     "IFNULL(DUEDATE, '-') || '|' || IFNULL(GARAGE, '-') FROM SERVICE ORDER BY ID"),
              (QStringList{QStringLiteral(u"2019-04-03|11800.0|Oil change - Filters|189.9|1|"
                                          u"2020-04-03|Garage Müller"),
                           "2019-08-15|14200.0|Brakes - |420.0|0|-|-",
                           "2019-04-03|11800.0|Engine - Oil change|189.9|1|-|Garage Berg",
                           "2019-08-15|14200.0| - Wipers|12.0|0|-|-"}));
    // CLOSED and MID are joined without a bar, so "15" reads as closed 1 and MID 5, not as
    // fifteen. The first row comes from payment.tra, the other two from payment.csv.
    EXPECT_EQ(column("SELECT DATE || '|' || IFNULL(ODOMETER, '-') || '|' || IFNULL(TYPE, '-') || "
                     "'|' || NAME || '|' || TOTAL || '|' || IFNULL(REMINDER, '-') || '|' || CLOSED "
                     "|| MID FROM EXPENSE ORDER BY ID"),
              (QStringList{"2019-02-01|11500.0|Insurance|Yearly policy|650.0|2020-02-01|15",
                           "2019-02-01|-|Insurance|Yearly policy|1650.25|2020-02-01|15",
                           "2026-03-10|-|Parking|Car park|5.0|-|15"}));
    // The title lines became nothing; each name was added once.
    EXPECT_EQ(column("SELECT TYPE || '|' || VALUE FROM LIST WHERE TYPE = '9' ORDER BY ID"),
              (QStringList{"9|Diesel", "9|Insurance", "9|Parking"}));
    EXPECT_EQ(column("SELECT NAME FROM PARTNER WHERE GARAGE = 1 ORDER BY ID"),
              (QStringList{"Shell Nord", QStringLiteral(u"Garage Müller"), "Garage Berg"}));
}

TEST_F(DbImport, TheCounterStartsAgainWithEachImport) {
    for (int run = 0; run < 2; ++run) {
        const ImportOutcome out =
            importRecords(db, job(ImportKind::QuorvexPayment, "dd.mm.yyyy", ".", ","),
                          load("payment.tra", ImportKind::QuorvexPayment));
        EXPECT_EQ(out.added, 1) << run;
        EXPECT_TRUE(
            out.log.contains(QStringLiteral("1 record successfully added! Total records added: 1")))
            << run;
        // The type added by the first run is known to the second.
        EXPECT_EQ(out.log.count(QStringLiteral(
                      "1 payment type product has been successfully added! - Insurance")),
                  run == 0 ? 1 : 0);
    }
    // Only names are matched against what is stored. The same payment imported twice gives two
    // expense rows.
    EXPECT_EQ(column("SELECT COUNT(*) FROM EXPENSE"), QStringList{"2"});
}

TEST_F(DbImport, AnImportThatFailsOnItsLastLineLeavesTheDatabaseUnchanged) {
    const QString before = snapshot();
    std::vector<ImportRow> badCell = load("fuel.trf", ImportKind::QuorvexFuel);
    // Cells count from 0 and the error uses the same number, so cells[6] is reported as column 6.
    // The last row is the one spoiled, so the two good rows before it must be taken back as well.
    badCell.back().cells[6] = QStringLiteral("n/a");
    const struct {
        const char* name;
        std::vector<ImportRow> rows;
        const char* trigger; // a refusal of the database
        const char* error;
    } cases[] = {
        {"a cell that does not convert", badCell, nullptr,
         "Line 4: column 6: \"n/a\" is an invalid float"},
        {"a row the database refuses", load("fuel.trf", ImportKind::QuorvexFuel),
         "CREATE TRIGGER refuse BEFORE INSERT ON FUEL WHEN NEW.ODOMETER = 13150 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         "Line 4: refused"},
    };
    for (const auto& c : cases) {
        // The trigger fires on the reading 13150, which is the third record, so the database has
        // accepted two rows by then. It stays in place once created, which is why its case comes
        // last. One snapshot serves both cases because each must leave the database as it found
        // it.
        if (c.trigger)
            db.exec(QString::fromLatin1(c.trigger));
        try {
            importRecords(db, job(ImportKind::QuorvexFuel, "dd.mm.yyyy", ".", ","), c.rows);
            ADD_FAILURE() << c.name << ": imported";
        } catch (const Exception& e) {
            // Only the start is compared, so further text after the line and the reason is
            // accepted.
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(c.error)))
                << c.name << ": " << e.message().toStdString();
        }
        EXPECT_EQ(snapshot(), before) << c.name;
        // A transaction left open would take in whatever statements the caller runs next.
        EXPECT_FALSE(db.inTransaction()) << c.name;
    }
}

TEST_F(DbImport, TheLogIsWrittenOverTheFile) {
    const QString path = folder.file(QStringLiteral("importlog.txt"));
    saveImportLog(path, {QStringLiteral("first"), QStringLiteral(u"zweite Zeile ü")});
    // The second list repeats the first and adds a line: appending would give five lines,
    // overwriting gives three. Each line, the last included, ends in a newline, and the text is
    // UTF-8.
    saveImportLog(path, {QStringLiteral("first"), QStringLiteral(u"zweite Zeile ü"),
                         QStringLiteral("third")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral(u"first\nzweite Zeile ü\nthird\n"));
    // A folder that does not exist is not created; the failure reaches the caller as an exception,
    // even for an empty log.
    EXPECT_THROW(saveImportLog(folder.file(QStringLiteral("missing/importlog.txt")), {}),
                 EInOutError);
}

} // namespace
