#pragma once

#include <QString>

class QWidget;

// A field's caption as the user reads it, for the messages that name it: its
// label without the mark of a required field, after the title of the frame it
// sits in ("OUT of highway details - Average speed"). A field without a label
// is named by its accessible name, else by its object name.
QString fieldCaption(const QWidget* field);
