/*
 * Works out the cost statistics of one vehicle and describes the switches and figures that belong
 * to them. The tables at the top tie each switch and each figure to a struct member, so the page
 * and the calculation use the same definitions. costSwitches reads the check boxes into a
 * CostSwitches, which reaches MakeFullStat as part of its input. MakeFullStat then reads the sums
 * from the database, writes each figure as text and adds the ticked ones into the total and the
 * averages. Single figures appear whether ticked or not, but the service type switches filter the
 * service sums themselves.
 */
#include "base/fullstat.h"

#include "base/settingscontrols.h"
#include "core/numberformat.h"
#include "data/connection.h"
#include "data/statement.h"

#include <QStringList>

#include <optional>

namespace {

using S = CostSwitches;

// In the order the settings are loaded; the check boxes stand in their
// groups in this order. The Fuel #1 and the tire switches are ticked in the
// design, before the stored values are loaded.
constexpr CostSwitchDef kSwitches[] = {
    {&keys::Vf1, "Fuel", "Fuel cost #1", &S::Vf1, true},
    {&keys::Vf2, "Fuel", "Fuel cost #2", &S::Vf2},
    {&keys::Vo1, "Other", "Expense cost (expense module)", &S::Vo1},
    {&keys::Vo2, "Other", "Income (+ value)", &S::Vo2},
    {&keys::Vv1, "Vehicle", "Purchase price", &S::Vv1},
    {&keys::Vv2, "Vehicle", "Purchase price - residual value", &S::Vv2},
    {&keys::Vv3, "Vehicle", "Leasing", &S::Vv3},
    {&keys::Vv4, "Vehicle", "Insurance", &S::Vv4},
    {&keys::Vv5, "Vehicle", "Licence", &S::Vv5},
    {&keys::Vs1, "Service", "Part cost", &S::Vs1},
    {&keys::Vs2, "Service", "Material cost", &S::Vs2},
    {&keys::Vs3, "Service", "Labor cost", &S::Vs3},
    {&keys::Vs4, "Service", "Other cost", &S::Vs4},
    {&keys::Vs5, "Service", "Total cost", &S::Vs5},
    {&keys::Vs6, "Service", "Maintenance", &S::Vs6},
    {&keys::Vs7, "Service", "Repair", &S::Vs7},
    {&keys::Vs8, "Service", "Recall", &S::Vs8},
    {&keys::Vs9, "Service", "Other", &S::Vs9},
    {&keys::Vs10, "Service", "All", &S::Vs10},
    {&keys::Vt1, "Tire", "Tire cost (from tire)", &S::Vt1, true},
    {&keys::Vt2, "Tire", "Tire cost (from expense)", &S::Vt2},
    {&keys::Vt3, "Trip", "Trip cost (from trip)", &S::Vt3},
    {&keys::Vt4, "Trip", "Trip cost (from expense)", &S::Vt4},
    {&keys::Va1, "Accident", "Accident cost (from accident)", &S::Va1},
    {&keys::Va2, "Accident", "Accident cost (from expense)", &S::Va2},
    {&keys::Vb1, "Breakdown", "Breakdown cost (from breakdown)", &S::Vb1},
    {&keys::Vb2, "Breakdown", "Breakdown cost (from expense)", &S::Vb2},
};

// MakeFullStat adds every ticked one of Vs1 to Vs5, so a ticked Vs5 beside these would add the
// total cost on top of its parts.
constexpr const char* kServiceParts[] = {"Vs1", "Vs2", "Vs3", "Vs4"};
// With Vs10 ticked these four are ignored by MakeFullStat, as no type filter is built.
constexpr const char* kServiceTypes[] = {"Vs6", "Vs7", "Vs8", "Vs9"};
// Vv1 and Vv2 clear each other because both start from the purchase price. With a price of 20000
// and a value of 12000, both together would add 20000 + 8000 = 28000.
constexpr const char* kResidual[] = {"Vv2"};
constexpr const char* kPurchase[] = {"Vv1"};

// The last entry tells whether the excluded boxes are also disabled while the first is ticked. The
// two price switches leave each other enabled, so the user can change directly from one to the
// other.
constexpr CostSwitchRule kRules[] = {
    {"Vs5", kServiceParts, true},
    {"Vs10", kServiceTypes, true},
    {"Vv1", kResidual, false},
    {"Vv2", kPurchase, false},
};

constexpr CostFigureBox kBoxes[] = {
    {"DATA", 1, 0, 0},     {"FUEL", 1, 1, 0},      {"VEHICLE", 1, 0, 1}, {"EXPENSE", 2, 0, 0},
    {"INCOME", 2, 1, 0},   {"SERVICE", 2, 2, 0},   {"TIRE", 2, 0, 1},    {"TRIP", 2, 1, 1},
    {"ACCIDENT", 2, 0, 2}, {"BREAKDOWN", 2, 1, 2},
};

using F = FullStat;
// The third entry names a box from kBoxes; the vp figures carry nullptr there and belong to none.
constexpr CostFigure kFigures[] = {
    {"d1", &F::d1, "DATA", "Distance", 30},
    {"d2", &F::d2, "DATA", "Fuel quantity #1", 28},
    {"d3", &F::d3, "DATA", "Fuel quantity #2", 29},
    {"f1", &F::f1, "FUEL", "fuel (#1)", 25},
    {"f2", &F::f2, "FUEL", "fuel (#2)", 26},
    {"f3", &F::f3, "FUEL", "TOTAL", 27},
    {"v1", &F::v1, "VEHICLE", "Purchase price", 1},
    {"v6", &F::v6, "VEHICLE", "Actual value", 2},
    {"v2", &F::v2, "VEHICLE", "Leasing", 3},
    {"v3", &F::v3, "VEHICLE", "Insurance", 4},
    {"v4", &F::v4, "VEHICLE", "License", 5},
    {"v5", &F::v5, "VEHICLE", "TOTAL", 0},
    {"e1", &F::e1, "EXPENSE", "TOTAL", 24},
    {"e2", &F::e2, "INCOME", "TOTAL", 6},
    {"s1", &F::s1, "SERVICE", "part", 19},
    {"s2", &F::s2, "SERVICE", "material", 20},
    {"s3", &F::s3, "SERVICE", "labor", 21},
    {"s4", &F::s4, "SERVICE", "other", 22},
    {"s5", &F::s5, "SERVICE", "TOTAL", 23},
    {"t2", &F::t2, "TIRE", "Tire", 7},
    {"t3", &F::t3, "TIRE", "Expense", 8},
    {"t1", &F::t1, "TIRE", "TOTAL", 9},
    {"t5", &F::t5, "TRIP", "Trip", 10},
    {"t6", &F::t6, "TRIP", "Expense", 11},
    {"t4", &F::t4, "TRIP", "TOTAL", 12},
    {"t8", &F::t8, "ACCIDENT", "Accident", 13},
    {"t9", &F::t9, "ACCIDENT", "Expense", 14},
    {"t7", &F::t7, "ACCIDENT", "TOTAL", 15},
    {"t11", &F::t11, "BREAKDOWN", "Breakdown", 16},
    {"t12", &F::t12, "BREAKDOWN", "Expense", 17},
    {"t10", &F::t10, "BREAKDOWN", "TOTAL", 18},
    {"vp1", &F::vp1, nullptr, "Total cost", 31},
    {"vp2", &F::vp2, nullptr, "Average total cost", 32},
    {"vp12", &F::vp12, nullptr, "Average fuel cost", 33},
    {"vp3", &F::vp3, nullptr, "Average fuel cost #1", 34},
    {"vp4", &F::vp4, nullptr, "Average fuel cost #2", 35},
    {"vp5", &F::vp5, nullptr, "Average service cost", 36},
    {"vp6", &F::vp6, nullptr, "Average expense cost", 37},
    {"vp7", &F::vp7, nullptr, "Average tire cost", 38},
    {"vp8", &F::vp8, nullptr, "Average trip cost", 39},
    {"vp9", &F::vp9, nullptr, "Average accident cost", 40},
    {"vp10", &F::vp10, nullptr, "Average breakdown cost", 41},
    {"vp11", &F::vp11, nullptr, "Average income", 42},
};

// A summed or stored amount: nothing for no row, NULL or the empty text;
// a text that is no number throws.
std::optional<double> amount(const Value& v) {
    // No value is kept apart from zero, because the fuel quantities are shown differently in the
    // two cases.
    if (v.isNull() || (v.type() == Value::Type::Text && v.toString().trimmed().isEmpty()))
        return std::nullopt;
    return v.toDouble(0);
}

// The vehicle's figures, read with bound values on the caller's connection.
class Reader {
public:
    // Only a reference to the vehicle name is stored, so the string must outlive the reader.
    Reader(Connection& db, const QString& vehicle) : db_(db), vehicle_(vehicle) {}

