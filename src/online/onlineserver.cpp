#include "online/onlineserver.h"

#include "base/appcontext.h"
#include "base/dialogs.h"
#include "base/mainini.h"
#include "base/settingskeys.h"
#include "ui/makerserver.h"

#include <QWidget>

namespace onlineserver {

namespace {

// Tells that a server is missing, once per window (every time without one).
void tellOnce(AppContext& app, QWidget* window, const char* property, const char* textId) {
    QWidget* top = window ? window->window() : nullptr;
    if (top && top->property(property).toBool())
        return;
    if (top)
        top->setProperty(property, true);
    app.dialogs().showMessage(app.texts, "msg_122", textId, Dialogs::Kind::Information,
                              Dialogs::Ok);
}

} // namespace

TransferOptions WebDbAccount::options(const std::function<void(qint64, qint64)>& progress,
                                      const std::atomic_bool* cancel) const {
    // The shared file holds one short row per user and vehicle.
    TransferOptions o = makerTransfer(kWebDbBytes, cancel);
    o.userName = user;
    o.password = password;
    o.progress = progress;
    return o;
}

WebDbAccount webDbAccount(const MainIni& ini) {
    return {ini.get(keys::OnlineDbUrl).trimmed(), ini.get(keys::OnlineDbUser),
            ini.get(keys::OnlineDbPassword)};
}

bool webDbSet(AppContext& app, QWidget* window) {
    if (webDbAccount(app.ini).set())
        return true;
    tellOnce(app, window, "webDbMissingTold", "online_1");
    return false;
}

} // namespace onlineserver
