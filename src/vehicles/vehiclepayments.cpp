/*
 * Turns a payment for a vehicle's purchase, leasing or insurance into a row of EXPENSE, and
 * supplies what the payment panel needs before that. pageVehicle and kindDefaults read the current
 * rows of the open datasets, paymentListSql and kindFilter select the payments to show, and
 * recordPayment writes a new one from the columns expenseColumns prepares. MID and SID tie the
 * parts together: they are written with the row and later used to find it.
 */
#include "vehicles/vehiclepayments.h"

#include "core/dateformat.h"
#include "core/numberformat.h"
#include "data/connection.h"
#include "data/dbmodule.h"
#include "data/moduledatasets.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "vehicles/vehiclesdatasets.h"

namespace vehiclepayments {

namespace {

// An open dataset's current row, or none.
bool hasCurrentRow(const Dataset& ds) {
    // A row being edited counts even when the dataset is still empty, as with the first vehicle
    // before it is stored.
    return ds.isOpen() && (ds.isEditing() || !ds.isEmpty());
}

// A stored amount as its edit shows it: empty for NULL.
QString amountText(const Value& v, const FormatSettings& fs) {
    if (v.isNull())
        return {};
    // Numbers are written with the given format settings, the kind expenseColumns reads them back
    // with: with a decimal comma, 1250.5 becomes "1250,5".
    if (v.type() == Value::Type::Integer || v.type() == Value::Type::Real)
        return FloatToStr(v.toDouble(0), fs);
    return v.toString();
}

Value textOrNull(const QString& text) {
    return text.isEmpty() ? Value() : Value(text);
}

} // namespace

PageVehicle pageVehicle(Tdbmodule& db) {
    PageVehicle v;
    const Dataset& vehicles = db.dataset(moduledata::tblVehicle);
    if (!hasCurrentRow(vehicles))
        return v;
    v.idName = vehicles.value(u"IDNAME").toString();
    const Value id = vehicles.value(u"ID");
    v.id = id.isNull() ? 0 : id.toInt64(0);
    return v;
}

KindDefaults kindDefaults(PaymentKind kind, Tdbmodule& db, const FormatSettings& fs) {
    switch (kind) {
    case PaymentKind::Purchase:
    case PaymentKind::Leasing: {
        const Dataset& vehicles = db.dataset(moduledata::tblVehicle);
        const bool purchase = kind == PaymentKind::Purchase;
        KindDefaults d{purchase ? "msg_56" : "msg_57", {}, {}, std::nullopt};
        if (hasCurrentRow(vehicles))
            d.amount = amountText(vehicles.value(purchase ? u"PAYMENTCOST" : u"LEASINGCOST"), fs);
        return d;
    }
    case PaymentKind::Insurance: {
        KindDefaults d{"msg_58", {}, {}, std::nullopt};
        const Dataset& insurances = db.dataset(vehicles::tblInsurance);
        if (!hasCurrentRow(insurances))
            return d;
        d.amount = amountText(insurances.value(u"PAYMENT"), fs);
        d.reference = insurances.value(u"REFERENCE").toString();
        // The pattern yyyy-MM-dd is ten characters long, so a time stored after the date is cut
        // off. NULL or unreadable text gives an invalid date, and the default stays unset.
        const QDate date = QDate::fromString(insurances.value(u"INSDATE").toString().left(10),
                                             QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            d.date = date;
        return d;
    }
    }
    // Reached only by a value outside the three kinds; it falls back to the purchase text with
    // nothing filled in.
    return {"msg_56", {}, {}, std::nullopt};
}

KindFilter kindFilter(PaymentKind kind, std::int64_t vehicleId) {
    const int mid = static_cast<int>(kind);
    KindFilter f;
    // The kind and the ID are captured by value, so the filter stays valid after this call. A row
    // with NULL in MID or SID never passes, not even for the ID 0 of a vehicle not yet stored.
    f.filter = [mid, vehicleId](const Row& row) {
        const Value m = row.value(u"MID");
        const Value s = row.value(u"SID");
        return !m.isNull() && !s.isNull() && m.toInt64(0) == mid && s.toInt64(0) == vehicleId;
    };
    f.description = QStringLiteral("MID=%1 and SID=%2").arg(mid).arg(vehicleId);
    return f;
}

QString paymentListSql() {
    // The numbers 1, 2 and 3 are the PaymentKind values, so a new kind has to be added here as
    // well. An unknown IDNAME makes the subquery NULL, which matches no row.
    return QStringLiteral("SELECT * FROM EXPENSE WHERE MID IN (1, 2, 3) AND "
                          "SID = (SELECT ID FROM VEHICLE WHERE IDNAME = :vehicle)");
}

std::vector<std::pair<const char*, Value>>
expenseColumns(const Payment& payment, const FormatSettings& fs, const Stamp& stamp) {
    const double total = StrToFloat(payment.amount, fs);
    const QString now = storedDateTime(stamp.now);
    const Value date =
        payment.date ? Value(payment.date->toString(QStringLiteral("yyyy-MM-dd"))) : Value();
    // The vehicle is stored twice: VEHICLEID takes its IDNAME, SID its numeric ID. Only PAIDTO and
    // TYPE turn empty text into NULL; REFERENCE and NOTE are passed on as entered.
    return {
        {"DATE", date},
        {"VEHICLEID", Value(payment.vehicleIdName)},
        {"NAME", Value(payment.name)},
        {"TOTAL", Value(total)},
        {"PAIDTO", textOrNull(payment.paidTo)},
        {"TYPE", textOrNull(payment.type)},
        {"REFERENCE", Value(payment.reference)},
        {"NOTE", Value(payment.note)},
        {"MID", Value(static_cast<int>(payment.kind))},
        {"SID", Value(static_cast<long long>(payment.vehicleId))},
        {"CLOSED", Value(true)},
        {"CREATEDBY", Value(stamp.user)},
        {"CREATEDON", Value(now)},
        {"MODIFIEDBY", Value(stamp.user)},
        {"MODIFIEDON", Value(now)},
    };
}

std::int64_t recordPayment(Connection& db, const Payment& payment, const FormatSettings& fs,
                           const Stamp& stamp) {
    // This comes before the transaction because converting the amount can throw.
    const auto columns = expenseColumns(payment, fs, stamp);
    QString names;
    QString marks;
    for (const auto& [name, value] : columns) {
        if (!names.isEmpty()) {
            names += QLatin1String(", ");
            marks += QLatin1String(", ");
        }
        // Names and marks grow in step, giving "DATE", "VEHICLEID" beside ?, ? after two rounds.
        // The names are fixed text from expenseColumns; what the user typed reaches the statement
        // only through the marks.
        names += QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"');
        marks += QLatin1Char('?');
    }
    Transaction transaction(db);
    Statement insert = db.prepare(QStringLiteral("INSERT INTO EXPENSE (") + names +
                                  QStringLiteral(") VALUES (") + marks + QLatin1Char(')'));
    int index = 1;
    for (const auto& column : columns)
        insert.bind(index++, column.second);
    insert.step();
    // The ID is read straight after the insert, before another insert on this connection could
    // replace it.
    const std::int64_t id = db.lastInsertRowId();
    transaction.commit();
    return id;
}

} // namespace vehiclepayments
