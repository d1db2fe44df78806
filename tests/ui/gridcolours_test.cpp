/*
 * Pins the background, text colour and boldness that prepareCell gives a grid cell under the
 * declared colour rules. A case names a grid and the fields of one row; style() finds the grid's
 * rule, builds the row as bound constants selected from an in-memory database, and passes both to
 * prepareCell with the settings, date and odometer from inputs(). Because the date is the fixed
 * kToday and due dates are written as offsets from it, results do not depend on the clock. Cases
 * where the background alone varies go through expectBackgrounds, while the tests of selection,
 * current cell and failures compare the parts of the CellStyle themselves.
 */
#include "ui/gridcolours.h"

#include "app/mainpagegrids.h"
#include "app/pages.h"
#include "base/mainini.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/dbmodule.h"
#include "data/tables/tabledef.h"
#include "support/qtprinters.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace gc = gridcolour;

namespace {

// The insurance cases in the palette B test spell out timestamps around this date, so changing it
// means changing them too.
const QDate kToday(2026, 3, 5);

// Today plus `days`, as a DATE column stores it.
Value day(int days) {
    // day(15) gives the text "2026-03-20" and day(-1) gives "2026-03-04".
    return Value(kToday.addDays(days).toString(QStringLiteral("yyyy-MM-dd")));
}

using Fields = std::vector<std::pair<const char*, Value>>;

// One row holding the given fields, read through a real dataset.
class OneRow {
public:
    // The SELECT has no FROM clause, so it yields exactly one row. CLOSED 0 and REMINDER null
    // become SELECT :p0 AS "CLOSED", :p1 AS "REMINDER".
    explicit OneRow(const Fields& fields) {
        db_.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
        QStringList columns;
        Dataset::Params params;
        for (const auto& [name, value] : fields) {
            // The number is taken before the parameter is appended, so names run from :p0 and
            // match the order of the columns.
            const QString param = QStringLiteral(":p%1").arg(params.size());
            columns << param + QStringLiteral(" AS \"%1\"").arg(QLatin1String(name));
            params.emplace_back(param, value);
        }
        ds_ = std::make_unique<Dataset>(QStringLiteral("tblT"), QString());
        // Values are bound rather than written into the text, so a null, an empty string and a
        // number reach the dataset as different things. The cases rely on that difference.
        ds_->setSql(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")),
                    std::move(params));
        ds_->open(db_);
    }
    Row row() const { return ds_->row(0); }

private:
    // Declared before the dataset so that it is destroyed after it; the dataset was opened on this
    // connection.
    Connection db_;
    std::unique_ptr<Dataset> ds_;
};

// The odometer is text, and an empty one means that none is known, which makes the rules skip
// their odometer comparison. The reminder margins stay at their defaults, and the boundary cases
// count on these being 15 days and 500.
GridColourInputs inputs(bool coloured = true, const char* odometer = "") {
    GridColourInputs in;
    in.settings.colouredGrid = coloured;
    in.today = kToday;
    in.currentOdometer = QLatin1String(odometer);
    return in;
}

// Every colour rule: the Main page's and those the pages declare.
std::vector<const GridColourRule*> allColourRules() {
    std::vector<const GridColourRule*> rules = {&kVehicleListColours};
    for (const PageRegistration& r : pageRegistrations())
        rules.insert(rules.end(), r.gridColours.begin(), r.gridColours.end());
    return rules;
}

// Returns null for a grid without a rule instead of failing, since one test asks for just such a
// grid. The first match wins, so a second rule for the same grid would go unnoticed here.
const GridColourRule* colourRuleOf(const char* grid) {
    for (const GridColourRule* rule : allColourRules()) {
        // Wrapping both sides compares the characters; comparing the bare pointers would compare
        // addresses.
        if (QLatin1String(rule->grid) == QLatin1String(grid))
            return rule;
    }
    return nullptr;
}

// With no position given, the cell is neither selected nor current, so the result shows the rule's
// own colours.
CellStyle style(const char* grid, const Fields& fields, const GridColourInputs& in,
                CellPosition position = {}) {
    const GridColourRule* rule = colourRuleOf(grid);
    if (!rule) {
        // Records the failure without ending the test, so the caller carries on with a default
        // style.
        ADD_FAILURE() << "no rule for " << grid;
        return {};
    }
    // The row's dataset has to stay open while prepareCell reads it, hence the named local.
    OneRow row(fields);
    return prepareCell(*rule, row.row(), in, position);
}

// The members are filled by position in the tables below: label, grid, fields, current odometer as
// text (empty for none), expected background.
struct BackgroundCase {
    const char* what;
    const char* grid;
    Fields fields;
    const char* currentOdometer;
    GridColour expected;
};

// The ASSERT inside leaves this helper alone: the remaining cases of the table are skipped, but
// the calling test goes on.
void expectBackgrounds(const std::vector<BackgroundCase>& cases) {
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CellStyle s = style(c.grid, c.fields, inputs(true, c.currentOdometer));
        // The message is streamed only when the expectation fails, which is when there is a
        // failure to dereference.
        EXPECT_FALSE(s.failure) << s.failure->message.toStdString();
        // Must end the loop, because the next line dereferences the background.
        ASSERT_TRUE(s.background);
        EXPECT_EQ(*s.background, c.expected) << std::hex << *s.background;
        // The cases pass no selected row, and bold belongs to the selected row's style.
        EXPECT_FALSE(s.bold);
    }
}

} // namespace

