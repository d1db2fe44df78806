#pragma once

struct RestoreChoice;

// What start-up, login and shut-down ask of the reminder, message, online
// and Main-page parts of the program. Each does nothing until the part that
// owns it is built; the window calls them in their places.
class StartupServices {
public:
    virtual ~StartupServices() = default;
    // The due-item scan and the reminder e-mail.
    virtual void btnReminderRefreshClick() {}
    virtual void btnReminderEmailClick() {}
    // The update check of the start-up.
    virtual void CheckUpdates() {}
    // The support page shown after many starts.
    virtual void showSupportPage() {}
    // Shows or hides the new-message sign for the current user.
    virtual void CheckNewMessage() {}
    // After the window brought back the vehicle of the last exit and its
    // fill-up and odometer summaries: the site and the reminders.
    virtual void restoreMainPage(const RestoreChoice&) {}
    // Starts the one-shot news download timer.
    virtual void startNewsTimer() {}
};
