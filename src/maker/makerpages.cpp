#include "maker/makerpages.h"

#include "maker/aboutpage.h"
#include "maker/supportpage.h"

using namespace moduledef;

namespace {

// The Support pane's buttons open no page: each runs the routine named
// after its click handler, kept by the About page.
std::vector<PageRoutine> supportRoutines() {
    std::vector<PageRoutine> routines;
    for (const char* button :
         {"btnReadme", "btnEmail", "btnUserguide", "mbtn75", "btnFacebook", "btnYouTube",
          "btnWebsite", "btnBug", "btnHelpDesk", "btnSupportPage"}) {
        routines.push_back(
            {QString::fromLatin1(button) + QStringLiteral("Click"), [button](QWidget& page) {
                 supportButtonClicked(static_cast<AboutPage&>(page).app(), page.window(),
                                      QString::fromLatin1(button));
             }});
    }
    return routines;
}

} // namespace

std::vector<PageRegistration> makerPages() {
    return {
        {.page = QStringLiteral("tab7"),
         .homeButtons = {QStringLiteral("btnHome5")},
         .create = makePage<AboutPage>(),
         .routines = supportRoutines(),
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "mbtn5",
                       .pageIndex = 8,
                       .key = "about",
                       .vehicleBound = false,
                       .steps = {page()}}},
         .pageKeys = {{.key = "about", .pageCaption = "About"}},
         .homeHandlers = {leaveOnlyHome()}},
    };
}
