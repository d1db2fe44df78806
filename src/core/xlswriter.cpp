/*
 * Builds a BIFF8 workbook in memory and wraps it in an OLE2 compound file. appendRow turns each
 * row into cell records at once, while its texts go through sharedString into a table the cells
 * refer to by index. The records that stand before the cells in the stream depend on all rows (the
 * string table, the sheet's extent), so save builds them last, through globals and sheetHead.
 * writeCompoundFile then lays the parts out in sectors and writes them through SafeFile, which
 * save commits at the end.
 */
#include "core/xlswriter.h"

#include "core/exceptions.h"
#include "core/safefile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

namespace {

// ---- dates -----------------------------------------------------------------

const QDate kSerialZero(1899, 12, 30);

// The fraction of a day: noon is 43200000 / 86400000 = 0.5.
double serialTime(const QTime& time) {
    return time.msecsSinceStartOfDay() / 86400000.0;
}

// ---- BIFF8 records ---------------------------------------------------------

constexpr int kMaxRecordData = 8224;

// Cell formats: 0 to 14 are the style XFs every workbook has, 15 the
// default cell format; ours follow.
constexpr std::uint16_t kXfDefault = 15;
// An XF is known only by its place among the XF records, so these three must follow the order in
// which globals() writes them: 15 style XFs (0 to 14), the default (15), then date, date-and-time
// and time.
constexpr std::uint16_t kXfDate = 16;
constexpr std::uint16_t kXfDateTime = 17;
constexpr std::uint16_t kXfTime = 18;
constexpr std::uint16_t kFormatDate = 164; // the first number-format index for own formats

void u8(QByteArray& b, unsigned v) {
    b.append(static_cast<char>(v & 0xFF));
}
// Low byte first, as everywhere in the format: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
void u16(QByteArray& b, unsigned v) {
    u8(b, v);
    u8(b, v >> 8);
}
void u32(QByteArray& b, std::uint32_t v) {
    u16(b, v & 0xFFFF);
    u16(b, v >> 16);
}
// The bits of the IEEE double, lower half first, which gives the same little-endian order as the
// whole numbers.
void f64(QByteArray& b, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    u32(b, static_cast<std::uint32_t>(bits));
    u32(b, static_cast<std::uint32_t>(bits >> 32));
}
// Overwrites four bytes already in the array, for a value known only after later data was
// appended; `at` + 3 must lie inside it.
void put32(QByteArray& b, qsizetype at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Puts the four-byte header, id and data length, before the data. The length is not checked here:
// data that may exceed kMaxRecordData must be split by the caller, as sharedStringTable does.
void record(QByteArray& out, unsigned id, const QByteArray& data) {
    u16(out, id);
    u16(out, static_cast<unsigned>(data.size()));
    out.append(data);
}

// True for an empty text as well.
bool fitsLatin1(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

// Pass `latin1` only for a text that fitsLatin1 accepts: the one-byte form drops the upper byte of
// each character.
void characters(QByteArray& b, QStringView text, bool latin1) {
    for (const QChar c : text) {
        if (latin1)
            u8(b, c.unicode());
        else
            u16(b, c.unicode());
    }
}

// A string with its length in one byte (8-bit length) or two, then the
// option byte and the characters.
QByteArray unicodeString(const QString& text, bool longLength) {
    // The length counts UTF-16 units, not bytes. With the one-byte length the text may have at
    // most 255 of them; the callers pass short fixed names there.
    QByteArray b;
    const bool latin1 = fitsLatin1(text);
    if (longLength)
        u16(b, static_cast<unsigned>(text.size()));
    else
        u8(b, static_cast<unsigned>(text.size()));
    u8(b, latin1 ? 0 : 1);
    characters(b, text, latin1);
    return b;
}

// Opens a substream: globals() passes 0x0005 for the workbook's globals, sheetHead() 0x0010 for
// the worksheet.
QByteArray bof(unsigned type) {
    QByteArray d;
    u16(d, 0x0600); // BIFF8
    u16(d, type);
    u16(d, 0x0DBB); // build
    u16(d, 0x07CC); // year
    u32(d, 0);      // file history
    u32(d, 0x06);   // lowest BIFF version
    return d;
}

QByteArray font() {
    QByteArray d;
    u16(d, 200);    // 10 points, in twentieths
    u16(d, 0);      // plain
    u16(d, 0x7FFF); // automatic colour
    u16(d, 400);    // normal weight
    u16(d, 0);      // no escapement
    u8(d, 0);       // no underline
    u8(d, 0);       // family
    u8(d, 0);       // character set
    u8(d, 0);
    d.append(unicodeString(QStringLiteral("Arial"), false));
    return d;
}

// A cell XF with format 0 marks no attribute as its own; one with another number format sets the
// 0x04 flag to mark that format as its own rather than the parent style's.
QByteArray xf(unsigned format, bool style) {
    QByteArray d;
    u16(d, 0);                              // font
    u16(d, format);                         // number format
    u16(d, style ? 0xFFF5 : 0x0001);        // locked; style XF, or cell XF with parent 0
    u8(d, 0x20);                            // bottom aligned
    u8(d, 0);                               // rotation
    u8(d, 0);                               // indent
    u8(d, style ? 0 : (format ? 0x04 : 0)); // attributes this XF sets: number format
    u32(d, 0);                              // borders
    u32(d, 0);
    u16(d, 0x20C0); // pattern colours: automatic
    return d;
}

QByteArray formatRecord(unsigned index, const QString& code) {
    QByteArray d;
    u16(d, index);
    d.append(unicodeString(code, true));
    return d;
}

// The shared string table as an SST record with as many CONTINUE records as
// it needs, then the EXTSST index into it. `out` is the workbook stream from
// its start, so its size is the position of the next record.
void sharedStringTable(QByteArray& out, const std::vector<QString>& strings,
                       std::uint32_t references) {
    // One index entry stands for perBucket strings, which keeps the entries at 128 or fewer: 10000
    // strings give 10000 / 128 + 1 = 79 per bucket and 127 entries. At 8 bytes each they fit in a
    // single EXTSST record, however many strings there are.
    const std::size_t perBucket = std::max<std::size_t>(8, strings.size() / 128 + 1);
    QByteArray index;
    u16(index, static_cast<unsigned>(perBucket));

    unsigned id = 0x00FC; // SST, then CONTINUE
    QByteArray data;
    u32(data, references);
    u32(data, static_cast<std::uint32_t>(strings.size()));
    // Writes the collected data and starts anew. The first call writes the SST record, every later
    // one a CONTINUE record. The data must be emptied, since its size gives both the room left and
    // the string positions in the index.
    const auto flush = [&] {
        record(out, id, data);
        id = 0x003C;
        data.clear();
    };
    for (std::size_t s = 0; s < strings.size(); ++s) {
        const QString& text = strings[s];
        const bool latin1 = fitsLatin1(text);
        const int width = latin1 ? 1 : 2;
        // The length and option byte stay with the first character.
        if (kMaxRecordData - data.size() < 3 + width)
            flush();
        // Taken after the possible flush, because that moves the string into another record. The
        // first number is the string's position in the workbook stream, the second its offset in
        // its record; both add 4 for the record header, which is not written yet. The first string
        // follows the two counts, so its offset is 4 + 8 = 12.
        if (s % perBucket == 0) {
            u32(index, static_cast<std::uint32_t>(out.size() + 4 + data.size()));
            u16(index, static_cast<unsigned>(4 + data.size()));
            u16(index, 0);
        }
        u16(data, static_cast<unsigned>(text.size()));
        u8(data, latin1 ? 0 : 1);
        // Fills the current record and carries the rest over. An 8-bit text of 10000 characters
        // that comes first finds 8 + 3 bytes used, puts 8213 characters there and the other 1787
        // in a CONTINUE record after its option byte. A 16-bit text gets half as many characters
        // from the same room.
        qsizetype done = 0;
        while (done < text.size()) {
            qsizetype n =
                std::min<qsizetype>(text.size() - done, (kMaxRecordData - data.size()) / width);
            // Never part the two halves of a surrogate pair.
            if (n > 0 && done + n < text.size() && text[done + n - 1].isHighSurrogate())
                --n;
            characters(data, QStringView(text).mid(done, n), latin1);
            done += n;
            if (done < text.size()) {
                flush();
                u8(data, latin1 ? 0 : 1); // a continued string repeats its option byte
            }
        }
    }
    // The data left over is written here. Without any string it still holds the two counts, so an
    // SST record always exists.
    flush();
    record(out, 0x00FF, index);
}

// RK: a number in four bytes, when it is a 30-bit whole number or a double
// whose lower 34 bits are zero.
bool rkValue(double v, std::uint32_t& rk) {
    // The whole number goes in the upper 30 bits, with flag 0x2 marking it as an integer: 5
    // becomes 5 * 4 + 2 = 22. The range is -2^29 to 2^29 - 1. Negative zero is kept out because an
    // integer would lose its sign; it passes as a double below.
    if (v == std::floor(v) && v >= -(1 << 29) && v < (1 << 29) && !(v == 0 && std::signbit(v))) {
        rk = (static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) << 2) | 0x2;
        return true;
    }
    const auto bits = std::bit_cast<std::uint64_t>(v);
    // Only the upper half of the double is kept, and its two lowest bits serve as flags, hence 32
    // + 2 bits must be zero. 0.5 (0x3FE0000000000000) fits as 0x3FE00000; 0.1 does not and needs
    // the full eight bytes.
    if ((bits & 0x3FFFFFFFFULL) != 0)
        return false;
    rk = static_cast<std::uint32_t>(bits >> 32);
    return true;
}

// Writes an RK record when the value fits one, else a NUMBER record. The header is written
// directly, not by record(), so the lengths must match the fields below: 6 bytes for row, column
// and XF, plus 4 or 8 for the value.
void numberCell(QByteArray& out, int row, int col, std::uint16_t xf, double v) {
    std::uint32_t rk = 0;
    const bool compact = rkValue(v, rk);
    u16(out, compact ? 0x027E : 0x0203);
    u16(out, compact ? 10 : 14);
    u16(out, static_cast<unsigned>(row));
    u16(out, static_cast<unsigned>(col));
    u16(out, xf);
    if (compact)
        u32(out, rk);
    else
        f64(out, v);
}

// ---- the OLE2 compound file ------------------------------------------------

constexpr int kSector = 512;
// These four mark sectors in the allocation table that have no successor: unused, last of a chain,
// or holding a part of the table or of its list.
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kSatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
// The same bits as kFree, but used in directory entries, for a missing sibling or child.
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::uint32_t kIdsPerSector = kSector / 4;
// The SAT sector numbers the header has room for: 76 bytes of fields + 109 * 4 = 512, one sector.
constexpr std::uint32_t kHeaderDifat = 109;
// Smaller streams would belong in the mini stream; the workbook is padded.
constexpr qint64 kMiniStreamCutoff = 4096;

// Gives exactly 128 bytes, so four entries fill a sector. The name field has 64 bytes including a
// closing zero character, which limits a name to 31 characters. The name's length is stored in
// bytes with that zero: "Workbook" gives 2 * 9 = 18. An empty name and type 0 make an unused
// entry.
QByteArray directoryEntry(const QString& name, unsigned type, std::uint32_t child,
                          std::uint32_t start, std::uint32_t size) {
    QByteArray d;
    characters(d, name, false);
    d.append(QByteArray(64 - d.size(), '\0'));
    u16(d, name.isEmpty() ? 0 : static_cast<unsigned>(2 * (name.size() + 1)));
    u8(d, type);
    u8(d, type ? 1 : 0); // black
    u32(d, kNoStream);   // left sibling
    u32(d, kNoStream);   // right sibling
    u32(d, child);
    d.append(QByteArray(16 + 4 + 8 + 8, '\0')); // class id, state, times
    u32(d, start);
    u32(d, size);
    u32(d, 0);
    return d;
}

// Writes one stream, given as consecutive parts, as the "Workbook" stream
// of a compound file with 512-byte sectors: the stream's sectors, then the
// allocation table (SAT), the DIFAT sectors listing SAT sectors beyond the
// header's 109, and the directory.
void writeCompoundFile(SafeFile& file, const std::vector<const QByteArray*>& parts) {
    qint64 streamSize = 0;
    for (const QByteArray* part : parts)
        streamSize += part->size();
    const qint64 padding = std::max<qint64>(0, kMiniStreamCutoff - streamSize);
    streamSize += padding;
    // The directory entry keeps the size in 32 bits.
    if (streamSize > 0xFFFFFFFFLL)
        throw EInOutError(QStringLiteral("The workbook is too large for the Excel 97 format"));

    const auto streamSectors = static_cast<std::uint32_t>((streamSize + kSector - 1) / kSector);
    // The allocation table must have an entry for every sector, its own, the DIFAT's and the
    // directory's included, so its size depends on itself and is raised until it suffices. With
    // 127 stream sectors one SAT sector has 128 entries for 127 + 1 + 0 + 1 = 129 sectors; two
    // have 256 for 130.
    std::uint32_t satSectors = 1;
    std::uint32_t difatSectors = 0;
    while (true) {
        // A DIFAT sector lists 127 SAT sectors and uses its last place for the link to the next
        // one. 110 SAT sectors need (1 + 126) / 127 = 1 DIFAT sector, 237 need 254 / 127 = 2.
        difatSectors = satSectors > kHeaderDifat
                           ? (satSectors - kHeaderDifat + kIdsPerSector - 2) / (kIdsPerSector - 1)
                           : 0;
        if (satSectors * kIdsPerSector >= streamSectors + satSectors + difatSectors + 1)
            break;
        ++satSectors;
    }
    // Sector numbers count from the end of the header, so the stream starts at sector 0. The order
    // fixed here (stream, SAT, DIFAT, directory) must be the order of the writes below.
    const std::uint32_t firstSat = streamSectors;
    const std::uint32_t firstDifat = firstSat + satSectors;
    const std::uint32_t directory = firstDifat + difatSectors;

    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0')); // class id
    u16(header, 0x003E);                 // minor version
    u16(header, 0x0003);                 // major version: 512-byte sectors
    u16(header, 0xFFFE);                 // little-endian
    u16(header, 9);                      // sector size 2^9
    u16(header, 6);                      // mini sector size 2^6
    header.append(QByteArray(6, '\0'));
    u32(header, 0); // directory sectors (not counted in version 3)
    u32(header, satSectors);
    u32(header, directory);
    u32(header, 0); // transaction signature
    u32(header, static_cast<std::uint32_t>(kMiniStreamCutoff));
    u32(header, kEndOfChain); // no mini allocation table
    u32(header, 0);
    u32(header, difatSectors ? firstDifat : kEndOfChain);
    u32(header, difatSectors);
    for (std::uint32_t i = 0; i < kHeaderDifat; ++i)
        u32(header, i < satSectors ? firstSat + i : kFree);

    QByteArray tail;
    tail.reserve(static_cast<qsizetype>(satSectors + difatSectors + 1) * kSector);
    // Each entry names the sector that follows in the chain. With 10 stream sectors, entries 0 to
    // 8 hold 1 to 9, entry 9 ends the chain, 10 marks the SAT sector, 11 ends the one-sector
    // directory and 12 to 127 stay free.
    for (std::uint32_t s = 0; s < satSectors * kIdsPerSector; ++s) {
        std::uint32_t next = kFree;
        if (s + 1 < streamSectors)
            next = s + 1;
        else if (s + 1 == streamSectors || s == directory)
            next = kEndOfChain;
        else if (s >= firstSat && s < firstDifat)
            next = kSatSector;
        else if (s >= firstDifat && s < directory)
            next = kDifatSector;
        u32(tail, next);
    }
    for (std::uint32_t d = 0; d < difatSectors; ++d) {
        for (std::uint32_t i = 0; i < kIdsPerSector - 1; ++i) {
            // Goes on where the header's list ends: the first DIFAT sector starts with SAT sector
            // 109, the second with 109 + 127 = 236.
            const std::uint32_t sat = kHeaderDifat + d * (kIdsPerSector - 1) + i;
            u32(tail, sat < satSectors ? firstSat + sat : kFree);
        }
        u32(tail, d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
    }
    // Child 1 is the index of the "Workbook" entry, which must therefore come second. The root has
    // no mini stream, so its chain is empty.
    tail.append(directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0));
    tail.append(directoryEntry(QStringLiteral("Workbook"), 2, kNoStream, 0,
                               static_cast<std::uint32_t>(streamSize)));
    // Two unused entries fill the directory up to its full sector.
    tail.append(directoryEntry({}, 0, kNoStream, 0, 0));
    tail.append(directoryEntry({}, 0, kNoStream, 0, 0));

    // The stream size already includes the padding up to the cutoff, so that is added back to get
    // the zeros still to write. 3000 bytes give 8 * 512 - 4096 + 1096 = 1096 zeros, 5000 bytes
    // give 10 * 512 - 5000 = 120. They bring the tail to sector firstSat.
    const qint64 sectorPadding = qint64{streamSectors} * kSector - streamSize + padding;
    // After the first failed write nothing more is written.
    bool ok = file.write(header);
    for (const QByteArray* part : parts)
        ok = ok && file.write(*part);
    ok = ok && file.write(QByteArray(sectorPadding, '\0'));
    ok = ok && file.write(tail);
    if (!ok)
        throw EInOutError(file.errorString());
}

} // namespace

// ---- cells and formats -----------------------------------------------------

double serialDate(const QDate& date) {
    // 1900-03-01 gives 61.
    return static_cast<double>(kSerialZero.daysTo(date));
}

SheetCell SheetCell::fromDate(const QDate& date) {
    return {Type::Date, serialDate(date), {}};
}

SheetCell SheetCell::fromDateTime(const QDate& date, const QTime& time) {
    return {Type::DateTime, serialDate(date) + serialTime(time), {}};
}

SheetCell SheetCell::fromTime(const QTime& time) {
    return {Type::Time, serialTime(time), {}};
}

// ---- the writer ------------------------------------------------------------

XlsWriter::XlsWriter(SheetFormats formats) : formats_(std::move(formats)) {}

// Counts every use but stores each text once: the cells "a", "b", "a" give the indexes 0, 1, 0
// with stringRefs_ at 3 and two strings. The index is the place in strings_, and written cells
// hold it, so that list may only grow at its end.
std::uint32_t XlsWriter::sharedString(const QString& text) {
    ++stringRefs_;
    const auto found = stringIndex_.constFind(text);
    if (found != stringIndex_.constEnd())
        return *found;
    const auto index = static_cast<std::uint32_t>(strings_.size());
    strings_.push_back(text);
    stringIndex_.insert(text, index);
    return index;
}

// Both limits are checked before the first record is written, so a refused row leaves no trace.
void XlsWriter::appendRow(const std::vector<SheetCell>& cells) {
    if (rows_ >= kMaxRows)
        throw EInOutError(
            QStringLiteral("An Excel 97 worksheet holds at most %1 rows").arg(kMaxRows));
    if (cells.size() > static_cast<std::size_t>(kMaxColumns))
        throw EInOutError(QStringLiteral("An Excel 97 worksheet holds at most %1 columns, not %2")
                              .arg(kMaxColumns)
                              .arg(cells.size()));
    const int row = rows_;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const SheetCell& cell = cells[c];
        const int col = static_cast<int>(c);
        switch (cell.type) {
        // No record is written, but the cell still takes up its column.
        case SheetCell::Type::Empty:
            break;
        case SheetCell::Type::Number:
            numberCell(cells_, row, col, kXfDefault, cell.number);
            break;
        case SheetCell::Type::Date:
            numberCell(cells_, row, col, kXfDate, cell.number);
            break;
        case SheetCell::Type::DateTime:
            numberCell(cells_, row, col, kXfDateTime, cell.number);
            break;
        case SheetCell::Type::Time:
            numberCell(cells_, row, col, kXfTime, cell.number);
            break;
        case SheetCell::Type::Boolean: {
            QByteArray d;
            u16(d, static_cast<unsigned>(row));
            u16(d, static_cast<unsigned>(col));
            u16(d, kXfDefault);
            u8(d, cell.number != 0 ? 1 : 0);
            u8(d, 0); // a boolean, not an error code
            record(cells_, 0x0205, d);
            break;
        }
        case SheetCell::Type::Text: {
            if (cell.text.isEmpty())
                break;
            // Cut before the lookup, so long texts that differ only past the limit share one
            // entry. If the cut falls inside a surrogate pair, the lone first half goes too,
            // leaving 32766 units.
            QString text = cell.text.left(kMaxTextLength);
            if (text.size() < cell.text.size() && text.back().isHighSurrogate())
                text.chop(1);
            QByteArray d;
            u16(d, static_cast<unsigned>(row));
            u16(d, static_cast<unsigned>(col));
            u16(d, kXfDefault);
            u32(d, sharedString(text));
            record(cells_, 0x00FD, d);
            break;
        }
        }
    }
    ++rows_;
    // Trailing empty cells count toward the width.
    columns_ = std::max(columns_, static_cast<int>(cells.size()));
}

