/*
 * Gathers the page registrations of the module folders into one list and checks that list against
 * the module table, the data module and the table definitions. pageRegistrations() calls each
 * folder's function and completes what it returns; the datasets and the checks are then derived
 * from that list. The checks collect lines of text instead of stopping at the first mistake, and
 * checkPageRegistry joins them into one exception.
 */
#include "app/pages.h"

#include "analysis/analysispages.h"
#include "app/moduletable.h"
#include "base/texttable.h"
#include "calculators/calculatorspages.h"
#include "consumptions/consumptionspages.h"
#include "core/exceptions.h"
#include "costs/costpages.h"
#include "data/dbmodule.h"
#include "data/tables/tabledef.h"
#include "dbimport/dbimportpages.h"
#include "depreciation/depreciationpages.h"
#include "fleet/fleetpages.h"
#include "fuel/fuelpages.h"
#include "maker/makerpages.h"
#include "masterdata/documentpages.h"
#include "masterdata/masterdatapages.h"
#include "messages/messagespages.h"
#include "online/onlinepages.h"
#include "parts/partspages.h"
#include "purchasing/purchasingpages.h"
#include "reminders/reminderspages.h"
#include "reports/reportspages.h"
#include "services/servicepages.h"
#include "services/servicepartpages.h"
#include "sites/sitespages.h"
#include "statistics/statisticspages.h"
#include "stock/stockpages.h"
#include "tasks/taskspages.h"
#include "tires/tirespages.h"
#include "travelorders/travelorderspages.h"
#include "trips/tripspages.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"
#include "users/userpages.h"
#include "vehicles/vehiclepages.h"
#include "workorders/workorderspages.h"

#include <QSet>

#include <algorithm>

namespace {

// The table a dataset of the data module reads, or nullptr.
const TableDef* tableOf(const DatasetDefinition* dataset) {
    return dataset ? findTable(QString::fromLatin1(dataset->table)) : nullptr;
}

// A page's Export button that names its columns names each once, and each a
// column of the table its dataset reads.
QStringList exportColumnProblems(const RecordDeclaration& d) {
    // With the columns ID, NAME, ID and a table that holds both, the result is the single line
    // that ID is named twice. A declaration without export columns is not checked at all. Where no
    // table is found, every column named counts as a problem, since nothing can supply it.
    QStringList problems;
    if (d.exportColumns.isEmpty())
        return problems;
    const TableDef* table = tableOf(d.dataset);
    QSet<QString> named;
    for (const QString& column : d.exportColumns) {
        if (named.contains(column))
            problems
                << QStringLiteral("%1 of %2 names %3 twice").arg(d.exportButton, d.page, column);
        named.insert(column);
        if (!table || !table->findColumn(column))
            problems << QStringLiteral("%1 of %2 names %3, no column of %4")
                            .arg(d.exportButton, d.page, column, d.datasetName());
    }
    return problems;
}

// A page's list pairs each field once with a title the text table holds or
// one of its own, and titles only the fields it shows: those it lists, or
// the columns of the page's table.
QStringList columnTitleProblems(const RecordDeclaration& d) {
    static const TextTable texts;
    QStringList problems;
    const TableDef* table = tableOf(d.dataset);
    QSet<QString> named;
    for (const ColumnTitle& c : d.columnTitles) {
        const QString field = QString::fromLatin1(c.field);
        if (named.contains(field))
            problems << QStringLiteral("%1 of %2 titles %3 twice").arg(d.grid, d.page, field);
        named.insert(field);
        // A title gets at most one of these two lines: a field the table lacks is not also
        // reported as not shown. An empty gridColumns means that the grid shows the table's own
        // columns, so the first test is enough there. Without a table only the listed columns can
        // be compared.
        if (table && !table->findColumn(field))
            problems << QStringLiteral("%1 of %2 titles %3, no column of %4")
                            .arg(d.grid, d.page, field, d.datasetName());
        else if (!d.gridColumns.isEmpty() && !d.gridColumns.contains(field))
            problems << QStringLiteral("%1 of %2 titles %3, which it does not show")
                            .arg(d.grid, d.page, field);
        // A title without a text id brings its own wording and needs no entry in the text table.
        if (c.textId && !texts.contains(c.textId))
            problems << QStringLiteral("%1 of %2 titles %3 with %4, no text of the table")
                            .arg(d.grid, d.page, field, QLatin1String(c.textId));
    }
    return problems;
}

// A page's list filter has three buttons and tests a flag of its table, which
// holds the vehicle or the site its scope needs.
QStringList listFilterProblems(const RecordDeclaration& d) {
    QStringList problems;
    if (!d.filter)
        return problems;
    const RecordDeclaration::ListFilter& f = *d.filter;
    if (f.radios.size() != 3)
        problems << QStringLiteral("the list filter of %1 has %2 buttons, not 3")
                        .arg(d.page)
                        .arg(f.radios.size());
    const TableDef* table = tableOf(d.dataset);
    // The flag is needed in every scope, and the scope adds at most one column. A filter with the
    // flag DONE and the scope Vehicle, for example, needs DONE and VEHICLEID; a table without
    // VEHICLEID then gives one line.
    QStringList needed{f.flag};
    if (f.scope == FilterScope::Vehicle)
        needed << QStringLiteral("VEHICLEID");
    if (f.scope == FilterScope::Site)
        needed << QStringLiteral("SITE");
    for (const QString& column : needed) {
        if (!table || !table->findColumn(column))
            problems << QStringLiteral("the list filter of %1 needs %2, no column of %3")
                            .arg(d.page, column, d.datasetName());
    }
    return problems;
}

} // namespace

