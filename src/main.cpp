/*
 * Starts the program: it creates the platform services, the context that receives them, the
 * program services and the main window, then runs the event loop. Each object is declared after
 * those it uses, so destruction runs in the opposite order.
 */
#include "app/processrestarter.h"
#include "app/programservices.h"
#include "app/tmainfrm.h"
#include "base/appcontext.h"
#include "base/programfolder.h"
#include "core/clock.h"
#include "core/cnumbers.h"
#include "core/freedmemory.h"
#include "ui/desktopopener.h"
#include "ui/qtdialogs.h"

#include <QApplication>

int main(int argc, char** argv) {
    reuseFreedMemory();
    QApplication app(argc, argv);
    // Follows the QApplication constructor, which on Unix sets the C locale from the environment
    // and would undo an earlier call.
    useCNumbersInCLibraries();
    QApplication::setApplicationName(QStringLiteral("Rodavo"));

    QtDialogs dialogs;
    DesktopOpener opener;
    ProcessRestarter restarter;
    SystemClock clock;
    AppContext context(
        Platform{dialogs, opener, restarter, clock, programFolder(), shippedFolder()});
    ProgramServices services(context);

    Tmainfrm mainfrm(context, services);
    // The dialogs are needed for the context before the window exists, so their parent can only be
    // set now.
    dialogs.setParent(&mainfrm);
    mainfrm.show();
    return QApplication::exec();
}
