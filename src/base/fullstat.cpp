#include "base/fullstat.h"

#include "base/settingscontrols.h"
#include "core/numberformat.h"
#include "data/connection.h"
#include "data/statement.h"

#include <QStringList>

#include <optional>

namespace {

using S = CostSwitches;

constexpr CostSwitchDef kSwitches[] = {
    {"Vf1", "Fuel", "Fuel cost #1", &S::Vf1},
    {"Vf2", "Fuel", "Fuel cost #2", &S::Vf2},
    {"Vv1", "Vehicle", "Purchase price", &S::Vv1},
    {"Vv2", "Vehicle", "Purchase price - residual value", &S::Vv2},
    {"Vv3", "Vehicle", "Leasing", &S::Vv3},
    {"Vv4", "Vehicle", "Insurance", &S::Vv4},
    {"Vv5", "Vehicle", "Licence", &S::Vv5},
    {"Vs1", "Service", "Part cost", &S::Vs1},
    {"Vs2", "Service", "Material cost", &S::Vs2},
    {"Vs3", "Service", "Labor cost", &S::Vs3},
    {"Vs4", "Service", "Other cost", &S::Vs4},
    {"Vs5", "Service", "Total cost", &S::Vs5},
    {"Vs6", "Service", "Maintenance", &S::Vs6},
    {"Vs7", "Service", "Repair", &S::Vs7},
    {"Vs8", "Service", "Recall", &S::Vs8},
    {"Vs9", "Service", "Other", &S::Vs9},
    {"Vs10", "Service", "All", &S::Vs10},
    {"Vt1", "Tire", "Tire cost (from tire)", &S::Vt1},
    {"Vt2", "Tire", "Tire cost (from expense)", &S::Vt2},
    {"Vo1", "Other", "Expense cost (expense module)", &S::Vo1},
    {"Vo2", "Other", "Income (+ value)", &S::Vo2},
    {"Vt3", "Trip", "Trip cost (from trip)", &S::Vt3},
    {"Vt4", "Trip", "Trip cost (from expense)", &S::Vt4},
    {"Va1", "Accident", "Accident cost (from accident)", &S::Va1},
    {"Va2", "Accident", "Accident cost (from expense)", &S::Va2},
    {"Vb1", "Breakdown", "Breakdown cost (from breakdown)", &S::Vb1},
    {"Vb2", "Breakdown", "Breakdown cost (from expense)", &S::Vb2},
};

constexpr const char* kServiceParts[] = {"Vs1", "Vs2", "Vs3", "Vs4"};
constexpr const char* kServiceTypes[] = {"Vs6", "Vs7", "Vs8", "Vs9"};
constexpr const char* kResidual[] = {"Vv2"};
constexpr const char* kPurchase[] = {"Vv1"};

constexpr CostSwitchRule kRules[] = {
    {"Vs5", kServiceParts, true},
    {"Vs10", kServiceTypes, true},
    {"Vv1", kResidual, false},
    {"Vv2", kPurchase, false},
};

constexpr FullStatField kFields[] = {
    {"d1", &FullStat::d1},     {"d2", &FullStat::d2},     {"d3", &FullStat::d3},
    {"v1", &FullStat::v1},     {"v2", &FullStat::v2},     {"v3", &FullStat::v3},
    {"v4", &FullStat::v4},     {"v5", &FullStat::v5},     {"v6", &FullStat::v6},
    {"f1", &FullStat::f1},     {"f2", &FullStat::f2},     {"f3", &FullStat::f3},
    {"e1", &FullStat::e1},     {"e2", &FullStat::e2},     {"s1", &FullStat::s1},
    {"s2", &FullStat::s2},     {"s3", &FullStat::s3},     {"s4", &FullStat::s4},
    {"s5", &FullStat::s5},     {"t1", &FullStat::t1},     {"t2", &FullStat::t2},
    {"t3", &FullStat::t3},     {"t4", &FullStat::t4},     {"t5", &FullStat::t5},
    {"t6", &FullStat::t6},     {"t7", &FullStat::t7},     {"t8", &FullStat::t8},
    {"t9", &FullStat::t9},     {"t10", &FullStat::t10},   {"t11", &FullStat::t11},
    {"t12", &FullStat::t12},   {"vp1", &FullStat::vp1},   {"vp2", &FullStat::vp2},
    {"vp3", &FullStat::vp3},   {"vp4", &FullStat::vp4},   {"vp5", &FullStat::vp5},
    {"vp6", &FullStat::vp6},   {"vp7", &FullStat::vp7},   {"vp8", &FullStat::vp8},
    {"vp9", &FullStat::vp9},   {"vp10", &FullStat::vp10}, {"vp11", &FullStat::vp11},
    {"vp12", &FullStat::vp12},
};

// A summed or stored amount: nothing for no row, NULL or the empty text;
// a text that is no number throws.
std::optional<double> amount(const Value& v) {
    if (v.isNull() || (v.type() == Value::Type::Text && v.toString().trimmed().isEmpty()))
        return std::nullopt;
    return v.toDouble(0);
}

// The vehicle's figures, read with bound values on the caller's connection.
class Reader {
public:
    Reader(Connection& db, const QString& vehicle) : db_(db), vehicle_(vehicle) {}

