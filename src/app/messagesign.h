#pragma once

class AppContext;
class QWidget;

// Shows the new-message sign `mesimg` of `window` while the logged-in user
// has unread messages, hides it otherwise.
void CheckNewMessage(AppContext& app, QWidget& window);
