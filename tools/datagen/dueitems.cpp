/*
 * Fills the database with rows that fall due: items of the vehicles first, then trainings and
 * penalties of people. The exported function checks the fleet's lists and hands over to a writer
 * that serves one run. A draw decides whether an item is overdue, due soon or due later, helpers
 * turn that into a day or an odometer value, and the table's inserter takes the row. The draws
 * share one random stream, so an added, dropped or moved draw changes the data after it. Makers
 * must exist before tires and parts, and a vehicle's parts before its purchase orders.
 */
#include "dueitems.h"

#include "calendar.h"
#include "fleetcatalog.h"
#include "inserter.h"
#include "random.h"

#include "core/exceptions.h"
#include "data/connection.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace fleet {

namespace {

const QString kAdmin = QStringLiteral("admin");

// Salt of the due items' random stream: apart from the fleet's own.
constexpr std::uint64_t kStreamSalt = 0x6475652d6974656dULL;

// Rounds to two decimals, halves away from zero: 0.125 becomes 0.13. The result is still a binary
// double, so a sum of rounded values has to be rounded again, as purchaseOrders() does with its
// net.
double round2(double v) {
    return std::round(v * 100) / 100;
}

// The values double as indexes into drawn_, so their order and number have to match that array and
// the three totals read at the end of run().
enum class Due { Overdue, Soon, Later };

// Holds references to the connection and the fleet, so both must outlive it. Members are
// initialized in the order of their declaration: db_ has to stay above the inserters, whose
// initializers use it. The counters and the makers gather over the whole run, which makes an
// object good for one run() only.
class DueWriter {
public:
    // The current day comes from the fleet and not from the clock, so the dates don't depend on
    // when the generator is started.
    DueWriter(Connection& db, const DueFleet& fleet, std::uint64_t seed)
        : db_(db), fleet_(fleet), random_(seed ^ kStreamSalt), today_(fleet.today) {}

