#include "data/changelamp.h"

#include "data/dbmodule.h"

ChangeLamp::Colour ChangeLamp::tick(Tdbmodule& db) {
    if (!enabled_)
        return colour_;
    try {
        colour_ = db.dataVersion() == db.LastDataVersion() ? Green : Red;
    } catch (...) {
        enabled_ = false;
        throw;
    }
    return colour_;
}