// The expected numbers are written red, green, blue: 0x0073AA is red 0, green 0x73, blue 0xAA.
// Some colours share a value, such as DueSetA and FuelFull with 0xB0ECA6, so an expectation on one
// of these cannot tell it from the other.
TEST(GridColourPalette, ValuesAreBlueGreenRedOfTheirColours) {
    const std::vector<std::pair<GridColour, std::uint32_t>> colours = {
        {gc::SelectedBackground, 0x0073AA},
        {gc::SelectedText, 0xFFFFFF},
        {gc::OpenA, 0xAAD5FF},
        {gc::ClosedA, 0xDADADA},
        {gc::DueSetA, 0xB0ECA6},
        {gc::DueSoonA, 0xFFFFC1},
        {gc::OverdueA, 0xFF9393},
        {gc::OpenB, 0x9BE68E},
        {gc::DueSoonB, 0xFFFF93},
        {gc::OverdueB, 0xFF6262},
        {gc::ClosedB, 0xD4D4D4},
        {gc::FuelMissed, 0xFFE4CA},
        {gc::FuelPartial, 0xDBF5D6},
        {gc::FuelFull, 0xB0ECA6},
        {gc::SqlCurrentCell, 0xFF0000},
        {gc::CurrentCellText, 0xFFFFFF},
    };
    for (const auto& [colour, rgb] : colours) {
        EXPECT_EQ(toRgb(colour), rgb) << std::hex << colour;
        EXPECT_FALSE(isSystemColour(colour));
    }
    // A system colour has no fixed number to compare, which is why it is missing from the table
    // above.
    EXPECT_TRUE(isSystemColour(gc::HotLight));
}

