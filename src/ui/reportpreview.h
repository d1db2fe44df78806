#pragma once

#include "core/reporttemplate.h"

class AppContext;
class QWidget;

// Shows a filled report in Qt's print preview (zoom, page setup, print) with
// a "Save as PDF" button, as the modal window "frReport1" through the
// context's dialogs (which also ask for the PDF's file name). The window is
// titled with the text `titleId` in the language in force, and the PDF is
// offered under that title. A PDF that cannot be written is reported through
// the context's error report.
void previewReport(AppContext& app, const char* titleId, const report::Template& layout,
                   const report::Values& values, QWidget* parent);
