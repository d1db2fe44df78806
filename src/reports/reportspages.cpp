/*
 * Describes the SQL, query maker, report and search pages to the page registry: how each is
 * created, its ribbon button, what happens on entry and what its home button does. The entries are
 * plain data with a few callbacks, and the registry joins them to the widgets by object name. A
 * name such as btnHome32 or btnCancelReport must therefore match the one the page gives its
 * button.
 */
#include "reports/reportspages.h"

#include "reports/querymakerpage.h"
#include "reports/reportpage.h"
#include "reports/reportsdatasets.h"
#include "reports/resultgrids.h"
#include "reports/searchpage.h"
#include "reports/sqlpage.h"

using namespace moduledef;

namespace {

using S = LeaveStep::Kind;

// The list holds the user's own reports and the public ones, the buttons
// follow its first row.
void reportsEntry(PageEntry& entry) {
    // The order matters: the list is opened and set to its first row before the button states are
    // worked out from the current record, and the page is shown only after both.
    entry.runRoutine(routine<&ReportPage::LoadReportList>());
    entry.runRoutine(routine<&ReportPage::DBGrid43CellClick>());
    entry.showPage();
    entry.setActiveModule();
}

// Takes the plain leave-only handler and gives it the page's own final steps; an empty list, as
// for the search page, leaves nothing further to do.
HomeHandler home(std::vector<LeaveStep> final) {
    HomeHandler h = leaveOnlyHome();
    h.final = std::move(final);
    return h;
}

} // namespace

// The pages prepare themselves in different ways: SQL and query maker in onShow, the report page
// through reportsEntry, and search by loading its tables as a switch step ahead of page(). The
// query maker and the report page both close tblStatistics on the way home, since they share that
// dataset; the report page cancels its edits first.
std::vector<PageRegistration> reportPages() {
    return {
        {.page = QStringLiteral("tab6"),
         .place = {6, "SQL"},
         .homeButtons = {QStringLiteral("btnHome19")},
         .create = makePage<SqlPage>(),
         .ribbon = {{.button = "mbtn3",
                     .pane = "spkpanel2",
                     .slot = 3,
                     .caption = "SQL",
                     .textId = "mbtn3_1"}},
         .onShow = [](QWidget& page, PageShell&) { static_cast<SqlPage&>(page).pageShown(); },
         .switches =
             {{.button = "mbtn3", .module = 3, .page = "tab6", .key = "sql", .steps = {page()}}},
         .pageKeys = {{.key = "sql"}},
         .homeHandlers = {home({{S::MarkSeen}})},
         .gridColours = {&kSqlResultColours}},
        {.page = QStringLiteral("tab3"),
         .place = {3, "Querymaker"},
         .homeButtons = {QStringLiteral("btnHome31")},
         .create = makePage<QueryMakerPage>(),
         .ribbon = {{.button = "mbtn15",
                     .pane = "spkpanel16",
                     .slot = 1,
                     .caption = "Querymaker",
                     .textId = "mbtn15_1"}},
         .onShow = [](QWidget& page,
                      PageShell&) { static_cast<QueryMakerPage&>(page).pageShown(); },
         .switches = {{.button = "mbtn15", .module = 15, .key = "querymaker", .steps = {page()}}},
         .pageKeys = {{.key = "querymaker"}},
         .homeHandlers = {home({closes(reports::tblStatistics)})}},
        {.page = QStringLiteral("tab33"),
         .place = {33, "Report"},
         .homeButtons = {QStringLiteral("btnHome32")},
         .datasets = {&reports::tblStatistics, &reports::tblReport},
         .create = makePage<ReportPage>(),
         .ribbon = {{.button = "mbtn45",
                     .pane = "spkpanel16",
                     .slot = 2,
                     .caption = "Reports",
                     .textId = "mbtn45_1"}},
         .onEnter = reportsEntry,
         .switches = {{.button = "mbtn45", .module = 45, .key = "reports"}},
         .pageKeys = {{.key = "reports"}},
         .homeHandlers = {home({{S::Cancel, "btnCancelReport"}, closes(reports::tblStatistics)})}},
        {.page = QStringLiteral("tab42"),
         .place = {42, "Search"},
         .homeButtons = {QStringLiteral("btnHome44")},
         .create = makePage<SearchPage>(),
         .ribbon = {{.button = "btnSearch",
                     .pane = "spkpanel8",
                     .slot = 2,
                     .caption = "Search",
                     .enabled = true}},
         .switches = {{.button = "btnSearch",
                       .module = 25,
                       .key = "search",
                       .steps = {run<&SearchPage::LoadSearchTables>(), page()}}},
         .pageKeys = {{.key = "search"}},
         .homeHandlers = {home({})},
         .gridColours = {&kSearchResultColours}},
    };
}
