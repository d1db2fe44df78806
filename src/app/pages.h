#pragma once

#include "ui/pageregistry.h"

#include <QStringList>

#include <vector>

// Every module page the window builds, as the page folders register them,
// completed (completeRegistration).
std::vector<PageRegistration> pageRegistrations();

// The mistakes of a set of registrations, one line each (empty: none): a
// page, a routine or a row of the module table registered twice, a page
// that nothing creates, that no switch opens or that has no Home button, a
// Home button that leads to no Home handler, and a routine a switch or a
// Home handler runs (Run and Grid steps) that neither a page nor
// `windowRoutines` registers.
QStringList pageRegistryProblems(const std::vector<PageRegistration>& pages,
                                 const QStringList& windowRoutines);
// The same, thrown as one EInvalidOperation.
void checkPageRegistry(const std::vector<PageRegistration>& pages,
                       const QStringList& windowRoutines);
