#pragma once

#include "base/nettransfer.h"

#include <QString>

#include <atomic>

class AppContext;
class MainIni;
class QWidget;

// Addresses on the maker's web server, built from the settings key
// MakerServer (the server and the maker's folder on it).

// MakerServer joined with `path` (a path of our own, never user text);
// empty when no server is set.
QString makerAddress(const MainIni& ini, const QString& path);

// True when a server is set. Otherwise the user is told so, once per
// window (`window` may be null: then every time), and false is returned.
bool makerServerSet(AppContext& app, QWidget* window);

// Seconds a transfer from the maker's server may take before it fails.
inline constexpr int kMakerConnectTimeout = 15;
inline constexpr int kMakerTransferTimeout = 60;

// Options for a transfer with the maker's servers: their time-outs, the
// most the download may bring and the flag that cancels it.
TransferOptions makerTransfer(qint64 maxBytes, const std::atomic_bool* cancel = nullptr);
