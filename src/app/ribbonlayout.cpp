/*
 * Builds the ribbon's content as plain data, apart from any widget. A fixed frame of tabs and
 * panes is copied, the buttons registered by the pages are merged into the copy, and each pane is
 * then sorted by slot. An entry that cannot be placed is left out while the rest go on, and it is
 * described only if the caller passes a list. The layout keeps the raw char pointers of the
 * registrations, so those strings must outlive it. ribbonCaptions reads a finished layout without
 * changing it and can be run again after a change of language.
 */
#include "app/ribbonlayout.h"

#include "base/texttable.h"
#include "ui/pageregistry.h"

#include <algorithm>

namespace {

constexpr bool On = true;
constexpr bool Off = false;

// The tabs and panes in order; the pages' buttons join their panes.
const std::vector<RibbonLayout::Tab>& frame() {
    // Built on the first call and shared as const from then on; ribbonLayout works on a copy, so
    // buttons added to one layout do not reach the next. A nullptr text id keeps an item out of
    // ribbonCaptions. A pane with an empty list gets its buttons from registrations alone and
    // stays in the layout even if none arrive.
    static const std::vector<RibbonLayout::Tab> tabs = {
        {"spktab1",
         "Application",
         "spktab_1",
         {{"spkpanel1", "Logout", "spkpanel_1", {{"btnLogout", "Logout", "btnlogout_1", Off, 1}}},
          {"spkpanel2", "Configuration", "spkpanel_2", {{"mbtn2", "Settings", "mbtn2_1", Off, 2}}},
          {"spkpanel4", "About", "spkpanel_4", {}},
          {"spkpanel5", "Close", "spkpanel_5", {{"btnExit", "Exit", "btnexit_1", On, 1}}}}},
        {"spktab2",
         "General",
         "spktab_2",
         {{"spkpanel18", "Location", "spkpanel_18", {}},
          {"spkpanel6", "Contacts", "spkpanel_6", {}},
          {"spkpanel7", "Documents", "spkpanel_7", {}},
          {"spkpanel8", "Database", "spkpanel_8", {}},
          {"spkpanel9", "Message", "spkpanel_9", {}},
          {"SpkPane3", "Extra's", nullptr, {}}}},
        {"spktab3",
         "Vehicle",
         "spktab_3",
         {{"spkpanel10", "Vehicle", "spkpanel_10", {}},
          {"spkpanel11", "Fuel", "spkpanel_11", {}},
          {"spkpanel12", "Costs", "spkpanel_12", {}}}},
        {"spktab4",
         "Maintenance",
         "spktab_4",
         {{"spkpanel13", "Parts", "spkpanel_13", {}},
          {"spkpanel14", "Maintenance", "spkpanel_14", {}},
          {"spkpanel19", "Tasks", "spkpanel_19", {}}}},
        {"spktab5",
         "Calculators & Reports",
         "spktab_5",
         {{"spkpanel15", "Calculators", "spkpanel_15", {}},
          {"spkpanel16", "Reports", "spkpanel_16", {}}}},
        {"spktab6", "Reminder", "spktab_6", {{"spkpanel17", "List", "spkpanel_17", {}}}},
        {"SpkTab7",
         "Support",
         nullptr,
         {{"SpkPane1",
           "Support",
           nullptr,
           {{"btnReadme", "Readme file", "mbtn48_1", On, 1},
            {"btnEmail", "Email", "mbtn49_1", On, 2},
            {"btnUserguide", "Userguide", "btnuserguide_1", On, 3},
            {"mbtn75", "Official Facebook page", "mbtn75_1", On, 4},
            {"btnFacebook", "Closed Facebook Group", "btnfacebook_1", On, 5},
            {"btnYouTube", "YouTube Videos", nullptr, On, 6},
            {"btnWebsite", "Website", "mbtn51_1", On, 7},
            {"btnBug", "Report bug", "mbtn52_1", On, 8},
            {"btnHelpDesk", "Help Desk - create a Ticket", nullptr, On, 9},
            {"btnSupportPage", "Support Page", "btnsupportpage_1", On, 10}}}}},
    };
    return tabs;
}

} // namespace

