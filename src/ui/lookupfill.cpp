/*
 * Fills combo boxes in two passes, reading all offers in one call before the first box is changed.
 */
#include "ui/lookupfill.h"

#include "base/appcontext.h"
#include "ui/widgets/lookupcombo.h"

void fillLookups(Connection& db, const QList<LookupCombo*>& combos,
                 const listloaders::LoaderContext& ctx) {
    std::vector<LookupCombo*> offering;
    std::vector<listloaders::Offer> offers;
    for (LookupCombo* combo : combos)
        if (combo->offer()) {
            // Both lists grow together, so an index means the same box in each. If the second of
            // three boxes has no offer, the third takes items[1].
            offering.push_back(combo);
            offers.push_back(*combo->offer());
        }
    const std::vector<QStringList> items = listloaders::readOffers(db, offers, ctx);
    for (std::size_t i = 0; i < offering.size(); ++i)
        offering[i]->setOffered(items[i]);
}

void fillLookups(AppContext& app, const QList<LookupCombo*>& combos) {
    fillLookups(app.db.connection(), combos,
                {app.session.working.vehicle, app.session.working.site, app.formats});
}