    // The first row of a statement whose one parameter :v is the vehicle.
    Statement row(const QString& sql, const std::vector<std::pair<QString, Value>>& more = {}) {
        Statement st = db_.prepare(sql);
        st.bind(u":v", Value(vehicle_));
        for (const auto& [name, value] : more)
            st.bind(name, value);
        // The first step is taken here, so callers read the first row at once and step only for
        // further ones. hasRow_ speaks of the latest call alone and must be checked before the
        // next row().
        hasRow_ = st.step();
        return st;
    }
    bool hasRow() const { return hasRow_; }

    std::optional<double> sum(const QString& sql) {
        Statement st = row(sql);
        // SUM over no rows still returns one row, holding NULL, so an empty table ends in nullopt
        // through amount() and not through hasRow_.
        return hasRow_ ? amount(st.value(0)) : std::nullopt;
    }

private:
    Connection& db_;
    const QString& vehicle_;
    bool hasRow_ = false;
};

} // namespace

std::span<const CostSwitchDef> costSwitchTable() {
    return kSwitches;
}

const CostSwitchDef* findCostSwitch(QAnyStringView name) {
    // The comparison is case-sensitive, and an unknown name gives nullptr, which callers have to
    // check.
    for (const CostSwitchDef& d : kSwitches)
        if (QAnyStringView::compare(name, d.name()) == 0)
            return &d;
    return nullptr;
}

