/*
 * Reads a vehicle's certificate figures, sets them into the report template and hands both to the
 * preview. The figures are read before the template is looked for, and the wait cursor is released
 * before either the message or the preview opens.
 */
#include "analysis/certificateprint.h"

#include "analysis/certificate.h"
#include "base/appcontext.h"
#include "base/settingskeys.h"
#include "ui/reportpreview.h"
#include "ui/waitcursor.h"

#include <QDir>
#include <QFileInfo>

void printCertificate(AppContext& app, const QString& vehicle, QWidget* parent) {
    WaitCursor wait;
    const certificate::Certificate c = certificate::make(app.db.connection(), vehicle);
    // The template ships beside the program; the current folder plays no part.
    const QString path = QDir(app.shippedFolder()).filePath(QStringLiteral("certificate.lrf"));
    if (!QFileInfo(path).isFile()) {
        wait.release();
        app.dialogs().showMessage(app.texts, "msg_1", "msg_265", Dialogs::Kind::Error, Dialogs::Ok);
        return;
    }
    // fillTemplate() changes this object in place, so the same one has to go on to the preview.
    report::Template layout = report::loadTemplate(path);
    const report::Values values =
        certificate::fillTemplate(layout, c, app.ini.get(keys::DefaultDecimal), app.formats);
    wait.release();
    previewReport(app, "preview_3", layout, values, parent);
}