// Rules name their fields as plain text, so a misspelt field would otherwise surface as a failure
// when a cell is drawn. Looking each one up in the table definition finds it here.
TEST(GridColourRules, EveryGridOnceOverFieldsItsTableHas) {
    // Fields the rules of their own read, besides those in the table.
    const std::map<GridColourKind, std::vector<const char*>> fixedFields = {
        {GridColourKind::Fuel, {"MISSED", "FULL"}},
        {GridColourKind::Stock, {"INSTOCK"}},
        {GridColourKind::WorkOrderItems, {"CLOSED", "DUEDATE"}},
        {GridColourKind::Users, {"ADMINISTRATOR", "USERNAME"}},
        {GridColourKind::Messages, {"STATUS"}},
    };
    std::set<std::string> grids;
    // Rules without a dataset still count towards the total and must still be unique, but there is
    // no table to check their fields against.
    for (const GridColourRule* declared : allColourRules()) {
        const GridColourRule& rule = *declared;
        SCOPED_TRACE(rule.grid);
        // The insertion reports false for a grid already seen. A duplicate matters because
        // colourRuleOf would return the first of the two and ignore the other.
        EXPECT_TRUE(grids.insert(rule.grid).second);
        if (!rule.dataset)
            continue;
        const TableDef* table = findTable(QString::fromLatin1(rule.dataset->table));
        ASSERT_NE(table, nullptr) << rule.dataset->name;
        // Entries are null where a rule has no such field; the loop below skips them.
        std::vector<const char*> fields = {rule.flag, rule.date, rule.secondDate, rule.odometer};
        // Kinds missing from the map read nothing beyond the fields named in the rule, so nothing
        // is added for them.
        if (const auto it = fixedFields.find(rule.kind); it != fixedFields.end())
            fields.insert(fields.end(), it->second.begin(), it->second.end());
        for (const char* field : fields) {
            if (field) {
                EXPECT_NE(table->findColumn(QString::fromLatin1(field)), nullptr) << field;
            }
        }
        // Holds in both directions: a rule that is open unconditionally must name no flag, and a
        // rule with any other condition must name one.
        EXPECT_EQ(rule.openWhen == OpenWhen::Always, rule.flag == nullptr);
    }
    // A colour rule added or dropped on any page changes this number.
    EXPECT_EQ(grids.size(), 62u);
    EXPECT_EQ(colourRuleOf("DBGrid1"), nullptr);
}

// With the margin of 15 days, a date 15 or more days ahead is set, 0 to 14 days ahead is soon, and
// before today is overdue. The flag is tested ahead of the date, so a closed record stays grey
// however late it is. What closes a record depends on the rule: CLOSED or INACTIVE at 1, but INUSE
// at 0.
TEST(GridColourRules, PaletteADueDateAtItsBoundaries) {
    // An unset field is listed as null rather than left out, because a field absent from the row
    // comes back as a failure instead of as unset.
    expectBackgrounds({
        {"no reminder: open", "DBGrid10", {{"CLOSED", 0}, {"REMINDER", nullptr}}, "", gc::OpenA},
        {"empty reminder text is unset",
         "DBGrid10",
         {{"CLOSED", 0}, {"REMINDER", ""}},
         "",
         gc::OpenA},
        {"null flag counts as not closed",
         "DBGrid10",
         {{"CLOSED", nullptr}, {"REMINDER", nullptr}},
         "",
         gc::OpenA},
        {"due in exactly 15 days: set, not soon",
         "DBGrid10",
         {{"CLOSED", 0}, {"REMINDER", day(15)}},
         "",
         gc::DueSetA},
        {"due in 14 days: soon",
         "DBGrid10",
         {{"CLOSED", 0}, {"REMINDER", day(14)}},
         "",
         gc::DueSoonA},
        {"due today: soon, not overdue",
         "DBGrid10",
         {{"CLOSED", 0}, {"REMINDER", day(0)}},
         "",
         gc::DueSoonA},
        {"due yesterday: overdue",
         "DBGrid10",
         {{"CLOSED", 0}, {"REMINDER", day(-1)}},
         "",
         gc::OverdueA},
        {"closed stays grey though overdue",
         "DBGrid10",
         {{"CLOSED", 1}, {"REMINDER", day(-1)}},
         "",
         gc::ClosedA},
        {"closed service with overdue date",
         "DBGrid9",
         {{"CLOSED", 1}, {"DUEDATE", day(-30)}, {"DUEODOMETER", 1}},
         "10000",
         gc::ClosedA},
        {"tire in use, check overdue",
         "DBGrid16",
         {{"INUSE", 1}, {"CHECKDATE", day(-1)}},
         "",
         gc::OverdueA},
        {"tire not in use", "DBGrid16", {{"INUSE", 0}, {"CHECKDATE", day(-1)}}, "", gc::ClosedA},
        {"inventory tire inactive", "DBGrid57", {{"INACTIVE", 1}}, "", gc::ClosedA},
        {"inventory tire active", "DBGrid57", {{"INACTIVE", 0}}, "", gc::OpenA},
        {"people without due field", "DBGrid12", {{"ACTIVE", 1}}, "", gc::OpenA},
    });
}