std::span<const CostFigureBox> costFigureBoxes() {
    return kBoxes;
}

std::span<const CostFigure> costFigures() {
    return kFigures;
}

std::span<const CostSwitchRule> costSwitchRules() {
    return kRules;
}

CostSwitches costSwitches(const SettingsControls& controls) {
    CostSwitches on;
    // Each table row fills its own member, so a switch without a row here would keep its default
    // value.
    for (const CostSwitchDef& d : kSwitches)
        on.*d.member = controls.checked(d.name());
    return on;
}

void attachCostSwitchRules(SettingsControls& controls) {
    for (const CostSwitchRule& rule : kRules) {
        // The handler keeps a reference to the rule after this function returns. That works
        // because kRules has static storage; a rule copied into a local variable would dangle.
        controls.attachHandler(QLatin1String(rule.ticked),
                               [&rule](SettingsControls& c, const ControlDef& control) {
                                   const bool ticked = c.checked(control.name);
                                   for (const char* other : rule.excluded) {
                                       // Unticking enables the other boxes again but does not
                                       // bring back their ticks. Should clearing Vv2 run its own
                                       // handler, that one finds its box unticked and changes
                                       // nothing, so the pair cannot clear each other in turns.
                                       if (ticked)
                                           c.setChecked(QLatin1String(other), false);
                                       if (rule.disables)
                                           c.setEnabled(QLatin1String(other), !ticked);
                                   }
                               });
    }
}