// The order of this list is the order of the registrations and, through pageDatasets, of the
// datasets added to the data module. A new folder of pages takes part in the window and in the
// checks only once its function stands here.
std::vector<PageRegistration> pageRegistrations() {
    std::vector<PageRegistration> pages;
    for (auto folder :
         {userPages,        masterdataPages,   documentPages,    vehiclePages,    fuelPages,
          servicePages,     servicePartPages,  costPages,        partPages,       stockPages,
          purchasingPages,  taskPages,         workOrderPages,   reminderPages,   messagePages,
          statisticsPages,  depreciationPages, tirePages,        tripPages,       fleetPages,
          travelOrderPages, sitePages,         consumptionPages, calculatorPages, makerPages,
          onlinePages,      reportPages,       analysisPages,    importPages}) {
        for (PageRegistration& r : folder()) {
            // Completed before the move, as `r` is left without its contents afterwards.
            completeRegistration(r);
            pages.push_back(std::move(r));
        }
    }
    return pages;
}

std::vector<const DatasetDefinition*> pageDatasets(const std::vector<PageRegistration>& pages) {
    std::vector<const DatasetDefinition*> all;
    for (const PageRegistration& r : pages)
        all.insert(all.end(), r.datasets.begin(), r.datasets.end());
    return all;
}

void addPageDatasets(Tdbmodule& db) {
    // Built on the first call and kept for the whole run, so later modules get the same
    // definitions without registering the pages again. The list holds pointers, so the definitions
    // have to live as long as the program uses them.
    static const std::vector<const DatasetDefinition*> all = pageDatasets(pageRegistrations());
    db.add(all);
}

// Works in two passes. The first looks for names used twice, for pages nothing creates and for
// faults in the declarations; the second compares each page with the switches and Home handlers of
// the module table. The sets span all pages, so a button shared by two different pages is found as
// well as one repeated within a page.
QStringList pageRegistryProblems(const std::vector<PageRegistration>& pages) {
    const ModuleTable table(pages);
    QStringList problems = table.problems();
    QSet<QString> pageNames;
    QSet<QString> buttons;
    QSet<QString> datasets;
    // Starts with the data module's own datasets, so that a page which registers one of those
    // names again is reported too.
    for (const DatasetDefinition* def : Tdbmodule::ownDefinitions())
        datasets.insert(QString::fromLatin1(def->name));
    for (const PageRegistration& r : pages) {
        for (const DatasetDefinition* def : r.datasets) {
            const QString name = QString::fromLatin1(def->name);
            if (datasets.contains(name))
                problems << QStringLiteral("dataset %1 is registered twice").arg(name);
            datasets.insert(name);
        }
        if (pageNames.contains(r.page))
            problems << QStringLiteral("page %1 is registered twice").arg(r.page);
        pageNames.insert(r.page);
        if (!r.create)
            problems << QStringLiteral("page %1 has nothing that creates it").arg(r.page);
        // Collects the page's buttons from three places: the buttons it answers, the first, last
        // and export buttons of its declaration, and the radio buttons of its list filter. One
        // button found in two of these places counts as registered twice.
        QStringList named;
        for (const PageButton& b : r.buttons)
            named << b.button;
        if (r.declaration) {
            const RecordDeclaration d = r.declaration();
            for (const QString& b : {d.firstButton, d.lastButton, d.exportButton}) {
                // A declaration may go without some of these buttons. Their empty names must stay
                // out, or two pages without an Export button would be reported as sharing one.
                if (!b.isEmpty())
                    named << b;
            }
            if (d.filter)
                named << d.filter->radios;
            problems << exportColumnProblems(d) << listFilterProblems(d) << columnTitleProblems(d);
        }
        for (const QString& b : named) {
            if (buttons.contains(b))
                problems << QStringLiteral("button %1 is registered twice").arg(b);
            buttons.insert(b);
        }
    }

    for (const PageRegistration& r : pages) {
        // A page counts as opened when at least one switch of the module table names it, whichever
        // button leads there.
        const bool opened =
            std::any_of(table.switches().begin(), table.switches().end(),
                        [&](const SwitchMember& m) { return QLatin1String(m.page) == r.page; });
        if (!opened)
            problems << QStringLiteral("page %1 is no module page").arg(r.page);
        if (r.homeButtons.isEmpty())
            problems << QStringLiteral("page %1 has no Home button").arg(r.page);
        for (const QString& home : r.homeButtons) {
            if (!table.findHome(home))
                problems
                    << QStringLiteral("%1 of page %2 leads to no Home handler").arg(home, r.page);
        }
    }
    return problems;
}

void checkPageRegistry(const std::vector<PageRegistration>& pages) {
    const QStringList problems = pageRegistryProblems(pages);
    // An empty list passes silently; otherwise the lines are joined with semicolons, so that one
    // failed start shows every mistake found.
    if (!problems.isEmpty())
        throw EInvalidOperation(QStringLiteral("The pages do not agree with the module table: ") +
                                problems.join(QStringLiteral("; ")));
}
