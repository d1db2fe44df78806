#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

// The text-table entries that caption the ribbon: tab and pane captions, and
// the button texts.
inline bool isRibbonEntry(const QByteArray& id) {
    static const QRegularExpression ribbon(
        QStringLiteral("^(spktab|spkpanel)_[0-9]+$|^(mbtn[0-9]+|btn[a-z]+)_1$"));
    return ribbon.match(QString::fromLatin1(id)).hasMatch();
}
