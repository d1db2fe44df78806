#pragma once

#include "base/listloaders.h"

#include <QList>

class AppContext;
class Connection;
class LookupCombo;

// Offers each combo box the items its offer names, read now; a combo box
// without an offer is left as it is. Database errors pass through, leaving
// every combo box as it was.
void fillLookups(Connection& db, const QList<LookupCombo*>& combos,
                 const listloaders::LoaderContext& ctx);
// The same for the current vehicle and site and the formats in force.
void fillLookups(AppContext& app, const QList<LookupCombo*>& combos);
