#pragma once

#include "ui/pageregistry.h"

#include <QStringList>

#include <vector>

// Every module page the window builds, as the page folders register them.
std::vector<PageRegistration> pageRegistrations();

// What does not agree between the registrations and the module table, one
// line each (empty: nothing). A registered page must be a switch's page and
// its Home buttons that page's; every routine the switch of a registered page
// runs (Run and Grid steps) must be registered, by a page or among
// `windowRoutines`; a page's own entry and the table's mark for it go
// together; page and routine names are registered once; each row of the
// module table is registered once, by the page it opens, and not also in
// the table.
QStringList pageRegistryProblems(const std::vector<PageRegistration>& pages,
                                 const QStringList& windowRoutines);
// The same, thrown as one EInvalidOperation.
void checkPageRegistry(const std::vector<PageRegistration>& pages,
                       const QStringList& windowRoutines);