    DueRows run();

private:
    // When an open item falls due: overdue, within the margins, or later
    // (up to `horizon` days or km ahead).
    Due draw() {
        // One number is cut by the shares laid end to end. With 0.1 overdue and 0.2 soon, 0.05 is
        // Overdue, 0.25 lies below 0.3 and is Soon, and 0.3 or more is Later. Later therefore has
        // no share of its own: it gets what the other two leave.
        const double x = random_.uniform(0, 1);
        const DueShares& shares = fleet_.shares;
        const Due due = x < shares.overdue                 ? Due::Overdue
                        : x < shares.overdue + shares.soon ? Due::Soon
                                                           : Due::Later;
        // Counts drawn states only. Closed, inactive or replaced items are given their state or
        // day directly, without a draw, and so stay out of the totals that run() reports.
        ++drawn_[static_cast<std::size_t>(due)];
        return due;
    }
    // The three ranges meet without a gap: Overdue ends yesterday, Soon runs from today to the
    // last day of the margin, Later begins the day after it. The horizon matters for Later alone.
    int dueDay(Due due, int horizon = 730) {
        switch (due) {
        case Due::Overdue:
            return today_ - random_.between(1, 180);
        case Due::Soon:
            return today_ + random_.between(0, kDueMarginDays);
        case Due::Later:
            break;
        }
        // A horizon inside the margin would turn the range around. With a margin of 30 days and a
        // horizon of 20, std::max makes it 31 to 31, so the item still counts as later.
        return today_ + random_.between(kDueMarginDays + 1, std::max(kDueMarginDays + 1, horizon));
    }
    // The same three ranges in distance, measured from the vehicle's current reading. Here Soon
    // includes the current reading itself.
    double dueOdometer(Due due, double current, int horizon = 30000) {
        switch (due) {
        case Due::Overdue:
            // A young vehicle may have driven less than the amount taken off: 1200 less 5000 gives
            // 0 and not -3800.
            return std::max(0.0, current - random_.between(1, 5000));
        case Due::Soon:
            return current + random_.between(0, kDueMarginOdometer);
        case Due::Later:
            break;
        }
        return current +
               random_.between(kDueMarginOdometer + 1, std::max(kDueMarginOdometer + 1, horizon));
    }
    // A day of the vehicle's past: between its purchase and yesterday.
    int pastDay(const DueVehicle& v, int atMost = 3650) {
        // The purchase limits the range when it is more recent than atMost days ago: bought 20
        // days ago, the day lies 20 to 1 days back. A vehicle bought today has no past, so the
        // lower bound is pulled down to yesterday and that day is returned, although it precedes
        // the purchase.
        const int first = std::max(v.purchaseDay, today_ - atMost);
        return random_.between(std::min(first, today_ - 1), today_ - 1);
    }
    // The vehicle's odometer on a past day, as if driven evenly since purchase.
    double odometerOn(const DueVehicle& v, int day) const {
        // Without this a vehicle bought today would divide by zero below.
        if (today_ <= v.purchaseDay)
            return v.odometer;
        // At 60000 and bought 1000 days ago, a day 250 days back has a share of 0.75 and a reading
        // of 45000. The clamp gives 0 for days before the purchase, which callers do pass, since
        // some start dates are counted back from an expiration.
        const double share = double(day - v.purchaseDay) / (today_ - v.purchaseDay);
        return std::round(v.odometer * std::clamp(share, 0.0, 1.0));
    }
    QString date(int day) { return dates_.date(day); }
    // Adds a time between 06:00 and 20:00. It takes a draw on each call, so two stamps of the same
    // day usually differ, and adding a stamp to a row shifts the random stream.
    QString stamp(int day) { return dates_.stamp(day, random_.between(6 * 3600, 20 * 3600)); }
    // Pads with zeros on the left: 'D', 9 digits and a draw of 4711 give D000004711. The last
    // argument also cuts numbers that are too long, so with 8 digits 123456789 keeps its first
    // eight. Nothing here checks that a number is new.
    QString number(char prefix, int digits) {
        return QLatin1Char(prefix) +
               QString::number(random_.below(1'000'000'000)).rightJustified(digits, u'0', true);
    }
    // The list must not be empty. For the fleet's lists writeDueItems() sees to that; partNumbers_
    // relies on parts() having run for the vehicle. The result refers into the vector, so it must
    // not outlive a change of it.
    template <typename T> const T& anyOf(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(random_.below(static_cast<int>(items.size())))];
    }
    // The count is put into its own "%1" before it is joined to the prefix, so a percent sign in a
    // vehicle's id is left alone. The width is a minimum: M with 7 and 4 digits gives M0007, while
    // 12345 would keep its five digits.
    static QString numbered(const QString& prefix, int n, int digits) {
        return prefix + QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
    }

    void writeLists();
    void writeMakers();
    void reminders(const DueVehicle& v);
    void documents(const DueVehicle& v);
    void notes(const DueVehicle& v);
    void workOrders(const DueVehicle& v);
    void recurringTasks(const DueVehicle& v);
    void licences(const DueVehicle& v);
    void insurances(const DueVehicle& v);
    void warranties(const DueVehicle& v);
    void tires(const DueVehicle& v);
    void emissionTests(const DueVehicle& v);
    void parts(const DueVehicle& v);
    void purchaseOrders(const DueVehicle& v);
    void people();

    Connection& db_;
    const DueFleet& fleet_;
    Random random_;
    DateTexts dates_;
    int today_;
    std::array<std::int64_t, 3> drawn_{}; // by Due
    // The position matters: tires() picks from the first two makers and parts() from the next
    // four, so kMakers needs at least six entries in that order.
    std::vector<QString> makers_;
    std::vector<QString> partNumbers_; // of the vehicle at hand

    // One inserter per table is kept for the whole run, because its row count is needed later: for
    // the numbering of the makers and for the totals in run().
    Inserter lists_{db_, "LIST"};
    Inserter partners_{db_, "PARTNER"};
    Inserter reminders_{db_, "REMINDER"};
    Inserter documents_{db_, "DOCUMENT"};
    Inserter notes_{db_, "NOTE"};
    Inserter workOrders_{db_, "WORKORDER"};
    Inserter workOrderItems_{db_, "WOITEMS"};
    Inserter tasks_{db_, "MAINTENANCE"};
    Inserter services_{db_, "SERVICE"};
    Inserter licences_{db_, "LICENCE"};
    Inserter insurances_{db_, "INSURANCE"};
    Inserter warranties_{db_, "WARRANTY"};
    Inserter tires_{db_, "TIRES"};
    Inserter tireOperations_{db_, "TIRE"};
    Inserter emissions_{db_, "EMISSION"};
    Inserter parts_{db_, "PART"};
    Inserter stock_{db_, "PARTINVENTORY"};
    Inserter orders_{db_, "PURCHASEORDER"};
    Inserter orderItems_{db_, "POITEMS"};
    Inserter trainings_{db_, "TRAINING"};
    Inserter penalties_{db_, "PENALTY"};
};

// Within a vehicle the calls also fix the order of the draws. parts() has to come before
// purchaseOrders(), which picks from the part numbers it leaves behind. people() runs once after
// the loop, as its rows belong to persons and not to a single vehicle.
DueRows DueWriter::run() {
    writeLists();
    writeMakers();
    for (const DueVehicle& v : fleet_.vehicles) {
        reminders(v);
        documents(v);
        notes(v);
        workOrders(v);
        recurringTasks(v);
        licences(v);
        insurances(v);
        warranties(v);
        tires(v);
        emissionTests(v);
        parts(v);
        purchaseOrders(v);
    }
    people();
    DueRows rows;
    // The tables are reported in this order. An inserter that is missing here still writes its
    // rows, but they don't appear in the result.
    for (const Inserter* i :
         {&lists_,          &partners_,       &reminders_, &documents_, &notes_,      &workOrders_,
          &workOrderItems_, &tasks_,          &services_,  &licences_,  &insurances_, &warranties_,
          &tires_,          &tireOperations_, &emissions_, &parts_,     &stock_,      &orders_,
          &orderItems_,     &trainings_,      &penalties_})
        rows.tables.emplace_back(i->table(), i->rows());
    rows.overdue = drawn_[static_cast<std::size_t>(Due::Overdue)];
    rows.soon = drawn_[static_cast<std::size_t>(Due::Soon)];
    rows.later = drawn_[static_cast<std::size_t>(Due::Later)];
    return rows;
}

void DueWriter::writeLists() {
    // The values of one list type stand in a single text, separated by bars: "A|B" becomes two
    // rows with the same TYPE. A value can therefore not contain a bar itself.
    for (const ListValues& l : kDueLists) {
        for (const QString& value : QString::fromLatin1(l.values).split(QLatin1Char('|')))
            lists_.insert({{"TYPE", QString::number(l.type)}, {"VALUE", value}, {"ACTIVE", 1}});
    }
}

void DueWriter::writeMakers() {
    for (const char* name : kMakers) {
        makers_.push_back(QLatin1String(name));
        // The row count is read before the row goes in, so the first maker gets M0001. The name
        // was pushed just before, which is why back() is the maker at hand.
        partners_.insert(
            {{"CODE", numbered(QStringLiteral("M"), static_cast<int>(partners_.rows()) + 1, 4)},
             {"COMPANY", makers_.back() + QStringLiteral(" AG")},
             {"NAME", makers_.back()},
             {"PETROLSTATION", 0},
             {"GARAGE", 0},
             {"DEALER", 0},
             {"MANUFACTURER", 1},
             {"COUNTRY", "Germany"},
             {"ACTIVE", 1},
             {"CREATEDBY", kAdmin},
             {"CREATEDON", stamp(today_ - 3000)}});
    }
}

// Half by date, half by odometer; most active, the rest closed in the past.
void DueWriter::reminders(const DueVehicle& v) {
    for (int i = 0; i < kRemindersPerVehicle; ++i) {
        const bool active = random_.chance(0.85);
        // An inactive reminder gets a limit in the past without a draw and so isn't counted as
        // overdue.
        const Due due = active ? draw() : Due::Overdue;
        // The index picks the name as well, so a given reminder name is of the same kind for every
        // vehicle. Reordering kReminderNames changes which of them go by date.
        const bool byDate = i % 2 == 0;
        Value startDate, endDate, startOdo, endOdo;
        // Drawn for both kinds, though a reminder by date replaces it below. Moving it into the
        // other branch would take a draw out of the stream.
        int created = pastDay(v, 400);
        if (byDate) {
            const int end = dueDay(due);
            // Counted back from the end or from today, whichever is earlier, so the reminder has
            // already started: an end 200 days ahead and a draw of 40 give a start 40 days ago.
            const int start = std::min(end, today_) - random_.between(30, 365);
            startDate = date(start);
            endDate = date(end);
            // A reminder that started before the vehicle was bought is entered on the day of
            // purchase.
            created = std::max(v.purchaseDay, std::min(start, today_ - 1));
        } else {
            // Limits are whole numbers, and the start is held at 0 for vehicles that have driven
            // less than the interval. The date columns keep their empty values in this branch, as
            // the odometer columns do in the other.
            const double end = std::round(dueOdometer(due, v.odometer));
            startOdo = static_cast<std::int64_t>(std::max(0.0, end - random_.between(1000, 20000)));
            endOdo = static_cast<std::int64_t>(end);
        }
        reminders_.insert({{"VEHICLEID", v.id},
                           {"NAME", kReminderNames[static_cast<std::size_t>(i)]},
                           {"STARTDATE", startDate},
                           {"ENDDATE", endDate},
                           {"STARTODO", startOdo},
                           {"ENDODO", endOdo},
                           {"ACTIVE", active},
                           {"CREATEDBY", kAdmin},
                           {"CREATEDON", stamp(created)}});
    }
}

void DueWriter::documents(const DueVehicle& v) {
    for (int i = 0; i < kDocumentsPerVehicle; ++i) {
        const QString type = QLatin1String(kDocumentTypes[static_cast<std::size_t>(i)]);
        const bool active = random_.chance(0.9);
        const int expiration = dueDay(active ? draw() : Due::Overdue, 1095);
        // Expirations reach up to three years ahead, so a short term could put the issue into the
        // future: 1000 days ahead less 400 would be 600 days from now. Such a document counts as
        // issued yesterday.
        const int issued = std::min(expiration - random_.between(365, 1095), today_ - 1);
        // The fourth document type is the driver's own paper: it names the driver instead of the
        // vehicle and has another issuer. The position in kDocumentTypes decides this, so a new
        // type must not be put before it.
        const bool licence = i == 3;
        documents_.insert({{"VEHICLEID", v.id},
                           {"PEOPLEID", licence ? Value(v.driver) : Value()},
                           {"NAME", licence ? type + QStringLiteral(" ") + v.driver
                                            : type + QStringLiteral(" ") + v.id},
                           {"DOCTYPE", type},
                           {"IDENTIFICATION", number('D', 9)},
                           {"ISSUEDBY", licence ? "Driving licence office" : "Vehicle registry"},
                           {"ISSUEDON", date(issued)},
                           {"EXPIRATION", date(expiration)},
                           {"ACTIVE", active},
                           {"CREATEDBY", kAdmin},
                           {"CREATEDON", stamp(std::max(issued, v.purchaseDay))}});
    }
}

// Open notes remind on a date; closed ones were dealt with.
void DueWriter::notes(const DueVehicle& v) {
    for (int i = 0; i < kNotesPerVehicle; ++i) {
        const int day = pastDay(v, 365);
        const bool closed = random_.chance(0.3);
        // A closed note uses this day as its closing date too, so it is held between the note's
        // day and yesterday. An open note reminds at least a day after it was written: written 5
        // days ago with a drawn day 100 days back, it reminds 4 days ago.
        const int reminder = closed ? std::min(day + random_.between(1, 30), today_ - 1)
                                    : std::max(day + 1, dueDay(draw(), 180));
        // The entries of a braced list are evaluated from left to right, so the columns that draw
        // do so in the order written. Sorting the columns would change the generated data.
        notes_.insert({{"VEHICLEID", v.id},
                       {"DATE", date(day)},
                       {"ODOMETER", odometerOn(v, day)},
                       {"NAME", random_.pick(kNoteNames)},
                       {"NOTE", "Reported by the driver"},
                       {"REMINDER", date(reminder)},
                       {"CRITICAL", random_.chance(0.1)},
                       {"REPORTEDBY", v.driver},
                       {"CLOSEDON", closed ? Value(date(reminder)) : Value()},
                       {"CLOSED", closed},
                       {"CREATEDBY", kAdmin},
                       {"CREATEDON", stamp(day)},
                       {"CONFIRMED", 0}});
    }
}

void DueWriter::workOrders(const DueVehicle& v) {
    for (int i = 0; i < kWorkOrdersPerVehicle; ++i) {
        const WorkOrderKind& kind = kWorkOrders[static_cast<std::size_t>(i)];
        const bool closed = random_.chance(0.4);
        // Closed orders reach back two years, open ones 60 days, so that an order still open isn't
        // implausibly old.
        const int day = pastDay(v, closed ? 730 : 60);
        // For a closed order this is the closing date as well, hence yesterday at the latest. An
        // open order is never due before its own date, even if the drawn day lies further back.
        const int due = closed ? std::min(day + random_.between(1, 20), today_ - 1)
                               : std::max(day, dueDay(draw(), 90));
        // The third order of VAN-1 becomes VAN-1-WO03. The number starts again for each vehicle;
        // the id in front keeps the orders of different vehicles apart.
        const QString woid = numbered(v.id + QStringLiteral("-WO"), i + 1, 2);
        const QString name = QLatin1String(kind.name);
        const QString& technician = anyOf(fleet_.technicians);
        const double odometer = odometerOn(v, day);
        workOrders_.insert({{"WOID", woid},
                            {"NAME", name},
                            {"VEHICLEID", v.id},
                            {"DATE", date(day)},
                            {"ODOMETER", odometer},
                            {"REQUESTEDBY", v.driver},
                            {"TECHNICIAN", technician},
                            {"DUEDATE", date(due)},
                            {"GARAGE", v.garage},
                            {"CRITICAL", random_.chance(0.1)},
                            {"CLOSED", closed},
                            {"CLOSEDATE", closed ? Value(date(due)) : Value()},
                            {"CREATEDBY", kAdmin},
                            {"CREATEDON", stamp(day)},
                            {"ACCOUNT", "6200 Maintenance"}});
        // Has to be read before the items go in, because each insert moves the connection's last
        // row id.
        const std::int64_t order = db_.lastInsertRowId();
        const int items = random_.between(2, 3);
        // Runs up to three times, so each kind of work order needs at least three item names. The
        // items refer to their order twice, by the text WOID and by the row id in SID, and both
        // must name the same order.
        for (int k = 0; k < items; ++k) {
            workOrderItems_.insert({{"WOID", woid},
                                    {"WONAME", name},
                                    {"SID", order},
                                    {"VEHICLEID", v.id},
                                    {"SINAME", kind.items[static_cast<std::size_t>(k)]},
                                    {"LABORCOST", round2(random_.uniform(20, 150))},
                                    {"TECHNICIAN", technician},
                                    {"GARAGE", v.garage},
                                    {"DUEDATE", date(due)},
                                    {"SENT", closed},
                                    {"CLOSED", closed},
                                    {"CREATEDBY", kAdmin},
                                    {"CREATEDON", stamp(day)}});
        }
    }
}

// The task was last done a frequency before it falls due again; that time
// is a closed service of the task. An overdue task has an open service for
// it a third of the time, due when the task is.
void DueWriter::recurringTasks(const DueVehicle& v) {
    for (const RecurringTaskKind& kind : kRecurringTasks) {
        const bool active = random_.chance(0.9);
        // An inactive task is placed in the future without a draw. It therefore isn't counted and
        // gets no open service below.
        const Due due = active ? draw() : Due::Later;
        // The horizon is one day short of the frequency, so that a task due later was last done
        // yesterday or before. Every 365 days and due in 100 means last done 265 days ago. A
        // frequency within the margin can still give a last day of today or later, which is tested
        // again before the service is written.
        const int next = dueDay(due, kind.days - 1);
        const int last = next - kind.days;
        // A distance of 0 means the task goes by time alone: no odometer is drawn and its odometer
        // columns stay empty. Otherwise the one drawn state places both the date and the reading,
        // so the two never contradict each other.
        const bool byDistance = kind.distance > 0;
        const double nextOdo =
            byDistance ? std::round(dueOdometer(due, v.odometer, kind.distance)) : 0.0;
        // Held at 0 for vehicles that have driven less than the distance since they were new.
        const double lastOdo = std::max(0.0, nextOdo - kind.distance);
        const QString name =
            QLatin1String(kind.name) + QStringLiteral(" (") + v.id + QLatin1Char(')');
        // If the last time would fall on the day of purchase or before, the task has not been done
        // yet: it gets no last date and no closed service.
        const bool done = last > v.purchaseDay;
        tasks_.insert({{"VEHICLEID", v.id},
                       {"NAME", name},
                       {"FREQDAY", kind.days},
                       {"FREQODO", byDistance ? Value(double(kind.distance)) : Value()},
                       {"ACTIVE", active},
                       {"LASTDATE", done ? Value(date(last)) : Value()},
                       {"LASTODO", done && byDistance ? Value(lastOdo) : Value()},
                       {"NEXTDATE", date(next)},
                       {"NEXTODO", byDistance ? Value(nextOdo) : Value()},
                       {"LABORCOST", kind.labor},
                       {"CREATEDBY", kAdmin},
                       {"CREATEDON", stamp(v.purchaseDay)},
                       {"TASKTYPE", 1},
                       {"GROUP", kind.group}});
        // Kept before the services are inserted, since they change the last row id. It links a
        // service to its task through SID and forms the PMCODE, PM-12 for task 12.
        const std::int64_t task = db_.lastInsertRowId();
        const auto service = [&](int day, double odometer, bool closed, Value dueDate,
                                 Value dueOdometer) {
            // The labor cost varies by a fifth around the task's own. A task of 100 gives 80 to
            // 120; at 100 the tax is 20 and the total 120. Both amounts are rounded before they
            // are added, so that the stored columns sum up.
            const double labor = round2(kind.labor * random_.uniform(0.8, 1.2));
            const double tax = round2(labor * 0.2);
            services_.insert({{"VEHICLEID", v.id},
                              {"DATE", date(day)},
                              {"NAME", name},
                              {"TYPE", "1"},
                              {"ODOMETER", odometer},
                              {"GARAGE", v.garage},
                              {"TECHNICIAN", anyOf(fleet_.technicians)},
                              {"LABORCOST", labor},
                              {"TOTALCOST", round2(labor + tax)},
                              {"DUEDATE", dueDate},
                              {"DUEODOMETER", dueOdometer},
                              {"CLOSED", closed},
                              {"CLOSEDATE", closed ? Value(date(day)) : Value()},
                              {"PMCODE", QStringLiteral("PM-") + QString::number(task)},
                              {"PMNAME", name},
                              {"MID", 15}, // made from a recurring task
                              {"SID", task},
                              {"CREATEDBY", kAdmin},
                              {"CREATEDON", stamp(day)},
                              {"TAXPERCENT", 20.0},
                              {"TAX", tax},
                              {"ACCOUNT", "6200 Maintenance"},
                              {"GROUP", kind.group},
                              {"UNPLANNED", 0}});
        };
        // A task by distance records the reading one interval before the next; one by time takes
        // the reading estimated for that day.
        if (done && last < today_)
            service(last, byDistance ? lastOdo : odometerOn(v, last), true, date(last),
                    byDistance ? Value(lastOdo) : Value());
        // The chance is drawn for active overdue tasks only, as the conditions before it stop the
        // evaluation. The service is not dated before the purchase, while its due date keeps the
        // task's own day.
        if (active && due == Due::Overdue && random_.chance(1.0 / 3))
            service(std::max(next, v.purchaseDay), v.odometer, false, date(next),
                    byDistance ? Value(nextOdo) : Value());
    }
}

void DueWriter::licences(const DueVehicle& v) {
    for (int i = 0; i < kLicencesPerVehicle; ++i) {
        const bool active = random_.chance(0.9);
        const int expiration = dueDay(active ? draw() : Due::Overdue, 365);
        // The term is one year. An expiration exactly 365 days ahead would start today and is
        // moved to yesterday, so that the licence is already in force.
        const int day = std::min(expiration - 365, today_ - 1);
        licences_.insert({{"NAME", QLatin1String(i == 0 ? "Road tax " : "Parking permit ") + v.id},
                          {"VEHICLEID", v.id},
                          {"ODOMETER", odometerOn(v, day)},
                          {"DATE", date(day)},
                          {"TYPE", i == 0 ? "Road tax" : "Parking permit"},
                          {"STATE", "Austria"},
                          {"PRICE", round2(random_.uniform(50, 600))},
                          {"EXPDATE", date(expiration)},
                          {"RESPONSIBLE", v.driver},
                          {"ACTIVE", active},
                          {"CREATEDBY", kAdmin},
                          {"CREATEDON", stamp(std::max(day, v.purchaseDay))}});
    }
}

// The older policy has run out and been replaced by the current one.
void DueWriter::insurances(const DueVehicle& v) {
    for (int i = 0; i < kInsurancesPerVehicle; ++i) {
        // The last one written is the current policy and the only one with a drawn state. The
        // earlier ran out 30 to 365 days ago and is left out of the counts.
        const bool current = i + 1 == kInsurancesPerVehicle;
        const int due = current ? dueDay(draw(), 365) : today_ - random_.between(30, 365);
        // A year before the end, but no later than yesterday. The start may precede the purchase,
        // which is why the creation stamp below takes the later of the two days.
        const int start = std::min(due - 365, today_ - 1);
        insurances_.insert({{"VEHICLEID", v.id},
                            {"INSURER", QString::fromLatin1(random_.pick(kInsurers))},
                            {"COMPANY", i == 0 ? "Liability insurance" : "Comprehensive cover"},
                            {"REFERENCE", number('I', 9)},
                            {"INSDATE", date(start)},
                            {"DUEDATE", date(due)},
                            {"FREQUENCY", 12.0},
                            {"PAYMENT", round2(random_.uniform(300, 2500))},
                            {"ACTIVE", current},
                            {"CREATEDBY", kAdmin},
                            {"CREATEDON", stamp(std::max(start, v.purchaseDay))},
                            {"COVERAGE", i == 0 ? "Liability" : "Comprehensive"}});
    }
}

void DueWriter::warranties(const DueVehicle& v) {
    for (int i = 0; i < kWarrantiesPerVehicle; ++i) {
        const bool closed = random_.chance(0.2);
        // One state serves both limits: an overdue warranty has passed its date and its reading
        // alike, and it counts once. A closed warranty gets limits in the past without a draw.
        const Due due = closed ? Due::Overdue : draw();
        warranties_.insert(
            {{"NAME", QLatin1String(i == 0 ? "Vehicle warranty " : "Battery warranty ") + v.id},
             {"VEHICLEID", v.id},
             {"TYPE", i == 0 ? "Manufacturer warranty" : "Extended warranty"},
             {"ITEM", i == 0 ? "Vehicle" : "Battery"},
             {"EXPDATE", date(dueDay(due, 1095))},
             {"EXPODO", std::round(dueOdometer(due, v.odometer, 100000))},
             {"CLOSED", closed},
             {"CREATEDBY", kAdmin},
             {"CREATEDON", stamp(v.purchaseDay)}});
    }
}

// Four mounted tires, each with the operation that mounted it, which
// carries the next check.
void DueWriter::tires(const DueVehicle& v) {
    // Indexed by the same i that gives POSITION, so the text and the number agree.
    // kTiresPerVehicle must not exceed these four places.
    static const char* const kPositions[] = {"Front left", "Front right", "Rear left",
                                             "Rear right"};
    // Drawn once before the loop, like maker, model, dealer and price, so that the four tires form
    // one set mounted on one day at one reading.
    const int mounted = pastDay(v, 700);
    const double odometer = odometerOn(v, mounted);
    const QString& maker = makers_[static_cast<std::size_t>(random_.below(2))];
    const QString model = QLatin1String(random_.chance(0.5) ? "EcoContact 6" : "CrossClimate 2");
    const QString& dealer = anyOf(fleet_.dealers);
    const double price = round2(random_.uniform(80, 220));
    for (int i = 0; i < kTiresPerVehicle; ++i) {
        const QString tire = numbered(v.id + QStringLiteral("-T"), i + 1, 1);
        const bool inUse = random_.chance(0.95);
        // DOT joins a number from 1 to 52, padded to two digits, with the last two digits of the
        // mounting year: 7 and 2024 give 0724. MILEAGE is the distance from the mounting to the
        // current reading.
        tires_.insert({{"TIREID", tire},
                       {"DOT", QString::number(random_.between(1, 52)).rightJustified(2, u'0') +
                                   QString::number(civilFromDays(mounted).year % 100)},
                       {"MANUFACTURER", maker},
                       {"MODEL", model},
                       {"TYPE", "All-season tires"},
                       {"SIZE", "205/55 R16"},
                       {"INACTIVE", 0},
                       {"PURDATE", date(mounted)},
                       {"PURODO", odometer},
                       {"PURPRICE", price},
                       {"DEALER", dealer},
                       {"WARDATE", date(mounted + 5 * 365)},
                       {"WARODO", odometer + 60000},
                       {"ORIGINAL", 0},
                       {"USED", 0},
                       {"MOUNTED", 1},
                       {"VEHICLE", v.id},
                       {"POSITION", i + 1},
                       {"MILEAGE", v.odometer - odometer},
                       {"CREATEDBY", kAdmin},
                       {"CREATEDON", stamp(mounted)}});
        // TIREID joins the operation to its tire, and the values that both tables hold have to
        // stay the same. A tire not in use gets a check date in the past without a draw, so it
        // isn't counted.
        tireOperations_.insert({{"TIREID", tire},
                                {"VEHICLEID", v.id},
                                {"ACTION", "Mounted"},
                                {"ODOMETERFROM", odometer},
                                {"DATEFROM", date(mounted)},
                                {"DEALER", dealer},
                                {"MANUFACTURER", maker},
                                {"MODEL", model},
                                {"QUANTITY", 1.0},
                                {"UNITPRICE", price},
                                {"COST", price},
                                {"TIRELOCATION", kPositions[static_cast<std::size_t>(i)]},
                                {"INUSE", inUse},
                                {"CHECKDATE", date(dueDay(inUse ? draw() : Due::Overdue, 180))},
                                {"TREAD", round2(random_.uniform(3, 8))},
                                {"PRESSURE", round2(random_.uniform(2.1, 2.6))},
                                {"SIZE", "205/55 R16"},
                                {"STATUS", random_.chance(0.8) ? "Good" : "Worn"},
                                {"CREATEDBY", kAdmin},
                                {"CREATEDON", stamp(mounted)}});
    }
}

// The earlier test was replaced by the later one.
void DueWriter::emissionTests(const DueVehicle& v) {
    for (int i = 0; i < kEmissionTestsPerVehicle; ++i) {
        // As with the insurances, the last test is the current one and alone draws a state; the
        // earlier expired 30 to 365 days ago.
        const bool current = i + 1 == kEmissionTestsPerVehicle;
        const int due = current ? dueDay(draw(), 730) : today_ - random_.between(30, 365);
        // A test holds two years, so one due 730 days ahead would be dated today and is moved back
        // to yesterday.
        const int day = std::min(due - 730, today_ - 1);
        emissions_.insert({{"VEHICLEID", v.id},
                           {"CERTNO", number('C', 8)},
                           {"DATE", date(day)},
                           {"INSPECTEDBY", v.garage},
                           {"FEE", round2(random_.uniform(40, 120))},
                           {"DUEDATE", date(due)},
                           {"PASSED", 1},
                           {"ACTIVE", current},
                           {"CREATEDBY", kAdmin},
                           {"CREATEDON", stamp(std::max(day, v.purchaseDay))}});
    }
}

// Most tracked parts stand between their minimum and maximum stock, some
// below the minimum (most of them in a neglected fleet), a few above the
// maximum; a few are no longer active.
void DueWriter::parts(const DueVehicle& v) {
    // Drops the numbers of the vehicle before. Otherwise purchaseOrders() would order parts that
    // belong to another vehicle.
    partNumbers_.clear();
    for (int i = 0; i < kPartsPerVehicle; ++i) {
        const QString number = numbered(v.id + QLatin1Char('-'), i + 1, 2);
        partNumbers_.push_back(number);
        const QString name =
            QLatin1String(kPartNames[static_cast<std::size_t>(i) % kPartNames.size()]);
        const bool tracked = random_.chance(0.9);
        const int minimum = random_.between(1, 5);
        const int maximum = minimum + random_.between(5, 20);
        const double price = round2(random_.uniform(5, 250));
        // Goes round the sites in turn instead of drawing: with two sites, parts 1, 3 and 5 lie at
        // the first. Names repeat in the same way once the list is used up, while the part number
        // stays distinct.
        const QString& site = fleet_.sites[static_cast<std::size_t>(i) % fleet_.sites.size()];
        const QString& maker = makers_[2 + static_cast<std::size_t>(random_.below(4))];
        const QString& dealer = anyOf(fleet_.dealers);
        const int day = pastDay(v, 1000);
        parts_.insert({{"PARTNUMBER", number},
                       {"NAME", name},
                       {"MANUFACTURER", maker},
                       {"DEALER", dealer},
                       {"MEASURE", "Piece"},
                       {"UNITPRICE", price},
                       {"TAXPERCENT", 20.0},
                       {"PRICE", round2(price * 1.2)},
                       {"MINIMUMSTOCK", double(minimum)},
                       {"MAXIMUMSTOCK", double(maximum)},
                       {"PART", 1},
                       {"MATERIAL", 0},
                       {"FLUID", 0},
                       {"INVENTORYTRACKED", tracked},
                       {"USEFORALL", 0},
                       {"VEHICLEID", v.id},
                       {"ACTIVE", random_.chance(0.97)},
                       {"CREATEDBY", kAdmin},
                       {"CREATEDON", stamp(day)},
                       {"SITE", site}});
        // Parts without tracking have no stock rows, but their numbers are already in
        // partNumbers_, so they can still be ordered.
        if (!tracked)
            continue;
        const double x = random_.uniform(0, 1);
        const double understocked = fleet_.shares.understocked;
        // With a share of 0.1, a minimum of 3 and a maximum of 12, an x of 0.05 gives 0 to 2
        // pieces, 0.12 gives 13 to 17, and 0.14 or more gives 3 to 12. The minimum is at least 1,
        // so the first range is never empty.
        const int stock = x < understocked          ? random_.between(0, minimum - 1)
                          : x < understocked + 0.04 ? maximum + random_.between(1, 5)
                                                    : random_.between(minimum, maximum);
        // A split needs two pieces, so that each booking holds at least one: a stock of 7 may
        // become 3 on the shelf and 4 in the cage. A stock of 0 still gets one row, with quantity
        // 0.
        const int bookings = stock > 1 && random_.chance(0.4) ? 2 : 1;
        const int first = bookings == 2 ? random_.between(1, stock - 1) : stock;
        for (int b = 0; b < bookings; ++b) {
            const int quantity = b == 0 ? first : stock - first;
            stock_.insert({{"PARTNUMBER", number},
                           {"NAME", name},
                           {"MANUFACTURER", maker},
                           {"DEALER", dealer},
                           {"INSTOCK", double(quantity)},
                           {"MEASURE", "Piece"},
                           {"UNITPRICE", price},
                           {"TOTALPRICE", round2(price * quantity)},
                           {"LOCATION", b == 0 ? "Shelf A" : "Cage"},
                           {"BIN", QStringLiteral("B%1").arg(random_.between(1, 99))},
                           {"BOOKINGDATE", stamp(day)},
                           {"BOOKEDBY", kAdmin},
                           {"CREATEDBY", kAdmin},
                           {"CREATEDON", stamp(day)},
                           {"SITE", site}});
        }
    }
}

// The vehicle's parts on order: the earlier order received, the later one
// open and expected.
void DueWriter::purchaseOrders(const DueVehicle& v) {
    // Points into partNumbers_, which must not change while the items are in use. Only parts()
    // alters it, and that has finished for this vehicle.
    struct Item {
        const QString* part;
        int quantity;
        double price;
    };
    for (int i = 0; i < kPurchaseOrdersPerVehicle; ++i) {
        const bool open = i + 1 == kPurchaseOrdersPerVehicle;
        const int day = open ? today_ - random_.between(1, 30) : pastDay(v, 700);
        // Never before the order's own day: ordered 10 days ago with a drawn day 90 days back, it
        // was expected 10 days ago. For a received order this is the day of receipt too, so it
        // ends yesterday.
        const int expected = open ? std::max(day, dueDay(draw(), 60))
                                  : std::min(day + random_.between(3, 14), today_ - 1);
        // The items are drawn before anything is written, because the order's row carries their
        // total. The same part may be picked twice and then gives two rows.
        std::vector<Item> items(static_cast<std::size_t>(random_.between(3, 5)));
        double net = 0;
        for (Item& item : items) {
            item = {&anyOf(partNumbers_), random_.between(1, 10), round2(random_.uniform(5, 250))};
            net += item.quantity * item.price;
        }
        // Removes the binary remainder of the sum before tax and cost are taken from it: a net of
        // 100 gives 20 tax and a cost of 120.
        net = round2(net);
        const QString poid = numbered(QStringLiteral("PO-") + v.id + QLatin1Char('-'), i + 1, 1);
        const QString& supplier = anyOf(fleet_.dealers);
        const QString& site = anyOf(fleet_.sites);
        orders_.insert({{"POID", poid},
                        {"PURCHASEDATE", date(day)},
                        {"PURCHASER", anyOf(fleet_.technicians)},
                        {"SUPPLIER", supplier},
                        {"NET", net},
                        {"TAXPERCENT", 20.0},
                        {"TAXVALUE", round2(net * 0.2)},
                        {"COST", round2(net * 1.2)},
                        {"EXPECTEDDATE", date(expected)},
                        {"STATUS", open ? "Ordered" : "Received"},
                        {"CLOSEDATE", open ? Value() : Value(stamp(expected))},
                        {"CLOSED", !open},
                        {"CREATEDBY", kAdmin},
                        {"CREATEDON", stamp(day)},
                        {"ACCOUNT", "6200 Maintenance"},
                        {"SITE", site}});
        // Written with the quantities and prices that made up the net, so the rows add up to the
        // order. The open quantity is the full one until the order is received, then 0.
        for (const Item& item : items) {
            orderItems_.insert({{"POID", poid},
                                {"PARTNUMBER", *item.part},
                                {"DEALER", supplier},
                                {"QUANTITY", double(item.quantity)},
                                {"MEASURE", "Piece"},
                                {"UNITPRICE", item.price},
                                {"TOTALPRICE", round2(item.quantity * item.price)},
                                {"OPENORDER", open ? double(item.quantity) : 0.0},
                                {"CREATEDBY", kAdmin},
                                {"CREATEDON", stamp(day)},
                                {"SITE", site}});
        }
    }
}

// Every person's trainings: the earlier one closed, the later one valid
// until its expiration. Some drivers carry a penalty that expires.
void DueWriter::people() {
    std::vector<QString> everyone = fleet_.drivers;
    // Drivers come first, then technicians. Someone in both lists is treated as two persons and
    // gets two sets of trainings.
    everyone.insert(everyone.end(), fleet_.technicians.begin(), fleet_.technicians.end());
    static const char* const kTrainings[] = {"Safety training", "Eco driving", "Load securing"};
    for (std::size_t p = 0; p < everyone.size(); ++p) {
        for (int i = 0; i < kTrainingsPerPerson; ++i) {
            // The last training is the valid one and draws its state; earlier ones ran out 30 to
            // 730 days ago and are closed.
            const bool current = i + 1 == kTrainingsPerPerson;
            const int expiration =
                current ? dueDay(draw(), 1095) : today_ - random_.between(30, 730);
            const int day = std::min(expiration - 1095, today_ - 1);
            // Person and training number together choose the name, so consecutive trainings of a
            // person differ and neighbouring persons begin with different ones: person 0 with
            // Safety training, person 1 with Eco driving.
            trainings_.insert({{"PERSON", everyone[p]},
                               {"NAME", kTrainings[(p + std::size_t(i)) % 3]},
                               {"TRAININGTYPE", kTrainings[(p + std::size_t(i)) % 3]},
                               {"DATE", date(day)},
                               {"EXPIRATION", date(expiration)},
                               {"STATUS", "Completed"},
                               {"RESULT", "Passed"},
                               {"TRAINER", "Fleet academy"},
                               {"CLOSED", !current},
                               {"CREATEDBY", kAdmin},
                               {"CREATEDON", stamp(day)}});
        }
    }
    static const char* const kPenalties[] = {"Speeding", "Parking violation", "Red light"};
    for (std::size_t d = 0; d < fleet_.drivers.size(); ++d) {
        if (!random_.chance(0.4))
            continue;
        // Starts over when there are more drivers than vehicles: with 10 vehicles driver 12 gets
        // the vehicle at index 2. This needs a vehicle, which writeDueItems() makes sure of.
        const DueVehicle& v = fleet_.vehicles[d % fleet_.vehicles.size()];
        const bool closed = random_.chance(0.25);
        // A closed penalty has expired and isn't counted. The date lies two years before the
        // expiration, or yesterday if that would be later.
        const int expiration = dueDay(closed ? Due::Overdue : draw(), 730);
        const int day = std::min(expiration - 730, today_ - 1);
        const char* type = kPenalties[static_cast<std::size_t>(random_.below(3))];
        // A closed penalty is always paid, and no chance is drawn for it; an open one is paid
        // seven times in ten.
        penalties_.insert({{"NAME", type},
                           {"PERSON", fleet_.drivers[d]},
                           {"VEHICLEID", v.id},
                           {"DATE", date(day)},
                           {"DOCID", number('F', 9)},
                           {"TYPE", type},
                           {"LOCATION", QString::fromLatin1(random_.pick(kCities))},
                           {"REPEATED", 0},
                           {"FINE", round2(random_.uniform(20, 300))},
                           {"EXPIRATION", date(expiration)},
                           {"PAID", closed || random_.chance(0.7)},
                           {"CLOSED", closed},
                           {"CREATEDBY", kAdmin},
                           {"CREATEDON", stamp(day)}});
    }
}

} // namespace

// Tests the lists before the writer exists, so nothing has been written when it throws. The writer
// picks from these lists or divides by their size, neither of which works on an empty one. Drivers
// may be missing: then there are no penalties, and the trainings are those of the technicians.
DueRows writeDueItems(Connection& db, const DueFleet& fleet, std::uint64_t seed) {
    if (fleet.vehicles.empty() || fleet.technicians.empty() || fleet.dealers.empty() ||
        fleet.sites.empty())
        throw EConvertError(QStringLiteral("due items need vehicles, technicians, dealers, sites"));
    return DueWriter(db, fleet, seed).run();
}

} // namespace fleet
