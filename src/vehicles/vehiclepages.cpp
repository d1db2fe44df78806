/*
 * Builds the registrations through which the shell learns of the Vehicle and Odometer pages: the
 * datasets they use, how they are created, their ribbon buttons, and what happens on entering,
 * showing and leaving them. The Vehicle entry takes its declaration from
 * VehiclePage::pageDeclaration, while the Odometer entry spells out its page name and home button
 * here. The initializers are designated ones, so the fields have to stay in the order in which the
 * struct declares them.
 */
#include "vehicles/vehiclepages.h"

#include "data/moduledatasets.h"
#include "ui/recordpage.h"
#include "vehicles/odometerpage.h"
#include "vehicles/vehicleentry.h"
#include "vehicles/vehiclegrids.h"
#include "vehicles/vehiclepage.h"
#include "vehicles/vehiclesdatasets.h"

using namespace moduledef;

std::vector<PageRegistration> vehiclePages() {
    HomeHandler odometerHome = leaveOnlyHome();
    // This assignment replaces the whole list of tests, so changes in tblOdo are the one thing
    // this handler tests for.
    odometerHome.tests = {moduledef::changes(vehicles::tblOdo)};
    return {
        {.place = {1, "Vehicle"},
         .declaration = &VehiclePage::pageDeclaration,
         .datasets = {&vehicles::qryPayVehicle, &vehicles::tblAccessory, &vehicles::tblReminder,
                      &vehicles::tblPicture, &vehicles::tblLicense, &vehicles::tblWarranty,
                      &vehicles::tblInsurance, &vehicles::tblEmission, &vehicles::tblSpecification},
         .create = makePage<VehiclePage>(),
         .ribbon = {{.button = "mbtn30",
                     .pane = "spkpanel10",
                     .slot = 1,
                     .caption = "Vehicle",
                     .textId = "mbtn30_1"}},
         .onEnter = vehicleEntry,
         .switches = {{.button = "mbtn30",
                       .module = 30,
                       .key = "vehicle",
                       .newButton = "btnNewVehicle",
                       .newDataset = &moduledata::tblVehicle}},
         .pageKeys = {{.key = "vehicle"}},
         // The vehicle's reminders and licences are cancelled with it.
         .homeExtras =
             [](HomeHandler& h) {
                 // The two cancel buttons are named as strings, so renaming either button means
                 // changing it here too.
                 alsoCancels(h, {"btnCancelReminder", "btnCancelLicense"});
                 // Once the page has been left, the shell runs DBGrid8CellClick. The assignment
                 // replaces the list of after-leave steps; a further step belongs inside these
                 // braces.
                 h.afterLeave = {{.kind = LeaveStep::Kind::Run,
                                  .routine = routine<&PageShell::DBGrid8CellClick>()}};
             },
         // The lists of the vehicle's records.
         .gridColours = {&kPaymentColours, &kAccessoryColours, &kPictureColours, &kInsuranceColours,
                         &kLicenseColours, &kWarrantyColours, &kSpecificationColours,
                         &kEmissionColours}},
        // The readings shown are always those of the Main page's vehicle.
        {.page = QStringLiteral("tab14"),
         .place = {14, "Odometer"},
         .homeButtons = {QStringLiteral("btnHome11")},
         .datasets = {&vehicles::tblOdo},
         .create = makePage<OdometerPage>(),
         .ribbon = {{.button = "mbtn43",
                     .pane = "spkpanel10",
                     .slot = 2,
                     .caption = "Odometer",
                     .textId = "mbtn43_1"}},
         .onShow =
             [](QWidget& page, PageShell& /*shell*/) {
                 // The cast is unchecked and holds because this entry's create makes an
                 // OdometerPage; the two must change together.
                 static_cast<OdometerPage&>(page).openForWorkingVehicle();
             },
         .switches = {{.button = "mbtn43",
                       .module = 43,
                       .key = "odometer",
                       .vehicleBound = true,
                       .steps = {reload(vehicles::tblOdo), page()}}},
         .pageKeys = {{.key = "odometer"}},
         .homeHandlers = {odometerHome},
         .gridSorts = {&kOdometerSort},
         .gridColours = {&kOdometerColours}},
    };
}
