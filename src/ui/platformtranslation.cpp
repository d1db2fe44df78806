/*
 * Keeps at most one Qt translator installed, held in a function static: each call drops the
 * previous one first, so English or a failed load leaves none.
 */
#include "ui/platformtranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

#include <memory>

void loadPlatformTranslation(const QString& code) {
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (code.isEmpty() || code.startsWith(QLatin1String("en")))
        return;
    auto translator = std::make_unique<QTranslator>();
    // "de_AT" falls back to "de" inside load().
    if (!translator->load(QStringLiteral("qtbase_") + code,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    // Ownership moves to the static afterwards, because the application stores only the pointer.
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
}