    // The first row of a statement whose one parameter :v is the vehicle.
    Statement row(const QString& sql, const std::vector<std::pair<QString, Value>>& more = {}) {
        Statement st = db_.prepare(sql);
        st.bind(u":v", Value(vehicle_));
        for (const auto& [name, value] : more)
            st.bind(name, value);
        hasRow_ = st.step();
        return st;
    }
    bool hasRow() const { return hasRow_; }

    std::optional<double> sum(const QString& sql) {
        Statement st = row(sql);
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
    for (const CostSwitchDef& d : kSwitches)
        if (QAnyStringView::compare(name, QLatin1String(d.name)) == 0)
            return &d;
    return nullptr;
}

std::span<const CostSwitchRule> costSwitchRules() {
    return kRules;
}

CostSwitches costSwitches(const SettingsControls& controls) {
    CostSwitches on;
    for (const CostSwitchDef& d : kSwitches)
        on.*d.member = controls.checked(QLatin1String(d.name));
    return on;
}

void attachCostSwitchRules(SettingsControls& controls) {
    for (const CostSwitchRule& rule : kRules) {
        controls.attachHandler(QLatin1String(rule.ticked),
                               [&rule](SettingsControls& c, const ControlDef& control) {
                                   const bool ticked = c.checked(control.name);
                                   for (const char* other : rule.excluded) {
                                       if (ticked)
                                           c.setChecked(QLatin1String(other), false);
                                       if (rule.disables)
                                           c.setEnabled(QLatin1String(other), !ticked);
                                   }
                               });
    }
}

std::span<const FullStatField> fullStatFields() {
    return kFields;
}

FullStat MakeFullStat(Connection& db, const FullStatInput& in, const FormatSettings& fs) {
    const CostSwitches& on = in.switches;
    Reader r(db, in.vehicle);
    FullStat out;
    const auto text = [&fs](double v) { return FloatToStr(v, fs); };
    const auto orZero = [](std::optional<double> v) { return v.value_or(0); };

    // The vehicle row: price, value, fuel types and distance unit.
    double purchase = 0;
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
        for (bool more = r.hasRow(); more; more = st.step()) {
            const std::int64_t mid = st.value(0).toInt64(0);
            if (mid >= 1 && mid <= 9)
                byModule[mid] = orZero(amount(st.value(1)));
        }
    }