QByteArray XlsWriter::globals() const {
    QByteArray out;
    record(out, 0x0809, bof(0x0005));
    {
        QByteArray d;
        u16(d, 1200); // CODEPAGE: UTF-16
        record(out, 0x0042, d);
    }
    {
        QByteArray d; // WINDOW1
        for (const unsigned v : {0u, 0u, 0x4000u, 0x2000u, 0x0038u, 0u, 0u, 1u, 0x0258u})
            u16(d, v);
        record(out, 0x003D, d);
    }
    record(out, 0x0022, QByteArray(2, '\0')); // DATEMODE: 1900 date system
    for (int i = 0; i < 4; ++i)
        record(out, 0x0031, font());
    // The order fixes the format indexes 164, 165 and 166, and with them the XFs 16 to 18 the
    // cells use.
    const std::array<const QString*, 3> codes{&formats_.date, &formats_.dateTime, &formats_.time};
    for (unsigned i = 0; i < codes.size(); ++i)
        record(out, 0x041E, formatRecord(kFormatDate + i, *codes[i]));
    for (unsigned i = 0; i < kXfDefault; ++i)
        record(out, 0x00E0, xf(0, true));
    record(out, 0x00E0, xf(0, false));
    for (unsigned i = 0; i < codes.size(); ++i)
        record(out, 0x00E0, xf(kFormatDate + i, false));
    {
        QByteArray d; // STYLE: the built-in "Normal" on XF 0
        u16(d, 0x8000);
        u8(d, 0);
        u8(d, 0xFF);
        record(out, 0x0293, d);
    }
    qsizetype sheetPosField = 0;
    {
        QByteArray d; // BOUNDSHEET
        u32(d, 0);    // the sheet's position, set below
        u8(d, 0);     // visible
        u8(d, 0);     // worksheet
        d.append(unicodeString(QStringLiteral("Sheet"), false));
        // The position is the first field of the record's data, right behind the four-byte header.
        sheetPosField = out.size() + 4;
        record(out, 0x0085, d);
    }
    sharedStringTable(out, strings_, stringRefs_);
    record(out, 0x000A, {});
    // The sheet's substream starts where this one ends. That holds only because the result opens
    // the stream and save() appends sheetHead() directly to it; the string positions in the index
    // rely on the same start.
    put32(out, sheetPosField, static_cast<std::uint32_t>(out.size()));
    return out;
}