// The due odometer minus the current one is held against the margin of 500. From 10000, a due
// value of 10500 leaves 500 and is set, 10499 leaves 499 and is soon, 10000 leaves 0 and is still
// soon, and 9999 is overdue. Where date and odometer are both due, the more urgent colour shows: a
// date 30 days off with an odometer at 9999 is overdue.
TEST(GridColourRules, PaletteADueOdometerAtItsBoundaries) {
    // CLOSED stays 0, since a closed record would turn grey before its date or odometer was looked
    // at.
    const auto service = [](Value date, Value odometer) {
        return Fields{{"CLOSED", 0}, {"DUEDATE", std::move(date)}, {"DUEODOMETER", odometer}};
    };
    // Without a current odometer the due odometer counts for nothing: 9999 with no date ends as
    // open, and with a date 30 days off it ends as set by the date alone. The recurring task has
    // 10200 - 10000 = 200 left, under 500, so it is soon.
    expectBackgrounds({
        {"exactly the margin below: set, not soon", "DBGrid9", service(nullptr, 10500), "10000",
         gc::DueSetA},
        {"one less than the margin: soon", "DBGrid9", service(nullptr, 10499), "10000",
         gc::DueSoonA},
        {"odometer reached: soon, not overdue", "DBGrid9", service(nullptr, 10000), "10000",
         gc::DueSoonA},
        {"odometer passed: overdue", "DBGrid9", service(nullptr, 9999), "10000", gc::OverdueA},
        {"no current odometer: odometer skipped", "DBGrid9", service(nullptr, 9999), "", gc::OpenA},
        {"no current odometer: date tests alone", "DBGrid9", service(day(30), 9999), "",
         gc::DueSetA},
        {"date overdue, odometer far", "DBGrid9", service(day(-1), 20000), "10000", gc::OverdueA},
        {"date far, odometer overdue", "DBGrid9", service(day(30), 9999), "10000", gc::OverdueA},
        {"date soon, odometer far", "DBGrid9", service(day(3), 20000), "10000", gc::DueSoonA},
        {"both far", "DBGrid9", service(day(30), 20000), "10000", gc::DueSetA},
        {"recurring task by odometer",
         "DBGrid38",
         {{"ACTIVE", 1}, {"NEXTDATE", nullptr}, {"NEXTODO", 10200}},
         "10000",
         gc::DueSoonA},
    });
}

// Two dates combine like a date and an odometer, with the more urgent one deciding: one day past
// and one day ahead together give overdue. Parts used have no flag in their row and turn grey when
// neither warranty field is set. An odometer warranty that cannot be compared, for want of a
// current odometer, still counts as a warranty and gives the open colour.
TEST(GridColourRules, PaletteAWithTwoDatesAndPartsUsed) {
    // ACTIVE is fixed at 1 here, so the inactive vehicle writes its fields out by hand.
    const auto vehicle = [](Value renewal, Value inspection) {
        return Fields{{"ACTIVE", 1},
                      {"RENEWAL", std::move(renewal)},
                      {"NEXTINSPECTION", std::move(inspection)}};
    };
    // No flag field is passed, because what decides between open and grey is whether either
    // warranty field holds a value.
    const auto part = [](Value date, Value odometer) {
        return Fields{{"WARRANTYDAY", std::move(date)}, {"WARRANTYODO", std::move(odometer)}};
    };
    expectBackgrounds({
        {"vehicle: both far", "DBGrid3", vehicle(day(40), day(50)), "", gc::DueSetA},
        {"vehicle: second soon", "DBGrid3", vehicle(day(40), day(1)), "", gc::DueSoonA},
        {"vehicle: first overdue, second soon", "DBGrid3", vehicle(day(-1), day(1)), "",
         gc::OverdueA},
        {"vehicle: only the second, overdue", "DBGrid3", vehicle(nullptr, day(-5)), "",
         gc::OverdueA},
        {"vehicle: only the first, soon", "DBGrid3", vehicle(day(2), nullptr), "", gc::DueSoonA},
        {"vehicle: none set", "DBGrid3", vehicle(nullptr, nullptr), "", gc::OpenA},
        {"vehicle: inactive",
         "DBGrid3",
         {{"ACTIVE", 0}, {"RENEWAL", day(-1)}, {"NEXTINSPECTION", nullptr}},
         "",
         gc::ClosedA},
        {"part used: no warranty ends grey", "DBGrid35", part(nullptr, nullptr), "10000",
         gc::ClosedA},
        {"part used: odometer warranty, no current odometer", "DBGrid35", part(nullptr, 20000), "",
         gc::OpenA},
        {"part used: warranty ends soon", "DBGrid35", part(day(5), nullptr), "", gc::DueSoonA},
        {"part used: odometer warranty passed", "DBGrid35", part(day(100), 9000), "10000",
         gc::OverdueA},
    });
}

