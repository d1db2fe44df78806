/*
 * Turns the MakerServer setting into addresses and supplies the limits for transfers. A setting of
 * blanks counts as none in both functions that read it, because each trims it first.
 */
#include "ui/makerserver.h"

#include "base/appcontext.h"
#include "base/dialogs.h"
#include "base/mainini.h"
#include "base/settingskeys.h"

#include <QWidget>

TransferOptions makerTransfer(qint64 maxBytes, const std::atomic_bool* cancel) {
    TransferOptions options;
    options.connectTimeoutSeconds = kMakerConnectTimeout;
    options.timeoutSeconds = kMakerTransferTimeout;
    options.maxBytes = maxBytes;
    // Only the pointer is stored, so the flag must outlive the transfer.
    options.cancel = cancel;
    return options;
}

QString makerAddress(const MainIni& ini, const QString& path) {
    QString server = ini.get(keys::MakerServer).trimmed();
    if (server.isEmpty())
        return {};
    // Setting host/dir and path a.txt give host/dir/a.txt, with or without a slash ending the
    // setting.
    if (!server.endsWith(QLatin1Char('/')))
        server += QLatin1Char('/');
    return server + path;
}

bool makerServerSet(AppContext& app, QWidget* window) {
    if (!app.ini.get(keys::MakerServer).trimmed().isEmpty())
        return true;
    static const char* const kTold = "makerServerMissingTold";
    QWidget* top = window ? window->window() : nullptr;
    if (top && top->property(kTold).toBool())
        return false;
    // Marked before the message shows, so a further call while it is open stays silent. The mark
    // sits on the top-level window, shared by everything inside it.
    if (top)
        top->setProperty(kTold, true);
    app.dialogs().showMessage(app.texts, "msg_122", "maker_1", Dialogs::Kind::Information,
                              Dialogs::Ok);
    return false;
}