const RibbonLayout::Button* RibbonLayout::findButton(QAnyStringView name) const {
    for (const Tab& t : tabs)
        for (const Pane& p : t.panes)
            for (const Button& b : p.buttons) {
                // Compares contents, not pointers, and case counts: "btnlogout" does not find
                // btnLogout. The pointer returned leads into this layout and holds only while its
                // vectors stay unchanged.
                if (QAnyStringView::equal(name, QLatin1String(b.name)))
                    return &b;
            }
    return nullptr;
}

QStringList RibbonLayout::buttonNames() const {
    QStringList names;
    for (const Tab& t : tabs)
        for (const Pane& p : t.panes)
            for (const Button& b : p.buttons)
                names << QString::fromLatin1(b.name);
    return names;
}

RibbonLayout ribbonLayout(const std::vector<PageRegistration>& pages, QStringList* problems) {
    const auto problem = [&](const QString& text) {
        if (problems)
            *problems << text;
    };
    RibbonLayout layout{frame()};
    // These pointers lead into the local layout. They stay valid because from here on only the
    // buttons vectors change, while tabs and panes are neither added nor moved.
    std::vector<RibbonLayout::Pane*> panes;
    for (RibbonLayout::Tab& t : layout.tabs)
        for (RibbonLayout::Pane& p : t.panes)
            panes.push_back(&p);
    // Starts with the frame's own buttons, so a page cannot register btnExit, for example, a
    // second time.
    QStringList named = layout.buttonNames();
    for (const PageRegistration& r : pages) {
        for (const RibbonEntry& e : r.ribbon) {
            const QString name = QString::fromLatin1(e.button);
            if (named.contains(name)) {
                problem(QStringLiteral("ribbon button %1 is registered twice").arg(name));
                continue;
            }
            const auto pane = std::find_if(panes.begin(), panes.end(), [&](const auto* p) {
                return qstrcmp(p->name, e.pane) == 0;
            });
            if (pane == panes.end()) {
                problem(QStringLiteral("ribbon button %1 stands in %2, no pane of the ribbon")
                            .arg(name, QLatin1String(e.pane)));
                continue;
            }
            auto& buttons = (*pane)->buttons;
            // The frame's buttons hold places too: mbtn2 has place 2 of spkpanel2, so a page
            // asking for 2 there is refused although 1 is free. Between two pages the earlier
            // registration keeps the place.
            const auto taken = std::find_if(buttons.begin(), buttons.end(),
                                            [&](const auto& b) { return b.slot == e.slot; });
            if (taken != buttons.end()) {
                problem(QStringLiteral("place %1 of %2 is given to %3 and %4")
                            .arg(e.slot)
                            .arg(QLatin1String(e.pane), QLatin1String(taken->name), name));
                continue;
            }
            // Recorded only once the button has its place, so a refused entry does not block a
            // later one with the same name.
            named << name;
            buttons.push_back({e.button, e.caption, e.textId, e.enabled, e.slot});
        }
    }
    // Slots give an order, not fixed positions: slots 5, 1 and 2 come out as 1, 2, 5 with no gap
    // left for 3 and 4.
    for (RibbonLayout::Pane* p : panes)
        std::stable_sort(p->buttons.begin(), p->buttons.end(),
                         [](const auto& a, const auto& b) { return a.slot < b.slot; });
    return layout;
}

std::vector<Caption> ribbonCaptions(const RibbonLayout& layout, const TextTable& texts) {
    std::vector<Caption> captions;
    const auto add = [&](const char* control, const char* textId) {
        if (textId)
            captions.push_back({QString::fromLatin1(control), texts.text(textId)});
    };
    for (const RibbonLayout::Tab& t : layout.tabs)
        add(t.name, t.textId);
    for (const RibbonLayout::Tab& t : layout.tabs)
        for (const RibbonLayout::Pane& p : t.panes)
            add(p.name, p.textId);
    for (const RibbonLayout::Tab& t : layout.tabs)
        for (const RibbonLayout::Pane& p : t.panes)
            for (const RibbonLayout::Button& b : p.buttons)
                add(b.name, b.textId);
    return captions;
}