// Palette B has no colour for a date that is merely set: 15 days ahead looks the same as no date,
// and 14 days ahead is soon. A time of day does not make today late, so 10:00 on the current date
// is soon, whereas 23:59:59 the evening before is overdue.
TEST(GridColourRules, PaletteB) {
    // The odometer is tested after the date and its result replaces the date's. With the date a
    // day past and 10400 - 10000 = 400 left, the answer is soon, not overdue, so swapping the two
    // tests would change the colour.
    const auto warranty = [](int closed, Value date, Value odometer) {
        return Fields{
            {"CLOSED", closed}, {"EXPDATE", std::move(date)}, {"EXPODO", std::move(odometer)}};
    };
    expectBackgrounds({
        {"licence inactive", "DBGrid48", {{"ACTIVE", 0}, {"EXPDATE", day(-1)}}, "", gc::ClosedB},
        {"licence without date", "DBGrid48", {{"ACTIVE", 1}, {"EXPDATE", nullptr}}, "", gc::OpenB},
        {"licence far: no colour for a set date",
         "DBGrid48",
         {{"ACTIVE", 1}, {"EXPDATE", day(15)}},
         "",
         gc::OpenB},
        {"licence soon", "DBGrid48", {{"ACTIVE", 1}, {"EXPDATE", day(14)}}, "", gc::DueSoonB},
        {"licence expired", "DBGrid48", {{"ACTIVE", 1}, {"EXPDATE", day(-1)}}, "", gc::OverdueB},
        {"insurance due later today: not overdue",
         "DBGrid56",
         {{"ACTIVE", 1}, {"DUEDATE", "2026-03-05 10:00:00"}},
         "",
         gc::DueSoonB},
        {"insurance due last night",
         "DBGrid56",
         {{"ACTIVE", 1}, {"DUEDATE", "2026-03-04 23:59:59"}},
         "",
         gc::OverdueB},
        {"warranty: odometer tested last, its soon wins", "DBGrid51", warranty(0, day(-1), 10400),
         "10000", gc::DueSoonB},
        {"warranty: odometer passed", "DBGrid51", warranty(0, nullptr, 9000), "10000",
         gc::OverdueB},
        {"warranty: no current odometer", "DBGrid51", warranty(0, nullptr, 9000), "", gc::OpenB},
        {"warranty closed", "DBGrid51", warranty(1, day(-1), 9000), "10000", gc::ClosedB},
    });
}

