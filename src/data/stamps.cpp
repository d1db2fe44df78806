/*
 * Stamps the edited row from one shared time value, so a row with both dates empty gets the same
 * CREATEDON and MODIFIEDON.
 */
#include "data/stamps.h"

#include "core/dateformat.h"
#include "data/dataset.h"

void writeStamps(Dataset& ds, const QString& user, const QDateTime& now) {
    const Value stamp(storedDateTime(now));
    if (ds.value(u"CREATEDBY").toString().isEmpty())
        ds.setValue(u"CREATEDBY", Value(user));
    if (ds.value(u"CREATEDON").toString().isEmpty())
        ds.setValue(u"CREATEDON", stamp);
    ds.setValue(u"MODIFIEDBY", Value(user));
    ds.setValue(u"MODIFIEDON", stamp);
}
