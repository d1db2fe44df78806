#include "reminders/reminderscan.h"

#include "base/texttable.h"
#include "core/numberformat.h"
#include "core/reminderstatus.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/value.h"
#include "reminders/reminders.h"

#include <QSet>

#include <algorithm>
#include <cstring>

namespace reminderscan {

namespace {

// One due field of a source: a date or an odometer; its Name cell is the
// source's name column, or a text of the text table.
struct Item {
    const char* field;
    bool odometer;
    const char* nameText = nullptr;
};

// A table the scan walks. The row condition is part of the statement; the
// vehicle test and the due tests are the scan's.
struct Source {
    const char* table;
    const char* module;  // text id of the Module cell
    const char* vehicle; // column of the Vehicle cell; nullptr: empty
    const char* person;  // column of the Person cell; nullptr: empty
    const char* name;    // column of the Name cell; nullptr: the item's text
    const char* where;   // the row condition; nullptr: every row
    bool vehicleTest;    // only rows of active vehicles
    std::vector<Item> items;
};

// Flags are stored as 0 or 1; a flag never set counts as false.
const std::vector<Source>& sources() {
    static const std::vector<Source> list = {
        {"VEHICLE",
         "msg_59",
         "IDNAME",
         nullptr,
         nullptr,
         "ACTIVE",
         true,
         {{"RENEWAL", false, "msg_104"},
          {"NEXTINSPECTION", false, "msg_105"},
          {"FIXDATE", false, "msg_172"},
          {"MAXODOMETER", true, "msg_173"}}},
        {"SERVICE",
         "msg_61",
         "VEHICLEID",
         nullptr,
         "NAME",
         "NOT COALESCE(CLOSED, 0)",
         true,
         {{"DUEDATE", false}, {"DUEODOMETER", true}}},
        {"EXPENSE",
         "msg_62",
         "VEHICLEID",
         nullptr,
         "NAME",
         "NOT COALESCE(CLOSED, 0)",
         true,
         {{"REMINDER", false}}},
        {"DOCUMENT",
         "msg_107",
         "VEHICLEID",
         "PEOPLEID",
         "NAME",
         "ACTIVE",
         true,
         {{"EXPIRATION", false}}},
        {"WORKORDER",
         "msg_99",
         "VEHICLEID",
         nullptr,
         "NAME",
         "NOT COALESCE(CLOSED, 0)",
         true,
         {{"DUEDATE", false}}},
        {"NOTE",
         "msg_70",
         "VEHICLEID",
         nullptr,
         "NAME",
         "NOT COALESCE(CLOSED, 0)",
         true,
         {{"REMINDER", false}}},
        {"PURCHASEORDER",
         "msg_108",
         nullptr,
         "PURCHASER",
         "POID",
         "NOT COALESCE(CLOSED, 0)",
         false,
         {{"EXPECTEDDATE", false}}},
        {"MAINTENANCE",
         "msg_97",
         "VEHICLEID",
         nullptr,
         "NAME",
         "ACTIVE",
         true,
         {{"NEXTDATE", false}, {"NEXTODO", true}}},
        {"REMINDER",
         "msg_117",
         "VEHICLEID",
         nullptr,
         "NAME",
         "ACTIVE",
         true,
         {{"ENDDATE", false}, {"ENDODO", true}}},
        {"LICENCE", "msg_133", "VEHICLEID", nullptr, "NAME", "ACTIVE", true, {{"EXPDATE", false}}},
        {"INSURANCE",
         "msg_167",
         "VEHICLEID",
         nullptr,
         "COMPANY",
         "ACTIVE",
         true,
         {{"DUEDATE", false}}},
        {"TRAINING",
         "msg_135",
         nullptr,
         "PERSON",
         "NAME",
         "NOT COALESCE(CLOSED, 0)",
         false,
         {{"EXPIRATION", false}}},
        {"PENALTY",
         "msg_136",
         "VEHICLEID",
         "PERSON",
         "NAME",
         "NOT COALESCE(CLOSED, 0)",
         false,
         {{"EXPIRATION", false}}},
        {"WARRANTY",
         "msg_140",
         "VEHICLEID",
         nullptr,
         "NAME",
         "NOT COALESCE(CLOSED, 0)",
         true,
         {{"EXPDATE", false}, {"EXPODO", true}}},
        {"TIRE",
         "msg_64",
         "VEHICLEID",
         nullptr,
         "MANUFACTURER",
         "INUSE",
         true,
         {{"CHECKDATE", false}}},
        {"EMISSION",
         "msg_176",
         "VEHICLEID",
         nullptr,
         "CERTNO",
         "ACTIVE",
         true,
         {{"DUEDATE", false}}},
    };
    return list;
}

// After the parts: the consumption readings, of whatever vehicle.
const Source& consumptions() {
    static const Source source{"CONSUMPTIONS", "msg_253", "TYPE", nullptr,
                               "VALUE",        nullptr,   false,  {{"REMINDER", false}}};
    return source;
}

std::vector<const Source*> allSources() {
    std::vector<const Source*> list;
    for (const Source& s : sources())
        list.push_back(&s);
    list.push_back(&consumptions());
    return list;
}

QString column(const char* name) {
    return name ? QStringLiteral("\"%1\"").arg(QLatin1String(name)) : QStringLiteral("NULL");
}

// ID, vehicle, person, name, then the items' fields, of the rows that meet
// the row condition and hold at least one item (a row without any gives no
// list row); with `oneVehicle` only those of the vehicle ?1. The indexes of
// the large tables' rows with due items hold exactly these conditions
// (data/tables/indexes.cpp), so the scan reads those rows and not the whole
// table.
QString sourceSql(const Source& s, bool oneVehicle = false) {
    QString sql = QStringLiteral("SELECT \"ID\", ") + column(s.vehicle) + QStringLiteral(", ") +
                  column(s.person) + QStringLiteral(", ") + column(s.name);
    QStringList filled;
    for (const Item& item : s.items) {
        sql += QStringLiteral(", ") + column(item.field);
        filled << column(item.field) + QStringLiteral(" IS NOT NULL");
    }
    sql += QStringLiteral(" FROM \"%1\" WHERE ").arg(QLatin1String(s.table));
    if (s.where)
        sql += QLatin1String(s.where) + QStringLiteral(" AND ");
    sql += filled.size() == 1
               ? filled.front()
               : QLatin1Char('(') + filled.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    if (oneVehicle)
        sql += QStringLiteral(" AND ") + column(s.vehicle) + QStringLiteral(" = ?1");
    // The order the rows were stored in (ID is the row id), which the
    // indexes of one vehicle's rows and of the due rows keep.
    return sql + QStringLiteral(" ORDER BY \"ID\"");
}

const QString kActiveVehiclesSql = QStringLiteral("SELECT IDNAME FROM VEHICLE WHERE ACTIVE");
const QString kActiveVehicleSql =
    QStringLiteral("SELECT IDNAME FROM VEHICLE WHERE ACTIVE AND IDNAME = ?1");
// A tracked part without stock rows stands at 0; a part for all vehicles
// (stored without a vehicle) stands for "*", which passes the vehicle test.
const QString kPartsSql = QStringLiteral(
    "SELECT P.ID, P.PARTNUMBER, COALESCE(NULLIF(P.VEHICLEID, ''), '*'), P.MAXIMUMSTOCK, "
    "P.MINIMUMSTOCK, P.ACTIVE, COALESCE(S.STOCK, 0) FROM PART P LEFT JOIN (SELECT "
    "PARTNUMBER, SUM(INSTOCK) AS STOCK FROM PARTINVENTORY GROUP BY PARTNUMBER) S ON "
    "S.PARTNUMBER = P.PARTNUMBER WHERE P.INVENTORYTRACKED");
const QString kServiceCostSql =
    QStringLiteral("SELECT ID, IDNAME, MAXSERVICECOST FROM VEHICLE WHERE IDNAME = ?");

// A stored date ('YYYY-MM-DD', maybe with a time); invalid when empty.
QDate storedDate(const Value& v) {
    if (v.isNull())
        return {};
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

class Scan {
public:
    Scan(Connection& c, const TextTable& t, const FormatSettings& f, const Input& in)
        : db_(c), texts_(t), in_(in), odometers_(c) {
        result_.rows.formats = f;
        // Every text a row may name, in one order whatever the scan reads,
        // so that the rows of any two scans compare as their cells do.
        for (const Source* s : allSources()) {
            textIndex(s->module);
            for (const Item& item : s->items) {
                if (item.nameText)
                    textIndex(item.nameText);
            }
        }
        for (const char* id : {"msg_77", "msg_174"})
            textIndex(id);
    }

    Result run() {
        readVehicles();
        for (const Source& s : sources())
            walk(s);
        if (in_.onlyVehicle.isEmpty()) {
            // Their rows have no vehicle of the fleet in the Vehicle cell.
            parts();
            walk(consumptions());
            serviceCost();
        } else {
            walk(consumptions());
        }
        std::reverse(result_.rows.rows.begin(), result_.rows.rows.end());
        return std::move(result_);
    }

    // Walks the sources that sound the alarm until one does.
    bool alarm() {
        untilAlarm_ = true;
        readVehicles();
        for (const Source& s : sources()) {
            walk(s);
            if (result_.alarm)
                return true;
        }
        walk(consumptions());
        return result_.alarm;
    }

private:
    void readVehicles() {
        const bool one = !in_.onlyVehicle.isEmpty();
        Statement active = db_.prepare(one ? kActiveVehicleSql : kActiveVehiclesSql);
        if (one)
            active.bind(1, Value(in_.onlyVehicle));
        active_.insert(QStringLiteral("*"));
        while (active.step())
            active_.insert(active.value(0).toString());
    }

    // Read for the vehicles whose items use an odometer, once each.
    double odometerOf(const QString& vehicle) { return odometers_.of(vehicle); }

    QString text(const char* id) const { return texts_.text(id); }

    // The place of a text in the list's texts, which hold each once.
    std::int16_t textIndex(const char* id) {
        for (std::size_t i = 0; i < textIds_.size(); ++i) {
            if (std::strcmp(textIds_[i], id) == 0)
                return static_cast<std::int16_t>(i);
        }
        textIds_.push_back(id);
        result_.rows.texts << text(id);
        return static_cast<std::int16_t>(textIds_.size() - 1);
    }

    void walk(const Source& s) {
        const bool one = !in_.onlyVehicle.isEmpty();
        if (one && !s.vehicle)
            return;
        Statement st = db_.prepare(sourceSql(s, one));
        if (one)
            st.bind(1, Value(in_.onlyVehicle));
        // The texts every row of this source shares, looked up once.
        const std::int16_t module = textIndex(s.module);
        std::vector<std::int16_t> names;
        for (const Item& item : s.items)
            names.push_back(item.nameText ? textIndex(item.nameText) : std::int16_t(-1));
        while (st.step() && !(untilAlarm_ && result_.alarm)) {
            const QString vehicle = st.value(1).toString();
            if (s.vehicleTest && !active_.contains(vehicle))
                continue;
            for (std::size_t i = 0; i < s.items.size(); ++i) {
                const Item& item = s.items[i];
                const Value v = st.value(4 + static_cast<int>(i));
                if (v.isNull())
                    continue;
                Row row;
                if (item.odometer) {
                    const double field = v.toDouble(0);
                    if (!reminderstatus::odometerDue(field, odometerOf(vehicle),
                                                     in_.marginOdometer))
                        continue;
                    row.due = Row::Due::Odometer;
                    row.number = field;
                } else {
                    const QDate date = storedDate(v);
                    if (!reminderstatus::dateDue(date, in_.today, in_.marginDays))
                        continue;
                    row.due = Row::Due::Date;
                    row.date = date;
                }
                row.id = st.value(0).toInt64(0);
                row.module = module;
                row.vehicle = vehicle;
                row.person = st.value(2).toString();
                if (item.nameText)
                    row.nameText = names[i];
                else
                    setName(row, st.value(3));
                add(std::move(row), true);
            }
        }
    }

    // A number column shown as a number, a text column as it stands.
    static void setName(Row& row, const Value& v) {
        if (v.type() == Value::Type::Integer || v.type() == Value::Type::Real) {
            row.numberName = true;
            row.nameNumber = v.toDouble(0);
        } else {
            row.name = v.toString();
        }
    }

    void parts() {
        Statement st = db_.prepare(kPartsSql);
        const FormatSettings& fs = result_.rows.formats;
        while (st.step()) {
            if (!active_.contains(st.value(2).toString()))
                continue;
            const double stock = st.value(6).toDouble(0);
            const QString number = st.value(1).toString();
            const auto part = [&](const char* textId, const QString& quantity) {
                Row row;
                row.id = st.value(0).toInt64(0);
                row.module = textIndex("msg_77");
                row.name = number + QStringLiteral(": ") + text(textId);
                row.quantity = quantity;
                add(std::move(row), false);
            };
            const QString stockText = FloatToStr(stock, fs);
            const Value maximum = st.value(3);
            if (!maximum.isNull() && maximum.toDouble(0) < stock)
                part("msg_187", FloatToStr(maximum.toDouble(0), fs) + QLatin1Char('<') + stockText);
            const Value minimum = st.value(4);
            if (!minimum.isNull() && minimum.toDouble(0) > stock)
                part("msg_188", FloatToStr(minimum.toDouble(0), fs) + QLatin1Char('>') + stockText);
            if (!st.value(5).isTrue())
                part("msg_189", stockText);
        }
    }

    void serviceCost() {
        if (in_.mainVehicle.isEmpty() || !in_.serviceCostTotal ||
            !active_.contains(in_.mainVehicle))
            return;
        Statement st = db_.prepare(kServiceCostSql);
        st.bind(1, Value(in_.mainVehicle));
        if (!st.step() || st.value(2).isNull())
            return;
        const double limit = st.value(2).toDouble(0);
        if (!(*in_.serviceCostTotal > limit))
            return;
        Row row;
        row.id = st.value(0).toInt64(0);
        row.module = textIndex("msg_59");
        row.vehicle = st.value(1).toString() + QLatin1Char('*');
        row.nameText = textIndex("msg_174");
        row.due = Row::Due::Cost;
        row.number = limit;
        add(std::move(row), false);
    }

    void add(Row row, bool alarm) {
        result_.rows.rows.push_back(std::move(row));
        if (alarm)
            result_.alarm = true;
    }

    Connection& db_;
    const TextTable& texts_;
    const Input& in_;
    QSet<QString> active_;
    std::vector<const char*> textIds_;
    reminders::Odometers odometers_;
    Result result_;
    bool untilAlarm_ = false;
};

} // namespace

Result scan(Connection& connection, const TextTable& texts, const FormatSettings& fs,
            const Input& input) {
    return Scan(connection, texts, fs, input).run();
}

bool anyAlarm(Connection& connection, const TextTable& texts, const FormatSettings& fs,
              const Input& input) {
    // The alarm is the whole database's, whatever the input narrows.
    Input all = input;
    all.onlyVehicle.clear();
    return Scan(connection, texts, fs, all).alarm();
}

DueList rowsOfVehicle(const DueList& rows, const QString& vehicle) {
    DueList result = rows.emptyCopy();
    for (const Row& row : rows.rows) {
        if (row.vehicle == vehicle)
            result.rows.push_back(row);
    }
    return result;
}

QStringList activeVehicles(Connection& connection) {
    QStringList list{QStringLiteral("*")};
    Statement st = connection.prepare(kActiveVehiclesSql);
    while (st.step())
        list << st.value(0).toString();
    return list;
}

std::vector<QString> statements() {
    std::vector<QString> list{kActiveVehiclesSql};
    for (const Source& s : sources())
        list.push_back(sourceSql(s));
    list.push_back(kPartsSql);
    list.push_back(sourceSql(consumptions()));
    return list;
}

std::vector<QString> vehicleStatements() {
    std::vector<QString> list{kActiveVehicleSql};
    for (const Source& s : sources())
        if (s.vehicle)
            list.push_back(sourceSql(s, true));
    list.push_back(sourceSql(consumptions(), true));
    return list;
}

} // namespace reminderscan
