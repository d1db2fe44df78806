#include "data/changelamp.h"

#include "core/exceptions.h"
#include "data/constraintrefusal.h"
#include "data/dbmodule.h"

ChangeLamp::Colour ChangeLamp::tick(Tdbmodule& db) {
    if (!enabled_)
        return colour_;
    try {
        colour_ = db.dataVersion() == db.LastDataVersion() ? Green : Red;
    } catch (const ESQLDatabaseError& e) {
        // Another workstation holds the shared file a while (a long save,
        // an import, a backup): an ordinary moment, the next tick looks
        // again.
        if (isFileBusy(e))
            return colour_;
        enabled_ = false;
        throw;
    } catch (...) {
        enabled_ = false;
        throw;
    }
    return colour_;
}
