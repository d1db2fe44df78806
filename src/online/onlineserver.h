#pragma once

#include "base/nettransfer.h"

#include <QString>

class AppContext;
class MainIni;
class QWidget;

// The server of the shared vehicle database, from the [Network] keys of the
// settings file (the maker's web server is ui/makerserver.h): the FTP address of the shared vehicle
// database (OnlineDbUrl with its account). Nothing of them is built into the program.
namespace onlineserver {

// The shared vehicle database's address and account.
struct WebDbAccount {
    QString url; // ftp://host[:port]/path/webdb.db3
    QString user, password;
    bool set() const { return !url.trimmed().isEmpty(); }
    // Transfer options with the account (an empty user name logs in
    // anonymously), the time-outs and `progress`.
    TransferOptions options(const std::function<void(qint64, qint64)>& progress = {}) const;
};
WebDbAccount webDbAccount(const MainIni& ini);

// True when OnlineDbUrl is set; otherwise the user is told so once per
// window and false is returned.
bool webDbSet(AppContext& app, QWidget* window);

} // namespace onlineserver
