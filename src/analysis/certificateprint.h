#pragma once

#include <QString>

class AppContext;
class QWidget;

// Shows the odometer certificate of `vehicle` in the report preview, from
// the template certificate.lrf that ships beside the program; without it the
// user is told so (msg_265) and nothing is shown.
void printCertificate(AppContext& app, const QString& vehicle, QWidget* parent);
