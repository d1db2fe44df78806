/*
 * Reads versions, a line-based update description, an encoded server list and download headers.
 * The description reader makes its size, text and line checks in a fixed order and stops at the
 * first failure, reporting the fault with a line counted from 1, or 0 for the text as a whole. The
 * other helpers work on their arguments alone and can be called in any order.
 */
#include "core/updateinfo.h"

#include "core/encode64.h"

#include <QRegularExpression>
#include <QUrl>

#include <vector>

namespace {

std::optional<std::vector<qint64>> versionParts(const QString& text) {
    // Nine digits per part at most, so that the conversion to qint64 cannot overflow.
    static const QRegularExpression form(QStringLiteral("^\\d{1,9}(\\.\\d{1,9})*$"));
    const QString trimmed = text.trimmed();
    if (!form.match(trimmed).hasMatch())
        return std::nullopt;
    std::vector<qint64> parts;
    for (const QString& p : trimmed.split(QLatin1Char('.')))
        parts.push_back(p.toLongLong());
    return parts;
}

QStringList lines(const QByteArray& text) {
    QStringList result = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (QString& l : result)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // Blank lines at the end go, so an empty text yields an empty list instead of one empty line.
    while (!result.isEmpty() && result.last().trimmed().isEmpty())
        result.removeLast();
    return result;
}

bool isDownloadAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("ftp"), QStringLiteral("ftps")};
    return url.isValid() && schemes.contains(url.scheme().toLower()) && !url.host().isEmpty();
}

} // namespace

std::optional<int> compareVersions(const QString& a, const QString& b) {
    const auto pa = versionParts(a);
    const auto pb = versionParts(b);
    if (!pa || !pb)
        return std::nullopt;
    const std::size_t n = std::max(pa->size(), pb->size());
    for (std::size_t i = 0; i < n; ++i) {
        // The shorter version is filled up with zeros: "1.2" equals "1.2.0", and "1.10" is above
        // "1.9" because 10 > 9.
        const qint64 x = i < pa->size() ? (*pa)[i] : 0;
        const qint64 y = i < pb->size() ? (*pb)[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool isNewerVersion(const QString& offered, const QString& running) {
    const std::optional<int> order = compareVersions(offered, running);
    return order && *order > 0;
}

UpdateDescriptionRead readUpdateDescription(const QByteArray& text) {
    static const QRegularExpression wholeNumber(QStringLiteral("^\\d{1,18}$"));
    UpdateDescriptionRead read;
    const auto refuse = [&read](DownloadFault fault, qsizetype line) {
        read.verdict = {fault, static_cast<int>(line)};
        return read;
    };
    // The size is tested first so that an oversized text is not scanned or split.
    if (text.size() > kUpdateDescriptionBytes)
        return refuse(DownloadFault::TooLarge, 0);
    if (const int line = firstLineNotText(text))
        return refuse(DownloadFault::NotTheFormat, line);
    const QStringList l = lines(text);
    // A first line that is no version makes it no description, however
    // long; a short one that ends inside a line stopped there.
    if (l.isEmpty() || !versionParts(l[0]))
        return refuse(DownloadFault::NotTheFormat, 1);
    if (l.size() < 7) {
        if (!text.endsWith('\n'))
            return refuse(DownloadFault::CutShort, l.size());
        return refuse(DownloadFault::NotTheFormat, l.size() + 1);
    }
    UpdateDescription& d = read.description;
    d.version = l[0].trimmed();
    d.releaseDate = l[1];
    d.kind = l[2];
    d.note = l[3];
    d.sizeText = l[5].trimmed();
    if (!wholeNumber.match(d.sizeText).hasMatch())
        return refuse(DownloadFault::NotTheFormat, 6);
    // Blank lines between addresses are passed over. Since lines() strips those at the end, the
    // last line is not blank, so a successful read holds at least one address.
    for (qsizetype i = 6; i < l.size(); ++i) {
        const QString address = l[i].trimmed();
        if (address.isEmpty())
            continue;
        if (!isDownloadAddress(address))
            return refuse(DownloadFault::NotTheFormat, i + 1);
        d.addresses << address;
    }
    return read;
}

QString chooseDownloadAddress(const UpdateDescription& description, quint32 pick) {
    // This also keeps the modulo below from dividing by zero.
    if (description.addresses.isEmpty())
        return {};
    // With three addresses a pick of 5 gives index 2.
    return description.addresses.at(
        static_cast<qsizetype>(pick % static_cast<quint32>(description.addresses.size())));
}

std::optional<double> sizeInMegabytes(const QString& sizeText) {
    bool ok = false;
    const qint64 bytes = sizeText.trimmed().toLongLong(&ok);
    if (!ok || bytes < 0)
        return std::nullopt;
    return static_cast<double>(bytes) / 1048576.0;
}

QStringList decodeServerList(const QByteArray& fileContent) {
    QStringList servers;
    for (const QString& line : lines(fileContent))
        if (!line.trimmed().isEmpty())
            servers << Decode64(line.trimmed());
    return servers;
}

qint64 announcedLength(const QList<QByteArray>& headerLines) {
    for (const QByteArray& line : headerLines) {
        // Upper-casing a copy makes the search ignore case. The first matching line decides, and a
        // malformed or negative length counts as 0.
        if (!line.toUpper().contains("CONTENT-LENGTH:"))
            continue;
        bool ok = false;
        const qint64 length = line.mid(line.indexOf(':') + 1).trimmed().toLongLong(&ok);
        return ok && length >= 0 ? length : 0;
    }
    return 0;
}

int downloadPercent(qint64 position, qint64 announced) {
    if (announced <= 0 || position <= 0)
        return 0;
    // Multiplying first keeps the integer division from giving 0: 1 of 3 gives 33, and 999 of 1000
    // gives 99.
    return static_cast<int>(position * 100 / announced);
}
