#pragma once

#include "app/startupservices.h"

class AppContext;
class QWidget;

// The start-up, login and exit services of the reminder and message parts:
// the due-item scan (the Reminder page's Refresh button), the reminder
// e-mail and the new-message sign. The reminder e-mail is made of the due
// items the session keeps; the others act on the main window, which they
// find by its object name once it exists.
class ProgramServices : public StartupServices {
public:
    explicit ProgramServices(AppContext& app) : app_(app) {}

    void btnReminderRefreshClick() override;
    void btnReminderEmailClick() override;
    void CheckNewMessage() override;
    // The update check, off the GUI thread; a newer version opens its window.
    void CheckUpdates() override;
    void showSupportPage() override;
    // The news download, once, a few seconds after start-up.
    void startNewsTimer() override;

private:
    QWidget* window() const;

    AppContext& app_;
};
