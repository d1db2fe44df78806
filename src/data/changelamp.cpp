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
        // an import, a backup), or its disk or network folder fails a
        // moment: the next tick looks again. The user is told of a failing
        // disk by what he does, not by the lamp.
        if (isFileBusy(e) || isDiskFault(e))
            return colour_;
        enabled_ = false;
        throw;
    } catch (...) {
        enabled_ = false;
        throw;
    }
    return colour_;
}
