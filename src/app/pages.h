#pragma once

#include "ui/pageregistry.h"

#include <QStringList>

#include <vector>

class Tdbmodule;

// Every module page the window builds, as the page folders register them,
// completed (completeRegistration).
std::vector<PageRegistration> pageRegistrations();

// The datasets the registrations own, in their order.
std::vector<const DatasetDefinition*> pageDatasets(const std::vector<PageRegistration>& pages);
// Adds the datasets of every page the window builds to `db` (once; a module
// that has them is left as it is).
void addPageDatasets(Tdbmodule& db);

// The mistakes of a set of registrations, one line each (empty: none): a
// page, a button it answers or a row of the module table registered twice,
// a page that nothing creates, that no switch opens or that has no Home
// button, and a Home button that leads to no Home handler.
QStringList pageRegistryProblems(const std::vector<PageRegistration>& pages);
// The same, thrown as one EInvalidOperation.
void checkPageRegistry(const std::vector<PageRegistration>& pages);