FullStat MakeFullStat(Connection& db, const FullStatInput& in, const FormatSettings& fs) {
    const CostSwitches& on = in.switches;
    Reader r(db, in.vehicle);
    FullStat out;
    const auto text = [&fs](double v) { return FloatToStr(v, fs); };
    const auto orZero = [](std::optional<double> v) { return v.value_or(0); };

    // The vehicle row: price, value, fuel types and distance unit.
    double purchase = 0;
    // When the vehicle has no row, these stay zero and the fuel types stay null. The statistics
    // are still built, without fuel and without a purchase price.
    double actual = 0;
    Value fuelType1;
    Value fuelType2;
    QString distanceUnit;
    {
        Statement st =
            r.row(QStringLiteral("SELECT PURCHASEPRICE, ACTUALVALUE, FUELTYPE1, "
                                 "FUELTYPE2, DISTANCEUNIT FROM VEHICLE WHERE IDNAME=:v"));
        if (r.hasRow()) {
            purchase = orZero(amount(st.value(0)));
            actual = orZero(amount(st.value(1)));
            fuelType1 = st.value(2);
            fuelType2 = st.value(3);
            distanceUnit = st.value(4).toString();
        }
    }

    // The cost rows of the other records, by the module that wrote them.
    double byModule[10] = {};
    {
        Statement st =
            r.row(QStringLiteral("SELECT MID, SUM(TOTAL) FROM EXPENSE WHERE VEHICLEID=:v "
                                 "AND MID IN (1,2,3,4,5,6,7,9) GROUP BY MID"));
        // Starts on the row that r.row() has already fetched; calling step() first would lose one
        // module.
        for (bool more = r.hasRow(); more; more = st.step()) {
            const std::int64_t mid = st.value(0).toInt64(0);
            // Keeps the index inside the ten elements of byModule. Modules without a row stay at
            // zero.
            if (mid >= 1 && mid <= 9)
                byModule[mid] = orZero(amount(st.value(1)));
        }
    }

    // Expenses of module 1 count as part of the purchase price, and so they also enter the price
    // less the actual value further down.
    const double v1 = purchase + byModule[1];
    const double v2 = byModule[2];
    const double v3 = byModule[3];
    const double v4 =
        orZero(r.sum(QStringLiteral("SELECT SUM(PRICE) FROM LICENCE WHERE VEHICLEID=:v")));
    const double e1 = byModule[5];
    const double e2 =
        orZero(r.sum(QStringLiteral("SELECT SUM(COST) FROM INCOME WHERE VEHICLEID=:v")));
    // Each table is summed by a statement of its own; joining them would repeat rows and inflate
    // the sums.
    const double t2 =
        orZero(r.sum(QStringLiteral("SELECT SUM(COST) FROM TIRE WHERE VEHICLEID=:v"))) +
        orZero(r.sum(QStringLiteral("SELECT SUM(PURPRICE) FROM TIRES WHERE VEHICLE=:v"))) +
        orZero(r.sum(QStringLiteral("SELECT SUM(COST) FROM TIRETRACK WHERE VEHICLE=:v")));
    const double t3 = byModule[4];
    const double t5 =
        orZero(r.sum(QStringLiteral("SELECT SUM(COST) FROM TRIP WHERE VEHICLEID=:v")));
    const double t6 = byModule[9];
    const double t8 =
        orZero(r.sum(QStringLiteral("SELECT SUM(COST) FROM ACCIDENT WHERE VEHICLEID=:v")));
    const double t9 = byModule[7];
    const double t11 =
        orZero(r.sum(QStringLiteral("SELECT SUM(COST) FROM BREAKDOWN WHERE VEHICLEID=:v")));
    const double t12 = byModule[6];

    // Services, of the ticked types unless "All" or none is ticked.
    QStringList types;
    // An empty list means no filter, so ticking none of the types gives the same sums as "All".
    // The codes do not follow the order of the switches: Vs9 stands for "3" and Vs8 for "4".
    if (!on.Vs10) {
        if (on.Vs6)
            types << QStringLiteral("1");
        if (on.Vs7)
            types << QStringLiteral("2");
        if (on.Vs9)
            types << QStringLiteral("3");
        if (on.Vs8)
            types << QStringLiteral("4");
    }
    double s[5] = {};
    {
        QString sql =
            QStringLiteral("SELECT SUM(PARTCOST), SUM(MATERIALCOST), SUM(LABORCOST), "
                           "SUM(OTHERCOST), SUM(TOTALCOST) FROM SERVICE WHERE VEHICLEID=:v");
        std::vector<std::pair<QString, Value>> params;
        if (!types.isEmpty()) {
            QStringList marks;
            // Builds one bound parameter for each type. Vs6 and Vs8 ticked give "1" and "4", and
            // the statement ends in "AND TYPE IN (:t0,:t1)".
            for (int i = 0; i < types.size(); ++i) {
                marks << QStringLiteral(":t%1").arg(i);
                params.emplace_back(marks.back(), Value(types[i]));
            }
            sql +=
                QStringLiteral(" AND TYPE IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        Statement st = r.row(sql, params);
        // A sum is NULL when no service matches and then counts as zero.
        for (int i = 0; i < 5 && r.hasRow(); ++i)
            s[i] = orZero(amount(st.value(i)));
    }

    // Fuel of the vehicle's two types; other types count nowhere. A
    // quantity without fill-ups is "0", not a formatted zero.
    const auto fuel = [&r](const Value& type, double& cost, std::optional<double>& quantity) {
        // Both results are reset first, so a vehicle without this fuel type leaves with cost 0 and
        // no quantity.
        cost = 0;
        quantity.reset();
        if (type.isNull())
            return;
        Statement st = r.row(QStringLiteral("SELECT SUM(COST), SUM(QUANTITY) FROM FUEL "
                                            "WHERE FUELTYPE=:type AND VEHICLEID=:v"),
                             {{QStringLiteral(":type"), type}});
        if (r.hasRow()) {
            cost = amount(st.value(0)).value_or(0);
            // Stays empty when the sum is NULL, which quantityText tells apart from a real sum of
            // zero.
            quantity = amount(st.value(1));
        }
    };
    double f1 = 0, f2 = 0;
    std::optional<double> q1, q2;
    fuel(fuelType1, f1, q1);
    fuel(fuelType2, f2, q2);
    const auto quantityText = [&](const std::optional<double>& q) {
        return q ? FormatFloat(in.pattern, *q, fs) : QStringLiteral("0");
    };

    out.v1 = text(v1);
    out.v6 = text(actual);
    out.v2 = text(v2);
    out.v3 = text(v3);
    out.v4 = text(v4);
    // The actual value v6 stands beside these four and is not part of their total.
    out.v5 = text(v1 + v2 + v3 + v4);
    out.e1 = text(e1);
    out.e2 = text(e2);
    out.t2 = text(t2);
    out.t3 = text(t3);
    out.t1 = text(t2 + t3);
    out.t5 = text(t5);
    out.t6 = text(t6);
    out.t4 = text(t5 + t6);
    out.t8 = text(t8);
    out.t9 = text(t9);
    out.t7 = text(t8 + t9);
    out.t11 = text(t11);
    out.t12 = text(t12);
    out.t10 = text(t11 + t12);
    out.s1 = text(s[0]);
    out.s2 = text(s[1]);
    out.s3 = text(s[2]);
    out.s4 = text(s[3]);
    // This is the sum of the TOTALCOST column and not the four parts added up here, so it can
    // differ from them when the records do.
    out.s5 = text(s[4]);
    out.f1 = text(f1);
    out.f2 = text(f2);
    out.f3 = text(f1 + f2);
    out.d1 = in.coveredDistance;
    out.d2 = quantityText(q1);
    out.d3 = quantityText(q2);

    const auto when = [](bool ticked, double v) { return ticked ? v : 0.0; };
    // The parts hold only what is ticked and serve both the total and the averages, so the two
    // cannot disagree about what is counted.
    const double fuelPart = when(on.Vf1, f1) + when(on.Vf2, f2);
    const double servicePart = when(on.Vs1, s[0]) + when(on.Vs2, s[1]) + when(on.Vs3, s[2]) +
                               when(on.Vs4, s[3]) + when(on.Vs5, s[4]);
    const double tirePart = when(on.Vt1, t2) + when(on.Vt2, t3);
    const double tripPart = when(on.Vt3, t5) + when(on.Vt4, t6);
    const double accidentPart = when(on.Va1, t8) + when(on.Va2, t9);
    const double breakdownPart = when(on.Vb1, t11) + when(on.Vb2, t12);
    // Income is subtracted. With v1 20000, actual value 12000, f1 1500 and e2 300, and only Vv2,
    // Vf1 and Vo2 ticked, the total is 8000 - 300 + 1500 = 9200.
    out.total = when(on.Vv1, v1) + when(on.Vv2, v1 - actual) + when(on.Vv3, v2) + when(on.Vv4, v3) +
                when(on.Vv5, v4) + when(on.Vo1, e1) - when(on.Vo2, e2) + fuelPart + tirePart +
                tripPart + accidentPart + breakdownPart + servicePart;
    const QString shownTotal = FormatFloat(in.pattern, out.total, fs);

    // Per distance, of the total as shown.
    double distance = 0;
    // The distance arrives as text and must parse under fs. Text that does not, zero and negative
    // values lead to the other branch, which also keeps per() from dividing by zero.
    if (TryStrToFloat(in.coveredDistance, distance, fs) && distance > 0) {
        // Currency "EUR" and distance unit "km" give " EUR/1km".
        const QString unit = QLatin1Char(' ') + in.currency + QStringLiteral("/1") + distanceUnit;
        const auto per = [&](double v) { return FormatFloat(in.pattern, v / distance, fs) + unit; };
        // The total is read back from its formatted text, so the average matches the rounded
        // figure the user sees. The thousand separator goes first: "1,234.57" with a comma as
        // separator is parsed as "1234.57". The other averages use unrounded parts and need not
        // add up to this one exactly.
        QString grouped = shownTotal;
        if (!fs.ThousandSeparator.isNull())
            grouped.remove(fs.ThousandSeparator);
        out.vp2 = per(StrToFloat(grouped, fs));
        // Covers both fuels and so equals the sum behind the two averages that follow.
        out.vp12 = per(fuelPart);
        out.vp3 = per(when(on.Vf1, f1));
        out.vp4 = per(when(on.Vf2, f2));
        out.vp5 = per(servicePart);
        out.vp6 = per(when(on.Vo1, e1));
        out.vp7 = per(tirePart);
        out.vp8 = per(tripPart);
        out.vp9 = per(accidentPart);
        out.vp10 = per(breakdownPart);
        // Negative, since income lowers the total: 300 over a distance of 1000 counts as -0.3.
        out.vp11 = per(-when(on.Vo2, e2));
    } else {
        // Without a usable distance the averages are a bare "0", with no currency or unit.
        for (QString* t : {&out.vp2, &out.vp3, &out.vp4, &out.vp5, &out.vp6, &out.vp7, &out.vp8,
                           &out.vp9, &out.vp10, &out.vp11, &out.vp12})
            *t = QStringLiteral("0");
    }
    // Set outside the branches because the total does not depend on the distance.
    out.vp1 = shownTotal + QLatin1Char(' ') + in.currency;
    return out;
}