    const double v1 = purchase + byModule[1];
    const double v2 = byModule[2];
    const double v3 = byModule[3];
    const double v4 =
        orZero(r.sum(QStringLiteral("SELECT SUM(PRICE) FROM LICENCE WHERE VEHICLEID=:v")));
    const double e1 = byModule[5];
    const double e2 =
        orZero(r.sum(QStringLiteral("SELECT SUM(COST) FROM INCOME WHERE VEHICLEID=:v")));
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
            for (int i = 0; i < types.size(); ++i) {
                marks << QStringLiteral(":t%1").arg(i);
                params.emplace_back(marks.back(), Value(types[i]));
            }
            sql +=
                QStringLiteral(" AND TYPE IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        Statement st = r.row(sql, params);
        for (int i = 0; i < 5 && r.hasRow(); ++i)
            s[i] = orZero(amount(st.value(i)));
    }

    // Fuel of the vehicle's two types; other types count nowhere. A
    // quantity without fill-ups is "0", not a formatted zero.
    const auto fuel = [&r](const Value& type, double& cost, std::optional<double>& quantity) {
        cost = 0;
        quantity.reset();
        if (type.isNull())
            return;
        Statement st = r.row(QStringLiteral("SELECT SUM(COST), SUM(QUANTITY) FROM FUEL "
                                            "WHERE FUELTYPE=:type AND VEHICLEID=:v"),
                             {{QStringLiteral(":type"), type}});
        if (r.hasRow()) {
            cost = amount(st.value(0)).value_or(0);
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
    out.s5 = text(s[4]);
    out.f1 = text(f1);
    out.f2 = text(f2);
    out.f3 = text(f1 + f2);
    out.d1 = in.coveredDistance;
    out.d2 = quantityText(q1);
    out.d3 = quantityText(q2);

    const auto when = [](bool ticked, double v) { return ticked ? v : 0.0; };
    const double fuelPart = when(on.Vf1, f1) + when(on.Vf2, f2);
    const double servicePart = when(on.Vs1, s[0]) + when(on.Vs2, s[1]) + when(on.Vs3, s[2]) +
                               when(on.Vs4, s[3]) + when(on.Vs5, s[4]);
    const double tirePart = when(on.Vt1, t2) + when(on.Vt2, t3);
    const double tripPart = when(on.Vt3, t5) + when(on.Vt4, t6);
    const double accidentPart = when(on.Va1, t8) + when(on.Va2, t9);
    const double breakdownPart = when(on.Vb1, t11) + when(on.Vb2, t12);
    out.total = when(on.Vv1, v1) + when(on.Vv2, v1 - actual) + when(on.Vv3, v2) + when(on.Vv4, v3) +
                when(on.Vv5, v4) + when(on.Vo1, e1) - when(on.Vo2, e2) + fuelPart + tirePart +
                tripPart + accidentPart + breakdownPart + servicePart;
    const QString shownTotal = FormatFloat(in.pattern, out.total, fs);

    // Per distance, of the total as shown.
    double distance = 0;
    if (TryStrToFloat(in.coveredDistance, distance, fs) && distance > 0) {
        const QString unit = QLatin1Char(' ') + in.currency + QStringLiteral("/1") + distanceUnit;
        const auto per = [&](double v) { return FormatFloat(in.pattern, v / distance, fs) + unit; };
        QString grouped = shownTotal;
        if (!fs.ThousandSeparator.isNull())
            grouped.remove(fs.ThousandSeparator);
        out.vp2 = per(StrToFloat(grouped, fs));
        out.vp12 = per(fuelPart);
        out.vp3 = per(when(on.Vf1, f1));
        out.vp4 = per(when(on.Vf2, f2));
        out.vp5 = per(servicePart);
        out.vp6 = per(when(on.Vo1, e1));
        out.vp7 = per(tirePart);
        out.vp8 = per(tripPart);
        out.vp9 = per(accidentPart);
        out.vp10 = per(breakdownPart);
        out.vp11 = per(-when(on.Vo2, e2));
    } else {
        for (QString* t : {&out.vp2, &out.vp3, &out.vp4, &out.vp5, &out.vp6, &out.vp7, &out.vp8,
                           &out.vp9, &out.vp10, &out.vp11, &out.vp12})
            *t = QStringLiteral("0");
    }
    out.vp1 = shownTotal + QLatin1Char(' ') + in.currency;
    return out;
}
