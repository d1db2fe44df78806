/*
 * Builds the SQL for three parts lists, works out the prices of a line and hides recurring rows by
 * kind. The three open functions follow one pattern: compose the text, pair each placeholder with
 * its value, close the caller's dataset, set the SQL and open it. Nothing is kept here between
 * calls; the result lives in the dataset passed in. filterRecurringKinds relies on the flag
 * columns that openRecurringParts selects.
 */
#include "services/serviceparts.h"

#include "core/dateformat.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/value.h"

namespace serviceparts {

void openAvailableStock(Dataset& list, Connection& db, StockKind kind, const QString& vehicle,
                        const QString& site) {
    // COALESCE counts a NULL in FUEL or PARTKIT as 0, since a plain comparison with NULL would
    // drop the row. USEUP has no such cover, so a batch with NULL there matches neither case and
    // stays out.
    QString sql = QStringLiteral("SELECT * FROM PARTINVENTORY WHERE INSTOCK > 0 AND "
                                 "COALESCE(FUEL, 0) = 0 AND COALESCE(PARTKIT, 0) = :kit AND "
                                 "(USEUP = '*' OR USEUP = :vehicle)");
    Dataset::Params params = {{QStringLiteral(":kit"), Value(kind == StockKind::Kits ? 1 : 0)},
                              {QStringLiteral(":vehicle"), Value(vehicle)}};
    if (!site.isEmpty()) {
        // Clause and value are added together, so the SQL never names a placeholder without a
        // value. The brackets keep the OR from loosening the conditions before it.
        sql += QStringLiteral(" AND (SITE IS NULL OR SITE = :site)");
        params.push_back({QStringLiteral(":site"), Value(site)});
    }
    list.close();
    list.setSql(sql, std::move(params));
    list.open(db);
}

std::optional<double> sellingPrice(bool taxable, std::optional<double> defaultPrice,
                                   std::optional<double> taxPercent) {
    if (!taxable)
        return defaultPrice;
    if (!defaultPrice || !taxPercent)
        return std::nullopt;
    // A price of 200 at 25 percent gives 25 * 200 / 100 + 200 = 250. Nothing is rounded here.
    return *taxPercent * *defaultPrice / 100 + *defaultPrice;
}

std::optional<double> lineTotal(bool inWarranty, double quantity,
                                std::optional<double> sellingPrice,
                                std::optional<double> defaultPrice) {
    // Warranty is tested first, so such a line totals 0 even when both prices are absent.
    if (inWarranty)
        return 0.0;
    // What counts is whether a price is present, not its size: a selling price of 0 gives a total
    // of 0 and does not fall back to the default price.
    if (sellingPrice)
        return quantity * *sellingPrice;
    if (defaultPrice)
        return quantity * *defaultPrice;
    return std::nullopt;
}

void openRecurringParts(Dataset& result, Connection& db, int days, int threshold,
                        const std::optional<QString>& vehicle, const QDateTime& now) {
    // DATE yields the day alone and DATETIME day and time, and SQLite compares them as text, where
    // the shorter one sorts first. The day exactly :days back is therefore left out at whatever
    // hour: with 30 days, the oldest day that counts is 29 days ago.
    QString sql = QStringLiteral(
        "SELECT PARTUSED.PARTNUMBER, PARTUSED.NAME, COUNT(PARTUSED.PARTNUMBER) AS RECURRENCE, "
        "PARTUSED.FUEL, PART.PART, PART.MATERIAL, PART.FLUID FROM PARTUSED "
        "INNER JOIN SERVICE ON PARTUSED.SID = SERVICE.ID "
        "LEFT OUTER JOIN PART ON PARTUSED.PARTNUMBER = PART.PARTNUMBER "
        "WHERE COALESCE(PARTUSED.FUEL, 0) = 0 "
        "AND DATE(SERVICE.DATE) > DATETIME(:now, '-' || :days || ' days')");
    Dataset::Params params = {{QStringLiteral(":now"), Value(storedDateTime(now))},
                              {QStringLiteral(":days"), Value(days)},
                              {QStringLiteral(":threshold"), Value(threshold)}};
    if (vehicle) {
        sql += QStringLiteral(" AND PARTUSED.VEHICLEID = :vehicle");
        params.push_back({QStringLiteral(":vehicle"), Value(*vehicle)});
    }
    // The limit itself is not enough: with a threshold of 3 a part must occur 4 times. COUNT skips
    // NULL part numbers, so their group counts 0 and drops out for any threshold from 0 up.
    sql += QStringLiteral(" GROUP BY PARTUSED.PARTNUMBER HAVING RECURRENCE > :threshold "
                          "ORDER BY COUNT(PARTUSED.PARTNUMBER) DESC");
    result.close();
    // A kind filter from an earlier search would otherwise hide rows of the new result, so
    // filterRecurringKinds has to be called after this function, not before.
    result.clearFilter();
    result.setSql(sql, std::move(params));
    result.open(db);
}

void filterRecurringKinds(Dataset& result, bool parts, bool material, bool fluid) {
    QStringList terms;
    if (!parts)
        terms << QStringLiteral("not PART");
    if (!material)
        terms << QStringLiteral("not MATERIAL");
    if (!fluid)
        terms << QStringLiteral("not FLUID");
    // One set flag of an unticked kind is enough to hide a row: with fluid unticked, a row flagged
    // both PART and FLUID goes even while parts are ticked. The terms put the same rule in words,
    // such as "not PART AND not FLUID", and stay empty when all three are ticked.
    result.setFilter(
        [parts, material, fluid](const Row& row) {
            return (parts || !row.value(u"PART").isTrue()) &&
                   (material || !row.value(u"MATERIAL").isTrue()) &&
                   (fluid || !row.value(u"FLUID").isTrue());
        },
        terms.join(QStringLiteral(" AND ")));
}

void openConsumed(Dataset& list, Connection& db, ItemKind kind, const QString& vehicle) {
    // A column name cannot be bound as a value, so it is put into the text, chosen from these
    // three literals only.
    const QString flag = kind == ItemKind::Part       ? QStringLiteral("PART")
                         : kind == ItemKind::Material ? QStringLiteral("MATERIAL")
                                                      : QStringLiteral("FLUID");
    list.close();
    // The inner join leaves out lines whose part number is not in the catalogue, unlike the outer
    // join of openRecurringParts.
    list.setSql(
        QStringLiteral(
            "SELECT PARTUSED.PARTNUMBER, PARTUSED.SUPPLIERID, PART.MANUFACTURER, PART.DEALER, "
            "PARTUSED.NAME, PARTUSED.QUANTITY, PARTUSED.UNITPRICE, PARTUSED.TOTALPRICE, "
            "PART.USEUP, PARTUSED.SID, PARTUSED.PARTKIT FROM PARTUSED "
            "INNER JOIN PART ON PARTUSED.PARTNUMBER = PART.PARTNUMBER "
            "WHERE PART.ACTIVE = 1 AND PART.%1 = 1 AND PARTUSED.VEHICLEID = :vehicle")
            .arg(flag),
        {{QStringLiteral(":vehicle"), Value(vehicle)}});
    list.open(db);
}

} // namespace serviceparts
