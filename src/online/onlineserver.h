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

// The most the shared vehicle database's file may be when downloaded.
inline constexpr qint64 kWebDbBytes = 32 * 1024 * 1024;

// The shared vehicle database's address and account.
struct WebDbAccount {
    QString url; // ftp://host[:port]/path/webdb.db3
    QString user, password;
    bool set() const { return !url.trimmed().isEmpty(); }
    // Transfer options with the account (an empty user name logs in
    // anonymously), the time-outs, the size limit, `progress` and `cancel`.
    TransferOptions options(const std::function<void(qint64, qint64)>& progress = {},
                            const std::atomic_bool* cancel = nullptr) const;
};
WebDbAccount webDbAccount(const MainIni& ini);

// True when OnlineDbUrl is set; otherwise the user is told so once per
// window and false is returned.
bool webDbSet(AppContext& app, QWidget* window);

} // namespace onlineserver