// These kinds do not follow the flag-and-due scheme but borrow its colours. Fuel tests MISSED
// before FULL, so a missed full tank shows as missed, and nulls count as unset. Stock goes by
// sign: 0.5 is DueSetA, 0 or null is DueSoonA, and -1 is OverdueA.
TEST(GridColourRules, RulesOfTheirOwn) {
    // An open item has two outcomes: past due when its date lies before today, and DueSoonB
    // otherwise, with or without a date. A closed item ignores its date.
    const auto woItem = [](int closed, Value due) {
        return Fields{{"CLOSED", closed}, {"DUEDATE", std::move(due)}};
    };
    // Both fields matter. The names "admin" and "auto-admin" get their colour only together with
    // the administrator flag, and the match is case-sensitive: "Admin" is treated like any other
    // administrator.
    const auto user = [](int admin, const char* name) {
        return Fields{{"ADMINISTRATOR", admin}, {"USERNAME", name}};
    };
    expectBackgrounds({
        {"fuel missed and full", "DBGrid2", {{"MISSED", 1}, {"FULL", 1}}, "", gc::FuelMissed},
        {"fuel full", "DBGrid2", {{"MISSED", 0}, {"FULL", 1}}, "", gc::FuelFull},
        {"fuel partial", "DBGrid2", {{"MISSED", 0}, {"FULL", 0}}, "", gc::FuelPartial},
        {"fuel flags null",
         "DBGrid2",
         {{"MISSED", nullptr}, {"FULL", nullptr}},
         "",
         gc::FuelPartial},
        {"stock positive", "DBGrid33", {{"INSTOCK", 0.5}}, "", gc::DueSetA},
        {"stock zero", "DBGrid33", {{"INSTOCK", 0.0}}, "", gc::DueSoonA},
        {"stock empty reads as zero", "DBGrid33", {{"INSTOCK", nullptr}}, "", gc::DueSoonA},
        {"stock negative", "DBGrid33", {{"INSTOCK", -1}}, "", gc::OverdueA},
        {"item closed though past due", "DBGrid41", woItem(1, day(-3)), "", gc::OpenB},
        {"item past due", "DBGrid41", woItem(0, day(-1)), "", gc::OverdueB},
        {"item due today is not past", "DBGrid41", woItem(0, day(0)), "", gc::DueSoonB},
        {"item without due date", "DBGrid41", woItem(0, nullptr), "", gc::DueSoonB},
        {"ordinary user named admin", "DBGrid4", user(0, "admin"), "", gc::OpenB},
        {"built-in administrator", "DBGrid4", user(1, "admin"), "", gc::OverdueB},
        {"automatic administrator", "DBGrid4", user(1, "auto-admin"), "", gc::OverdueB},
        {"other administrator, name differs in case", "DBGrid4", user(1, "Admin"), "",
         gc::DueSoonB},
        {"message read", "DBGrid6", {{"STATUS", 1}}, "", gc::OpenB},
        {"message unread", "DBGrid6", {{"STATUS", 0}}, "", gc::DueSoonB},
    });
}

