/*
 * Fills the gaps in a page registration and finds registrations by page name. completeRegistration
 * first takes what the record declaration supplies, including a Home handler built by recordHome,
 * then passes the page name and the first Home button on to the rows that left them out. Names
 * already given are kept. lastingName backs the raw string pointers these rows store.
 */
#include "ui/pageregistry.h"

#include <QMutex>

#include <algorithm>
#include <set>
#include <string>

// Nodes of a std::set do not move, so a returned pointer stays valid while more names are added,
// and equal names share one pointer.
const char* lastingName(const QString& name) {
    static QMutex guard;
    static std::set<std::string> names;
    const QMutexLocker lock(&guard);
    return names.insert(name.toStdString()).first->c_str();
}

HomeHandler recordHome(const RecordDeclaration& d) {
    const RecordDeclaration::ButtonNames buttons = d.buttonNames();
    const std::vector<const char*> cancels = {lastingName(buttons.cancelButton)};
    HomeHandler h{.handler = lastingName(d.homeButton + QStringLiteral("Click")),
                  .buttons = {lastingName(d.homeButton)},
                  .full = true};
    // The dataset is dereferenced here, so a declaration with a home button must name one.
    h.tests = {{LeaveTest::Kind::SaveEnabled, lastingName(buttons.saveButton), cancels},
               moduledef::changes(*d.dataset, cancels)};
    h.final = {{LeaveStep::Kind::Cancel, cancels.front()}};
    return h;
}

void completeRegistration(PageRegistration& r) {
    if (r.declaration) {
        const RecordDeclaration d = r.declaration();
        if (r.page.isEmpty())
            r.page = d.page;
        // Prepended, because the steps below take the first Home button as the default.
        if (!d.homeButton.isEmpty() && !r.homeButtons.contains(d.homeButton))
            r.homeButtons.prepend(d.homeButton);
        const auto add = [](auto& rules, auto* rule) {
            if (rule && std::find(rules.begin(), rules.end(), rule) == rules.end())
                rules.insert(rules.begin(), rule);
        };
        add(r.gridSorts, d.sortRule);
        add(r.gridColours, d.colourRule);
        // homeExtras runs only on the handler built here, not on handlers the registration lists
        // itself.
        if (r.homeHandlers.empty() && !d.homeButton.isEmpty()) {
            r.homeHandlers.push_back(recordHome(d));
            if (r.homeExtras)
                r.homeExtras(r.homeHandlers.back());
        }
    }
    for (SwitchMember& m : r.switches) {
        if (!m.page)
            m.page = lastingName(r.page);
        if (r.onEnter)
            m.special = SwitchSpecial::OnEnter;
    }
    if (r.homeButtons.isEmpty())
        return;
    for (PageKey& k : r.pageKeys) {
        if (!k.homeButton)
            k.homeButton = lastingName(r.homeButtons.front());
    }
    for (HomeHandler& h : r.homeHandlers) {
        if (!h.handler)
            h.handler = lastingName(r.homeButtons.front() + QStringLiteral("Click"));
        if (h.buttons.empty()) {
            for (const QString& b : r.homeButtons)
                h.buttons.push_back(lastingName(b));
        }
    }
}

const PageRegistration* findPageRegistration(const std::vector<PageRegistration>& pages,
                                             const QString& page) {
    const auto it = std::find_if(pages.begin(), pages.end(),
                                 [&](const PageRegistration& r) { return r.page == page; });
    return it == pages.end() ? nullptr : &*it;
}
