#include "messages/messagespages.h"

#include "messages/messagepage.h"

using namespace moduledef;

std::vector<PageRegistration> messagePages() {
    HomeHandler home = leaveOnlyHome("btnHome30Click", {"btnHome30", "btnHome37", "btnHome38"});
    home.final = {{LeaveStep::Kind::CancelIfOpen, "btnCancelMessage", "tblMessageSending"}};
    return {
        {.page = QStringLiteral("tab8"),
         .homeButtons = {QStringLiteral("btnHome30"), QStringLiteral("btnHome37"),
                         QStringLiteral("btnHome38")},
         .create = makePage<MessagePage>(),
         .routines = {pageRoutine("DBGrid6", &MessagePage::DBGrid6CellClick),
                      pageRoutine("DBGrid7", &MessagePage::DBGrid7CellClick)},
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "mbtn4",
                       .page = "tab8",
                       .pageIndex = 7,
                       .key = "message",
                       .vehicleBound = false,
                       .steps = {{SwitchStepKind::Show, "dbnewmestext"},
                                 {SwitchStepKind::Hide, "encyptedmessage"},
                                 {SwitchStepKind::FirstTab, "PageControl1"},
                                 page()}}},
         .pageKeys = {{"message", "btnHome30", "Message"}},
         .homeHandlers = {home},
         .gridSorts = {},
         .gridColours = {&MessagePage::incomingColours(), &MessagePage::sentColours()}},
    };
}
