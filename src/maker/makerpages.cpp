/*
 * Registers the About page as tab7, with its place, home button, ribbon button, switch and page
 * key. The support buttons are built apart from this: each handler takes the page it is given as
 * an AboutPage, gets the context from it and passes its own button name to supportButtonClicked,
 * so the names must match on both sides.
 */
#include "maker/makerpages.h"

#include "maker/aboutpage.h"
#include "maker/supportpage.h"

using namespace moduledef;

namespace {

// The Support pane's buttons open no page: the About page answers them.
std::vector<PageButton> supportButtons() {
    std::vector<PageButton> buttons;
    for (const char* button :
         {"btnReadme", "btnEmail", "btnUserguide", "mbtn75", "btnFacebook", "btnYouTube",
          "btnWebsite", "btnBug", "btnHelpDesk", "btnSupportPage"}) {
        // Capturing the bare pointer is enough, as it points to a string literal that outlives the
        // loop.
        buttons.push_back({QString::fromLatin1(button), [button](QWidget& page) {
                               supportButtonClicked(static_cast<AboutPage&>(page).app(),
                                                    page.window(), QString::fromLatin1(button));
                           }});
    }
    return buttons;
}

} // namespace

std::vector<PageRegistration> makerPages() {
    return {
        {.page = QStringLiteral("tab7"),
         .place = {8, "About"},
         .homeButtons = {QStringLiteral("btnHome5")},
         .create = makePage<AboutPage>(),
         .buttons = supportButtons(),
         .ribbon = {{.button = "mbtn5",
                     .pane = "spkpanel4",
                     .slot = 1,
                     .caption = "About",
                     .textId = "mbtn5_1"}},
         .switches = {{.button = "mbtn5",
                       .module = 5,
                       .key = "about",
                       .vehicleBound = false,
                       .steps = {page()}}},
         .pageKeys = {{.key = "about"}},
         .homeHandlers = {leaveOnlyHome()}},
    };
}
