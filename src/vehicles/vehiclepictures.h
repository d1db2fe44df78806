#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class Connection;
class QTemporaryDir;

// The files kept in PICTURE rows: a file's whole content in the PICTURE blob
// beside the full name it was taken from (PATH). The content can be written
// out again or opened through a private copy; nothing stored is ever run.
namespace vehiclepictures {

// The list statement of a vehicle's pictures, the IDNAME bound as :vehicle.
QString pictureListSql();

// Reads the whole file and stores it with its full name in the PICTURE row
// `id`, at once and outside any pending edits. Throws EInOutError when the
// file cannot be read; the engine's errors pass through.
void attachFile(Connection& db, std::int64_t id, const QString& path);

} // namespace vehiclepictures
