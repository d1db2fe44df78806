#pragma once

#include "core/formatsettings.h"
#include "data/dataset.h"
#include "data/value.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class Connection;
class Tdbmodule;

// Payments of a vehicle's purchase price, leasing or insurance. Each payment
// becomes one closed cost row of EXPENSE; MID (the kind's module number) and
// SID (the vehicle's ID) lead from the cost row back to the vehicle.
namespace vehiclepayments {

enum class PaymentKind : int { Purchase = 1, Leasing = 2, Insurance = 3 };

// The vehicle the Vehicle page shows: the current row of tblVehicle. `id` is
// 0 when there is no such row or it is not yet stored.
struct PageVehicle {
    std::int64_t id = 0;
    QString idName;
};
PageVehicle pageVehicle(Tdbmodule& db);

// What choosing a kind puts into the payment panel. The date is set only when
// the kind brings one (an insurance with its date); the reference always.
struct KindDefaults {
    const char* nameTextId; // msg_56, msg_57, msg_58
    QString amount;         // the amount as the user sees it; empty when unknown
    QString reference;
    std::optional<QDate> date;
};
// Purchase and leasing take the vehicle's PAYMENTCOST or LEASINGCOST; the
// insurance kind takes PAYMENT, REFERENCE and INSDATE of the current row of
// tblInsurance (empty when no insurance row is there).
KindDefaults kindDefaults(PaymentKind kind, Tdbmodule& db, const FormatSettings& fs);

// The in-memory narrowing of the payment list to one kind of one vehicle.
struct KindFilter {
    Dataset::Filter filter;
    QString description; // "MID=1 and SID=7"
};
KindFilter kindFilter(PaymentKind kind, std::int64_t vehicleId);

// The payment list's statement: the payment rows of the vehicle with the
// given IDNAME, all three kinds, bound as :vehicle.
QString paymentListSql();

// One payment as the user entered it.
struct Payment {
    PaymentKind kind = PaymentKind::Purchase;
    std::optional<QDate> date;
    QString vehicleIdName;
    std::int64_t vehicleId = 0;
    QString name;
    QString amount; // converted with the decimal separator in force
    QString paidTo; // empty: NULL
    QString type;   // empty: NULL
    QString reference;
    QString note;
};

// Who wrote the row, and when.
struct Stamp {
    QString user;
    QDateTime now;
};

// The EXPENSE columns one payment writes, in a fixed order. Throws
// EConvertError when the amount is not a number.
std::vector<std::pair<const char*, Value>>
expenseColumns(const Payment& payment, const FormatSettings& fs, const Stamp& stamp);

// Writes the payment as one closed EXPENSE row in one transaction and returns
// its ID. Every value is converted before the database is touched, so an
// amount that is not a number (EConvertError) or a refused row (the engine's
// error) leaves nothing written and nothing pending.
std::int64_t recordPayment(Connection& db, const Payment& payment, const FormatSettings& fs,
                           const Stamp& stamp);

} // namespace vehiclepayments