// Grids differ in what the switch turns off. For the expense grid it removes the rule's colours
// but leaves the selected row styled; the messages grid is coloured regardless of it; the users
// grid loses everything, its selection style included.
TEST(GridColourRules, SelectedRowAndTheColouredGridSwitch) {
    const Fields overdueExpense = {{"CLOSED", 0}, {"REMINDER", day(-1)}};
    const Fields adminUser = {{"ADMINISTRATOR", 1}, {"USERNAME", "admin"}};
    // The other members keep their defaults, so this is a selected row without a current cell.
    const CellPosition selected{.rowSelected = true};
    struct Case {
        const char* what;
        const char* grid;
        Fields fields;
        bool coloured;
        bool rowSelected;
        // An empty optional means that the rule sets no colour and the grid's own drawing stands.
        std::optional<GridColour> background;
        std::optional<GridColour> text;
        bool bold;
    };
    // With the switch on, a selected user keeps the role colour with black text and no bold,
    // unlike the selected row of the other grids here. DBGrid8 and DBGrid72 return no colour for
    // an unselected row even though their flags say inactive or closed.
    const std::vector<Case> cases = {
        {"off: record grid keeps its own colours", "DBGrid10", overdueExpense, false, false,
         std::nullopt, std::nullopt, false},
        {"off: selected row still styled", "DBGrid10", overdueExpense, false, true,
         gc::SelectedBackground, gc::SelectedText, true},
        {"on: selected row wins over overdue", "DBGrid10", overdueExpense, true, true,
         gc::SelectedBackground, gc::SelectedText, true},
        {"off: messages still coloured",
         "DBGrid6",
         {{"STATUS", 0}},
         false,
         false,
         gc::DueSoonB,
         std::nullopt,
         false},
        {"off: selected message",
         "DBGrid6",
         {{"STATUS", 0}},
         false,
         true,
         gc::SelectedBackground,
         gc::SelectedText,
         true},
        {"off: users grid shows its own selection", "DBGrid4", adminUser, false, true, std::nullopt,
         std::nullopt, false},
        {"on: selected user keeps role colour, black text", "DBGrid4", adminUser, true, true,
         gc::OverdueB, gc::Black, false},
        {"on: selected-row-only grid, row not selected",
         "DBGrid8",
         {{"ACTIVE", 0}},
         true,
         false,
         std::nullopt,
         std::nullopt,
         false},
        {"on: shared handler paints no rule here",
         "DBGrid72",
         {{"CLOSED", 1}},
         true,
         false,
         std::nullopt,
         std::nullopt,
         false},
        {"off: selected-row-only grid, selected",
         "DBGrid75",
         {{"ID", 1}},
         false,
         true,
         gc::SelectedBackground,
         gc::SelectedText,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CellStyle s =
            style(c.grid, c.fields, inputs(c.coloured), c.rowSelected ? selected : CellPosition{});
        EXPECT_EQ(s.background, c.background);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.bold, c.bold);
        // A read that fails early also leaves the background empty, so this shows that the empty
        // results above come from the rule itself.
        EXPECT_FALSE(s.failure);
    }
}

