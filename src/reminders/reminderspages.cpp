#include "reminders/reminderspages.h"

std::vector<PageRegistration> reminderPages() {
    return {};
}
