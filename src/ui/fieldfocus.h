#pragma once

#include <vector>

class AppContext;
class QWidget;

// Shows the user a field to mend: brought into view (its tabs selected, the
// scroll areas around it scrolled to it) with the focus in it.
void showField(QWidget* field);

// Tells that data is missing ("Missing data!", msg_39, under the caption
// `captionId`), naming each of `fields` as the user reads it (input_9), and
// shows the first.
void tellMissing(AppContext& app, const char* captionId, const std::vector<QWidget*>& fields);