QByteArray XlsWriter::sheetHead() const {
    QByteArray out;
    record(out, 0x0809, bof(0x0010));
    // First row, one past the last row, then the same for columns: zero-based starts make the
    // plain counts right as ends.
    QByteArray d; // DIMENSIONS
    u32(d, 0);
    u32(d, static_cast<std::uint32_t>(rows_));
    u16(d, 0);
    u16(d, static_cast<unsigned>(columns_));
    u16(d, 0);
    record(out, 0x0200, d);
    return out;
}

// Changes nothing in the writer, so rows may be added and the workbook saved again.
void XlsWriter::save(const QString& path) const {
    const QByteArray head = globals() + sheetHead();
    QByteArray tail;
    {
        QByteArray d; // WINDOW2: grid lines, headers, zeros, outline; selected
        for (const unsigned v : {0x06B6u, 0u, 0u, 64u, 0u, 0u, 0u, 0u, 0u})
            u16(d, v);
        record(tail, 0x023E, d);
    }
    record(tail, 0x000A, {});

    SafeFile file(path);
    if (!file.open())
        throwWriteFailure(path, file);
    try {
        writeCompoundFile(file, {&head, &cells_, &tail});
    } catch (const EInOutError& e) {
        // A system error is reported as a write failure; without one the cause is the workbook
        // itself, such as its size, and the message only gains the path.
        if (file.systemError() != 0)
            throwWriteFailure(path, file);
        throw EInOutError(
            QStringLiteral("Cannot write the file \"%1\": %2").arg(path, e.message()));
    }
    if (!file.commit())
        throwWriteFailure(path, file);
}
