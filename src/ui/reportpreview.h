#pragma once

#include "core/reporttemplate.h"

class Dialogs;
class ErrorReport;
class QWidget;

// Shows a filled report in Qt's print preview (zoom, page setup, print) with
// a "Save as PDF" button, as the modal window "frReport1" through
// `dialogs` (which also asks for the PDF's file name). A PDF that cannot be
// written is reported through `errors`.
void previewReport(const report::Template& layout, const report::Values& values, Dialogs& dialogs,
                   ErrorReport& errors, QWidget* parent);
