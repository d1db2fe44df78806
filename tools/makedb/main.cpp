// makedb: creates a new, empty Rodavo database file.
//
//   makedb [--admin-password PASSWORD] [--if-missing] FILE
//
// The administrator's password comes from --admin-password, else from the
// environment variable RODAVO_ADMIN_PASSWORD, else a random one is generated
// and printed once. An existing FILE is never overwritten: makedb fails, or
// with --if-missing does nothing.

#include "core/exceptions.h"
#include "core/passwordhash.h"
#include "data/newdatabase.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

int usage() {
    std::fputs("usage: makedb [--admin-password PASSWORD] [--if-missing] FILE\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    QString password = qEnvironmentVariable("RODAVO_ADMIN_PASSWORD");
    bool ifMissing = false;
    QString file;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--admin-password") && i + 1 < args.size())
            password = args[++i];
        else if (args[i] == QLatin1String("--if-missing"))
            ifMissing = true;
        else if (args[i].startsWith(QLatin1String("--")) || !file.isEmpty())
            return usage();
        else
            file = args[i];
    }
    if (file.isEmpty())
        return usage();
    if (QFileInfo::exists(file) && ifMissing)
        return 0;

    const bool generated = password.isEmpty();
    if (generated)
        password = generatePassword();
    try {
        createDatabase(file, password);
    } catch (const Exception& e) {
        std::fprintf(stderr, "makedb: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("Created %s\n", qPrintable(QFileInfo(file).absoluteFilePath()));
    if (generated)
        std::printf("The password of the user admin is: %s\n(it is shown only this once)\n",
                    qPrintable(password));
    return 0;
}
