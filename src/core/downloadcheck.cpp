/*
 * Examines downloaded bytes and runs a download so that its failure comes back as data instead of
 * an exception. fetchAnswer hands the download a callback that records progress in a shared
 * AnswerProgress, and asks that record after a failure whether the answer stopped short of its
 * announced length.
 */
#include "core/downloadcheck.h"

#include <QUrl>

#include <algorithm>
#include <atomic>
#include <memory>

int firstLineNotText(const QByteArray& bytes) {
    int line = 1;
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters.
        const auto b = static_cast<unsigned char>(c);
        if (b == '\n')
            ++line;
        else if (b < 0x20 && b != '\t' && b != '\r')
            return line;
    }
    return 0;
}

qint64 lineCount(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return 0;
    return std::count(bytes.begin(), bytes.end(), '\n') + (bytes.endsWith('\n') ? 0 : 1);
}

QString serverOf(const QString& url) {
    const QUrl address(url);
    QString text = address.scheme() + QStringLiteral("://") + address.host();
    if (address.port() > 0)
        text += QLatin1Char(':') + QString::number(address.port());
    return text;
}

namespace {

// How far an answer came, fed from the transferring thread.
class AnswerProgress {
public:
    void operator()(qint64 done, qint64 total) {
        done_.store(done);
        // A later report without a length does not erase one already announced.
        if (total > 0)
            total_.store(total);
    }
    bool cutShort() const {
        const qint64 total = total_.load();
        return total > 0 && done_.load() < total;
    }

private:
    std::atomic<qint64> done_{0};
    std::atomic<qint64> total_{0};
};

} // namespace

FetchedAnswer fetchAnswer(const TransferProgress& progress,
                          const std::function<QByteArray(const TransferProgress&)>& fetch) {
    FetchedAnswer answer;
    // Shared with the callback, so a copy of it that outlives this call still has a valid target.
    const auto seen = std::make_shared<AnswerProgress>();
    try {
        answer.bytes = fetch([seen, progress](qint64 done, qint64 total) {
            (*seen)(done, total);
            if (progress)
                progress(done, total);
        });
    } catch (...) {
        answer.failed = currentError();
        answer.cutShort = seen->cutShort();
    }
    return answer;
}
