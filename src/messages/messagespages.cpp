/*
 * Registers the message page with its ribbon button, datasets, Main buttons and grid colours.
 */
#include "messages/messagespages.h"

#include "messages/messagepage.h"
#include "messages/messagesdatasets.h"

using namespace moduledef;

std::vector<PageRegistration> messagePages() {
    HomeHandler home = leaveOnlyHome();
    // Ties the Cancel button to the sending dataset, so that going home with a message still open
    // cancels it. MessagePage::cancel acts on exactly this button name.
    home.final = {
        {LeaveStep::Kind::CancelIfOpen, "btnCancelMessage", &messages::tblMessageSending}};
    // The names must equal the object names MessagePage gives its controls, such as tab8 and the
    // three Main buttons. The switch steps put the page back to the plain editor and the first
    // tab.
    return {
        {.page = QStringLiteral("tab8"),
         .place = {7, "Message"},
         .homeButtons = {QStringLiteral("btnHome30"), QStringLiteral("btnHome37"),
                         QStringLiteral("btnHome38")},
         .datasets = {&messages::tblUsersReceiver, &messages::tblMessageSending},
         .create = makePage<MessagePage>(),
         .ribbon = {{.button = "mbtn4",
                     .pane = "spkpanel9",
                     .slot = 1,
                     .caption = "Message",
                     .textId = "mbtn4_1"}},
         .switches = {{.button = "mbtn4",
                       .module = 4,
                       .key = "message",
                       .vehicleBound = false,
                       .steps = {{SwitchStepKind::Show, "dbnewmestext"},
                                 {SwitchStepKind::Hide, "encyptedmessage"},
                                 {SwitchStepKind::FirstTab, "PageControl1"},
                                 page()}}},
         .pageKeys = {{.key = "message"}},
         .homeHandlers = {home},
         .gridColours = {&MessagePage::incomingColours(), &MessagePage::sentColours()}},
    };
}