// A cell is painted when it is selected and also lies in the selected column; either one without
// the other leaves it alone. DBGrid5 has a background of its own, the other two use the system's
// HotLight.
TEST(GridColourRules, CurrentCellOfEditableGrids) {
    struct Case {
        const char* grid;
        CellPosition position;
        std::optional<GridColour> background;
    };
    const std::vector<Case> cases = {
        {"DBGrid21", {.cellSelected = true, .inSelectedColumn = true}, gc::HotLight},
        {"DBGrid23", {.cellSelected = true, .inSelectedColumn = true}, gc::HotLight},
        {"DBGrid5", {.cellSelected = true, .inSelectedColumn = true}, gc::SqlCurrentCell},
        {"DBGrid21", {.cellSelected = true, .inSelectedColumn = false}, std::nullopt},
        {"DBGrid5", {.rowSelected = true, .inSelectedColumn = true}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        // Neither the switch nor the selected row plays a part.
        for (const bool coloured : {false, true}) {
            // The field is a filler: the expected colours depend on the grid and the position, not
            // on the value.
            const CellStyle s = style(c.grid, {{"VALUE", "x"}}, inputs(coloured), c.position);
            EXPECT_EQ(s.background, c.background);
            // The text colour comes and goes with the background, so one expected value decides
            // both.
            EXPECT_EQ(s.text, c.background ? std::optional(gc::CurrentCellText) : std::nullopt);
            EXPECT_FALSE(s.bold);
        }
    }
}

// The colour reached before the error shows how far the rule got. A missing REMINDER leaves OpenA,
// set from the flag. The text "05/03/2026" and the odometer "ten" leave DueSetA, because a due
// value that is present sets that colour before it is converted. A missing flag fails before any
// colour is chosen.
TEST(GridColourRules, AFailureKeepsTheColoursSetSoFarAndIsReportedByName) {
    // The cells are passed as selected on purpose: since the error ends the work first, neither
    // the selected background nor bold may appear.
    const CellPosition selected{.rowSelected = true};
    struct Case {
        const char* what;
        const char* grid;
        Fields fields;
        const char* currentOdometer;
        std::optional<GridColour> background;
        const char* errorClass;
    };
    const std::vector<Case> cases = {
        {"field missing from the dataset",
         "DBGrid10",
         {{"CLOSED", 0}},
         "",
         gc::OpenA,
         "EDatabaseError"},
        {"flag missing", "DBGrid42", {{"DUEDATE", day(1)}}, "", std::nullopt, "EDatabaseError"},
        {"due date that is no date",
         "DBGrid10",
         {{"CLOSED", 0}, {"REMINDER", "05/03/2026"}},
         "",
         gc::DueSetA,
         "EConvertError"},
        {"current odometer that is no number",
         "DBGrid9",
         {{"CLOSED", 0}, {"DUEDATE", nullptr}, {"DUEODOMETER", 10000}},
         "ten",
         gc::DueSetA,
         "EConvertError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CellStyle s = style(c.grid, c.fields, inputs(true, c.currentOdometer), selected);
        // Has to stop the test, because the next line dereferences the failure.
        ASSERT_TRUE(s.failure);
        EXPECT_EQ(s.failure->className, QLatin1String(c.errorClass));
        EXPECT_EQ(s.background, c.background);
        EXPECT_FALSE(s.bold);
    }

    // Both references need their rule to exist; the cases above have already looked up the same
    // two grids.
    const GridColourRule& workOrders = *colourRuleOf("DBGrid42");
    const GridColourRule& expenses = *colourRuleOf("DBGrid10");
    EXPECT_EQ(handlerName(expenses), QStringLiteral("DBGrid10PrepareCanvas"));
    // The members are the error's class name and its message; the dialog text puts the message
    // first and the class in brackets.
    const CaughtError error{QStringLiteral("EDatabaseError"), QStringLiteral("no CLOSED")};
    EXPECT_EQ(failureDialogText(workOrders, error),
              QStringLiteral("DBGrid42PrepareCanvas: no CLOSED (EDatabaseError)"));
    // The same error yields an empty text for this rule, so whether there is something to show
    // depends on the rule, not on the error.
    EXPECT_EQ(failureDialogText(expenses, error), QString());
}

// The boundary cases rest on the defaults; here other margins are stored and read back to show
// that the rules follow the settings.
TEST(GridColourRules, SwitchAndMarginsComeFromTheSettingsFile) {
    TempFolder folder;
    MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
    // Nothing has been set yet, so these are the defaults: colours off, 15 days, 500 on the
    // odometer.
    GridColourSettings settings = readGridColourSettings(ini);
    EXPECT_FALSE(settings.colouredGrid);
    EXPECT_EQ(settings.reminderDays, 15);
    EXPECT_EQ(settings.reminderOdometer, 500);

    ini.set(keys::ColouredGrid, true);
    ini.set(keys::DefaultReminderDay, 30);
    ini.set(keys::DefaultReminderOdometer, 1000);
    GridColourInputs in = inputs(true, "10000");
    // Replaces the whole settings member, including the switch that inputs() turned on, so the
    // next check sees what was stored.
    in.settings = readGridColourSettings(ini);
    EXPECT_TRUE(in.settings.colouredGrid);

    struct Case {
        Value date;
        Value odometer;
        GridColour expected;
    };
    // With margins of 30 and 1000, 30 days ahead is set and 29 is soon. From 10000, a due value of
    // 11000 leaves 1000 and is set, while 10999 leaves 999 and is soon.
    const std::vector<Case> cases = {
        {day(30), nullptr, gc::DueSetA},
        {day(29), nullptr, gc::DueSoonA},
        {nullptr, 11000, gc::DueSetA},
        {nullptr, 10999, gc::DueSoonA},
    };
    for (const Case& c : cases) {
        const CellStyle s =
            style("DBGrid9", {{"CLOSED", 0}, {"DUEDATE", c.date}, {"DUEODOMETER", c.odometer}}, in);
        // An empty background compares unequal to the expected colour, so no separate check for a
        // value is needed.
        EXPECT_EQ(s.background, c.expected)
            << c.date.toString().toStdString() << " " << c.odometer.toString().toStdString();
    }
}
